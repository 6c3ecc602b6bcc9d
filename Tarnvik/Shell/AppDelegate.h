#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarnvik::platform {
class Activation;
}

namespace tarnvik::app {

class AppCoordinator;

// Receives the events the desktop sends the application as a whole: launching has finished, the
// application became active or inactive, the user asked for it again, URLs were opened with it, the
// settings command (Ctrl+, in any of the application's windows that does not take the keys itself), and
// the requests to end the program: a termination signal, and the quit the session manager asks for
// when the session ends (Qt's quit event from the platform). Both end the program in order, through the
// application coordinator, which finishes the recordings first; until it allows the quit, the
// platform's quit is held back.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    using CoordinatorFactory = std::function<std::unique_ptr<AppCoordinator>()>;

    AppDelegate(CoordinatorFactory makeCoordinator, platform::Activation& activation,
        std::function<bool()> hasVisibleWindows = &AppDelegate::anyWindowVisible, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Absent until launching has finished.
    AppCoordinator* appCoordinator() const { return m_appCoordinator.get(); }

    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    void applicationDidResignActive();
    // True when the desktop's own handling is enough (it has visible windows to bring forward).
    bool applicationShouldHandleReopen();
    // Only the first URL is handled.
    void openURLs(const QList<QUrl>& urls);
    // Hands showSettings to the application coordinator's dispatcher directly, not through the proxy.
    void showSettings();
    // A request from outside to end the program (`why` names it, for the log). Before launching has
    // finished nothing records, and the main loop is asked to quit at once.
    void applicationShouldTerminate(const QString& why);

    // The URLs among the program's arguments: what the desktop's URL handler passed.
    static QList<QUrl> launchUrls(const QStringList& arguments);
    static bool anyWindowVisible();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CoordinatorFactory m_makeCoordinator;
    platform::Activation& m_activation;
    std::function<bool()> m_hasVisibleWindows;
    std::unique_ptr<AppCoordinator> m_appCoordinator;
};

} // namespace tarnvik::app
