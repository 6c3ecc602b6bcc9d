#pragma once

#include "Platform/Desktop/UpdateAlerts.h"

namespace tarnvik::platform {

// The updater's answers as message boxes titled "Tarnvik Software Update", shown without blocking the
// program. Needs a QApplication.
class DialogUpdateAlerts final : public UpdateAlerts {
public:
    QCoro::Task<UpdateChoice> showUpdateFound(AppcastItem item, QString currentDisplayVersion) override;
    QCoro::Task<> showUpToDate(QString currentDisplayVersion) override;
    QCoro::Task<> showError(DesktopError error) override;

    // The box's window title, and what the error box says for `error`: its headline and a sentence.
    static QString windowTitle();
    static std::pair<QString, QString> errorText(const DesktopError& error);
};

} // namespace tarnvik::platform
