#pragma once

#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/Updater.h"

#include <QCoro/QCoroTask>

namespace tarnvik::platform {

enum class UpdateChoice {
    install = 1,
    later,
};

// What the updater shows the user; each answer is awaited.
class UpdateAlerts {
public:
    virtual ~UpdateAlerts();

    virtual QCoro::Task<UpdateChoice> showUpdateFound(AppcastItem item, QString currentDisplayVersion) = 0;
    virtual QCoro::Task<> showUpToDate(QString currentDisplayVersion) = 0;
    // Why the check the user asked for failed.
    virtual QCoro::Task<> showError(DesktopError error) = 0;
};

} // namespace tarnvik::platform
