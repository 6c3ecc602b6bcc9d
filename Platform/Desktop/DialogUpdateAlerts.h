#pragma once

#include "Platform/Desktop/UpdateAlerts.h"

namespace tarnvik::platform {

// The updater's answers as message boxes, shown without blocking the program. Needs a QApplication.
class DialogUpdateAlerts final : public UpdateAlerts {
public:
    QCoro::Task<UpdateChoice> showUpdateFound(AppcastItem item, QString currentDisplayVersion) override;
    QCoro::Task<> showUpToDate(QString currentDisplayVersion) override;
    QCoro::Task<> showError(QString message) override;
};

} // namespace tarnvik::platform
