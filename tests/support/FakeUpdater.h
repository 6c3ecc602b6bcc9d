#pragma once

#include "Platform/Desktop/UpdateAlerts.h"
#include "Platform/Desktop/Updater.h"

#include <QStringList>

namespace tarnvik::testing {

// An updater that counts what it was asked to do and keeps its delegate for the test to drive.
class FakeUpdater final : public platform::Updater {
    Q_OBJECT

public:
    explicit FakeUpdater(platform::UpdaterDelegate& delegate, QObject* parent = nullptr);

    void startAutomaticChecks() override { ++automaticCheckStarts; }
    void checkForUpdates() override { ++userChecks; }

    platform::UpdaterDelegate& delegate;
    int automaticCheckStarts = 0;
    int userChecks = 0;
};

// Update alerts that record what they showed, as "found 2.4", "up to date 2.3", "error <message>",
// and answer with `choice`.
class FakeUpdateAlerts final : public platform::UpdateAlerts {
public:
    QCoro::Task<platform::UpdateChoice> showUpdateFound(
        platform::AppcastItem item, QString currentDisplayVersion) override;
    QCoro::Task<> showUpToDate(QString currentDisplayVersion) override;
    QCoro::Task<> showError(platform::DesktopError error) override;

    QStringList shown;
    platform::UpdateChoice choice = platform::UpdateChoice::later;
};

} // namespace tarnvik::testing
