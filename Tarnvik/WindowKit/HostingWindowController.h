#pragma once

#include "Tarnvik/WindowKit/Toolbar.h"
#include "Tarnvik/WindowKit/WindowController.h"
#include "Tarnvik/WindowKit/WindowCoordinating.h"
#include "UICore/QmlEngine.h"

#include <QObject>
#include <QUrl>

#include <memory>

class QQuickView;

namespace tarnvik::app {

// A window that shows one QML view on the shared engine, for every document-like window (settings,
// sign-in, upload, canvas). The controller owns the view's model, which the view gets as its initial
// property "model". Its window's closing, by the user or by close(), first asks windowShouldClose(),
// then writes "windowWillClose: <controller>" to standard output and calls the close handler with the
// controller. Its owner lets go of it with deleteLater (makeWindowController): as that deletion begins,
// the view is released, before anything it shows goes, the model or what a derived controller keeps.
//
// A derived controller may keep windows of its own alive through the inherited windowControllers()
// (a canvas window's dialogs, say), and may show the toolbar every controller has ("TOOLBAR", no items
// until it sets some) by handing it to its view.
class HostingWindowController : public QObject, public virtual WindowController, public WindowCoordinating {
    Q_OBJECT

public:
    // `view` is a QML file (qrc:/qt/qml/Tarnvik/<Area>/<View>.qml); the window takes the view's size.
    HostingWindowController(
        WindowKind kind, const QUrl& view, std::unique_ptr<QObject> model, QObject* parent = nullptr);
    // Writes "*** deinit: <controller>" to standard output.
    ~HostingWindowController() override;

    QQuickView& window() const { return *m_window; }
    QObject& model() const { return *m_model; }
    Toolbar& toolbar() { return m_toolbar; }

    WindowKind kind() const override { return m_kind; }
    void showWindow() override;
    void close() override;
    void miniaturize() override;
    void setCloseHandler(CloseHandler handler) override { m_closeHandler = std::move(handler); }
    QString description() const override;

protected:
    // Whether the window may close now; a window with unsaved work asks its user first.
    virtual bool windowShouldClose() { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void windowWillClose();

    WindowKind m_kind;
    Toolbar m_toolbar {QStringLiteral("TOOLBAR")};
    // The QML engine exists while a window holds it; declared before the window, which uses it.
    uicore::QmlEngineHold m_engineHold;
    // Declared before the window, which uses them until it goes.
    std::unique_ptr<QObject> m_model;
    std::unique_ptr<QQuickView> m_window;
    CloseHandler m_closeHandler;
};

} // namespace tarnvik::app
