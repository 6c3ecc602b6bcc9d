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
// application became active or inactive, the user asked for it again, URLs were opened with it, and the
// settings command (Ctrl+, in any of the application's windows that does not take the keys itself).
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
