#pragma once

#include "Platform/Desktop/Updater.h"
#include "Util/Scheduler.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>

namespace tarnvik::platform {

class UpdateAlerts;
class Workspace;

// The updater over an appcast feed (see Appcast) fetched with HTTPS. One check runs at a time; a
// check the user asks for while another runs follows it. A scheduled check that finds an update
// leaves reminding to the application when its delegate says so; every other result of a check is
// shown through the alerts only when the user asked for it.
class AppcastUpdater final : public Updater {
    Q_OBJECT

public:
    struct Version {
        // The build number, compared with the feed's versions, and the version people see.
        QString buildNumber;
        QString displayVersion;
    };

    AppcastUpdater(UpdaterDelegate& delegate, UpdateAlerts& alerts, Workspace& workspace,
        util::Scheduler& scheduler, Version currentVersion, QObject* parent = nullptr);

    void startAutomaticChecks() override;
    void checkForUpdates() override;

    static constexpr std::chrono::hours checkInterval {24};
    static constexpr qint64 maximumFeedBytes = 4 * 1024 * 1024;

private:
    QCoro::Task<> check(UpdateCheck kind);
    QCoro::Task<> runCheck(UpdateCheck kind);
    QCoro::Task<QByteArray> fetchFeed(QUrl url);
    void scheduleNextCheck(std::chrono::milliseconds delay);
    QCoro::Task<> install(AppcastItem item);

    UpdaterDelegate& m_delegate;
    UpdateAlerts& m_alerts;
    Workspace& m_workspace;
    util::Scheduler& m_scheduler;
    Version m_currentVersion;
    QNetworkAccessManager m_network;
    bool m_isChecking = false;
    bool m_userCheckPending = false;
};

} // namespace tarnvik::platform
