/*
 * Helpers shared by the recording windows: loading a view from the screen recorder's QML resources
 * with initial properties, asking the window system to show a window on every desktop, and running
 * a function whenever a window is about to close. The first two log their failures instead of
 * throwing, so a window stays usable without its view or its desktop setting.
 */
#include "Tarnvik/ScreenRecorder/RecordingWindows.h"

#include "Platform/WindowSystem/WindowSystem.h"
#include "Tarnvik/Logging.h"
#include "Util/Error.h"

#include <QEvent>
#include <QPointer>
#include <QQmlError>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

// The screen recorder's views are a static QML plugin; importing it here makes it part of whatever links
// the application library (the laser strokes they draw are imported by the shell).
Q_IMPORT_QML_PLUGIN(Tarnvik_ScreenRecorderPlugin)

namespace tarnvik::app {

void loadRecordingView(QQuickView& window, const QString& fileName, const QVariantMap& properties)
{
    const QUrl view(QStringLiteral("qrc:/qt/qml/Tarnvik/ScreenRecorder/") + fileName);
    // Initial properties have to be set before the source is loaded, so the root object is created
    // with them.
    window.setInitialProperties(properties);
    window.setSource(view);
    // Only the Error status is logged; any other status returns quietly.
    if (window.status() != QQuickView::Error)
        return;
    QStringList errors;
    for (const QQmlError& error : window.errors())
        errors.append(error.toString());
    logger().error(QStringLiteral("loading %1: %2").arg(view.toString(), errors.join(u'\n')));
}

void keepOnAllDesktops(QWindow& window, platform::WindowSystem& windowSystem)
{
    try {
        windowSystem.showOnAllDesktops(window);
    } catch (const std::exception& error) {
        logger().error(
            QStringLiteral("keeping %1 on every desktop: %2").arg(window.title(), util::describe(error)));
    }
}

namespace {

class CloseWatcher final : public QObject {
public:
    // Parented to the context, so the watcher is deleted with it; the window is held by a QPointer
    // because it may be destroyed first.
    CloseWatcher(QWindow& window, QObject* context, std::function<void()> closing)
        : QObject(context), m_window(&window), m_closing(std::move(closing))
    {
        window.installEventFilter(this);
    }
    ~CloseWatcher() override
    {
        // When the window is already destroyed the QPointer is null and there is no filter left to
        // remove.
        if (m_window)
            m_window->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Close)
            m_closing();
        // Returning false lets the close event reach the window; the callback cannot stop the
        // close.
        return false;
    }

private:
    QPointer<QWindow> m_window;
    std::function<void()> m_closing;
};

} // namespace

void onClose(QWindow& window, QObject* context, std::function<void()> closing)
{
    // Owned by the context through its QObject parent; the callback runs on every close until the
    // context or the window is destroyed.
    new CloseWatcher(window, context, std::move(closing));
}

} // namespace tarnvik::app
