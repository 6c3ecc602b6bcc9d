#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

namespace tarnvik::platform {

// The desktop's handlers for URLs and files.
class Workspace {
public:
    virtual ~Workspace();

    // Opens the URL in the application the desktop chose for its kind; throws DesktopError when none
    // could be started.
    virtual void open(const QUrl& url) = 0;
    // Shows the files selected in the file manager; throws DesktopError when nothing could show them.
    virtual QCoro::Task<> activateFileViewerSelecting(QList<QUrl> fileUrls) = 0;
};

} // namespace tarnvik::platform
