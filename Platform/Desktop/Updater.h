#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace tarnvik::platform {

class DesktopError;

// One release announced by the update feed.
struct AppcastItem {
    QString title;
    // The build number, compared with the running program's.
    QString version;
    // The version shown to people ("2.4").
    QString displayVersionString;
    // The release page, and the download; either may be missing.
    QUrl infoUrl;
    QUrl downloadUrl;

    friend bool operator==(const AppcastItem&, const AppcastItem&) = default;
};

enum class UpdateCheck {
    userInitiated = 1,
    scheduled,
};
QString describe(UpdateCheck check);

// Who shows a found update to the user.
enum class UpdatePresentation {
    shownByUpdater = 1,
    leftToApplication,
};

enum class ApplicationFocus {
    immediate = 1,
    background,
};

// The application's side of the updater: where the feed is, and what happens during a check.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate();

    // Asked before every check.
    virtual QUrl feedUrl() = 0;
    virtual void didFindValidUpdate(const AppcastItem& item) = 0;
    virtual void didNotFindUpdate() = 0;
    virtual void didFinishUpdateCycle(UpdateCheck check) = 0;
    virtual void didAbort(const DesktopError& error) = 0;

    // Gentle reminders: a scheduled check that finds an update may leave reminding to the application.
    virtual bool supportsGentleScheduledUpdateReminders() = 0;
    virtual bool shouldShowScheduledUpdate(const AppcastItem& item, ApplicationFocus focus) = 0;
    virtual void willShowUpdate(
        UpdatePresentation presentation, const AppcastItem& item, UpdateCheck check) = 0;
    virtual void willFinishUpdateSession() = 0;
};

// Checks the update feed at start, daily, and when the user asks. It never downloads or runs code:
// installing an update opens its release page (or its download) in the browser.
class Updater : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The first check now, then one a day.
    virtual void startAutomaticChecks() = 0;
    // A check the user asked for; its result is shown to the user.
    virtual void checkForUpdates() = 0;
};

} // namespace tarnvik::platform
