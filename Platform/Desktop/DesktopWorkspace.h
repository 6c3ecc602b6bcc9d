#pragma once

#include "Platform/Desktop/Workspace.h"

namespace tarnvik::platform {

// URLs open through the desktop's own handlers (xdg-open and its settings, see launchBrowserQuietly);
// files are shown by the file manager's org.freedesktop.FileManager1 service, or by opening their folder
// where there is none.
class DesktopWorkspace final : public Workspace {
public:
    QCoro::Task<> open(QUrl url) override;
    QCoro::Task<> activateFileViewerSelecting(QList<QUrl> fileUrls) override;
};

} // namespace tarnvik::platform
