#include "Tarnvik/WindowKit/HostingWindowController.h"

#include "Tarnvik/Logging.h"
#include "Tarnvik/WindowKit/ViewRelease.h"
#include "Tarnvik/WindowKit/WindowConventions.h"
#include "UICore/QmlEngine.h"
#include "Util/StandardOutput.h"

#include <QQmlError>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

// The window kit's QML module (Tarnvik.WindowKit, the close keys every window gets) is a static
// plugin; importing it here makes it part of whatever links the application library. So are the
// recorder's (Tarnvik.Recorder), whose views the screen recorder and canvas windows share, and the
// application's types (Tarnvik.App), which the views take: imported once, here.
Q_IMPORT_QML_PLUGIN(Tarnvik_WindowKitPlugin)
Q_IMPORT_QML_PLUGIN(Tarnvik_RecorderPlugin)
Q_IMPORT_QML_PLUGIN(Tarnvik_AppPlugin)

namespace tarnvik::app {

HostingWindowController::HostingWindowController(
    WindowKind kind, const QUrl& view, std::unique_ptr<QObject> model, QObject* parent)
    : QObject(parent), m_kind(kind), m_model(std::move(model)),
      m_window(std::make_unique<QQuickView>(&m_engineHold.engine(), nullptr))
{
    m_window->setResizeMode(QQuickView::SizeViewToRootObject);
    m_window->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(m_model.get())}});
    m_window->setSource(view);
    if (m_window->status() == QQuickView::Error) {
        QStringList errors;
        for (const QQmlError& error : m_window->errors())
            errors.append(error.toString());
        logger().error(QStringLiteral("loading %1: %2").arg(view.toString(), errors.join(u'\n')));
    }
    m_window->installEventFilter(this);
    applyWindowConventions(*m_window, kind, [this] { close(); });
}

HostingWindowController::~HostingWindowController()
{
    m_window->removeEventFilter(this);
    util::printLine(QStringLiteral("*** deinit: ") + description());
}

void HostingWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void HostingWindowController::close()
{
    // A window that was never shown has nothing on screen to close; it still ends as a closed one.
    if (!m_window->handle()) {
        if (windowShouldClose())
            windowWillClose();
        return;
    }
    m_window->close();
}

void HostingWindowController::miniaturize()
{
    m_window->showMinimized();
}

QString HostingWindowController::description() const
{
    return QStringLiteral("<%1 %2>")
        .arg(QString::fromLatin1(metaObject()->className()).section(u':', -1))
        .arg(quintptr(this), 0, 16);
}

bool HostingWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        if (!windowShouldClose()) {
            event->ignore();
            return true;
        }
        windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}

bool HostingWindowController::event(QEvent* event)
{
    // A derived controller's members go before this class's destructor runs.
    if (event->type() == QEvent::DeferredDelete)
        releaseView(*m_window);
    return QObject::event(event);
}

void HostingWindowController::windowWillClose()
{
    util::printLine(QStringLiteral("windowWillClose: ") + description());
    if (m_closeHandler)
        m_closeHandler(*this);
}

} // namespace tarnvik::app
