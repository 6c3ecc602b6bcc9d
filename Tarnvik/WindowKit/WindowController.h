#pragma once

#include "Util/DeleteLater.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace tarnvik::app {

// The windows the coordinators open and find again by kind.
enum class WindowKind {
    settings = 1,
    signIn,
    canvas,
    upload,
};

// The owner's handle on one window. A controller lives while its owner keeps it; its window's
// closing calls the close handler, where the owner lets it go.
//
// Implemented by QObjects (virtually, so that a kind of window may add an interface of its own), and
// held as made by makeWindowController: released with deleteLater, because the last owner usually
// lets go inside the controller's own close handling.
class WindowController {
public:
    using CloseHandler = std::function<void(WindowController& closing)>;

    virtual ~WindowController();

    virtual WindowKind kind() const = 0;
    // Shows the window and brings it to the front.
    virtual void showWindow() = 0;
    // Closes the window as the user would; the close handler runs.
    virtual void close() = 0;
    // Minimises the window.
    virtual void miniaturize() = 0;
    virtual void setCloseHandler(CloseHandler handler) = 0;
    // "<SettingsWindow 0x…>", for log lines.
    virtual QString description() const = 0;
};

using WindowControllerPtr = std::shared_ptr<WindowController>;

// Makes a controller of type T, released with deleteLater when its last owner lets it go.
template <typename T, typename... Arguments>
std::shared_ptr<T> makeWindowController(Arguments&&... arguments)
{
    static_assert(std::is_base_of_v<QObject, T> && std::is_base_of_v<WindowController, T>);
    return util::shareDeletingLater(new T(std::forward<Arguments>(arguments)...));
}

// "[<SettingsWindow 0x…>, <UploadWindow 0x…>]".
QString describe(const QList<WindowControllerPtr>& controllers);

} // namespace tarnvik::app
