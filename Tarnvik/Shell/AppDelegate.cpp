/*
 * Turns the desktop's application-wide events into calls on the application coordinator, which the
 * factory creates once launching has finished. The constructor follows the application's active
 * state and installs a filter on the application object, through which pass both the settings
 * shortcut from any window and the platform's quit. A quit is swallowed and turned into an orderly
 * end until the coordinator allows it. Reopen, opened URLs and settings go to the coordinator or
 * its running coordinator; while no coordinator exists each handler does nothing, except
 * termination, which quits directly.
 */
#include "Tarnvik/Shell/AppDelegate.h"

#include "Platform/Desktop/Activation.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Util/Redaction.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWindow>

namespace tarnvik::app {

namespace {

// The settings command of desktop programs.
bool isSettingsCommand(const QKeyEvent& event)
{
    // The whole combination is compared, so Ctrl+Shift+Comma or a plain comma does not match; Qt
    // maps CTRL to Command on macOS.
    return QKeySequence(event.keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Comma);
}

} // namespace

AppDelegate::AppDelegate(CoordinatorFactory makeCoordinator, platform::Activation& activation,
    std::function<bool()> hasVisibleWindows, QObject* parent)
    : QObject(parent), m_makeCoordinator(std::move(makeCoordinator)), m_activation(activation),
      m_hasVisibleWindows(std::move(hasVisibleWindows))
{
    // Only in a GUI application: under a plain QCoreApplication neither the state tracking nor the
    // filter, and so neither the settings command nor the held-back quit, is in place.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // Other states, such as hidden or suspended, are ignored.
            if (state == Qt::ApplicationActive)
                applicationDidBecomeActive();
            else if (state == Qt::ApplicationInactive)
                applicationDidResignActive();
        });
        // Key presses reach a window before its items: an application filter sees the command in every
        // window of the application, as a command sent up to the application would be.
        gui->installEventFilter(this);
    }
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    logger().debug(QStringLiteral("applicationDidFinishLaunching"));
    m_appCoordinator = m_makeCoordinator();
}

void AppDelegate::applicationDidBecomeActive()
{
    logger().debug(QStringLiteral("applicationDidBecomeActive"));
}

void AppDelegate::applicationDidResignActive()
{
    logger().debug(QStringLiteral("applicationDidResignActive"));
}

bool AppDelegate::applicationShouldHandleReopen()
{
    const bool hasVisibleWindows = m_hasVisibleWindows();
    logger().debug(QStringLiteral("applicationShouldHandleReopen, hasVisibleWindows? ")
        + (hasVisibleWindows ? QStringLiteral("true") : QStringLiteral("false")));
    if (hasVisibleWindows) {
        // What the desktop would do for a program with windows: bring them forward.
        m_activation.activate();
        return true;
    }
    // Before launching has finished there is nothing to reopen, and the desktop is told the reopen
    // was handled.
    if (!m_appCoordinator)
        return false;
    if (Coordinator* coordinator = m_appCoordinator->coordinator())
        coordinator->reopen();
    // Without a tray host, asking for the program again is how its menu is reached.
    if (const platform::StatusItem* item = m_appCoordinator->statusMenu().statusItem();
        item && !item->isInTray() && !item->isMenuOpen())
        m_appCoordinator->handle(AppAction::showMainMenu());
    return false;
}

void AppDelegate::openURLs(const QList<QUrl>& urls)
{
    QStringList texts;
    for (const QUrl& url : urls)
        texts.append(util::redacted(url));
    logger().debug(QStringLiteral("application:open: (") + texts.join(QStringLiteral(", ")) + u')');
    // The URLs are logged even when nothing handles them; every URL after the first is dropped.
    if (urls.isEmpty() || !m_appCoordinator)
        return;
    m_activation.activate();
    if (Coordinator* coordinator = m_appCoordinator->coordinator())
        coordinator->handleURL(urls.first());
}

void AppDelegate::showSettings()
{
    if (m_appCoordinator)
        m_appCoordinator->handle(AppAction::showSettings());
}

void AppDelegate::applicationShouldTerminate(const QString& why)
{
    logger().debug(QStringLiteral("applicationShouldTerminate: ") + why);
    // Without a coordinator nothing records, so the loop is asked to quit at once; the filter also
    // lets a quit pass while no coordinator exists.
    if (!m_appCoordinator) {
        QCoreApplication::quit();
        return;
    }
    m_appCoordinator->endProgram(AppCoordinator::ProgramEnd::endRequest);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses addressed to a window count; returning true keeps the window from also handling
    // the key.
    if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched)
        && isSettingsCommand(static_cast<const QKeyEvent&>(*event))) {
        showSettings();
        return true;
    }
    // The session manager's "die" arrives as a quit of the application, which would end it with its
    // recordings cut off.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && m_appCoordinator
        && !m_appCoordinator->mayQuit()) {
        applicationShouldTerminate(QStringLiteral("the session ends"));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QList<QUrl> AppDelegate::launchUrls(const QStringList& arguments)
{
    QList<QUrl> urls;
    for (const QString& argument : arguments.mid(1)) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1)
            urls.append(url);
    }
    return urls;
}

bool AppDelegate::anyWindowVisible()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        // Popups and tooltips, such as an open tray menu, do not count as windows to bring
        // forward.
        if (window->isVisible() && window->type() != Qt::Popup && window->type() != Qt::ToolTip)
            return true;
    }
    return false;
}

} // namespace tarnvik::app
