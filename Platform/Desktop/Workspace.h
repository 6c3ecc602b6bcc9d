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
    // Opens a web page whose address must not reach the program's output (a sign-in page carries its
    // state), and resolves once a browser has it; throws DesktopError when none could show it. A
    // workspace that cannot tell when a page is shown opens it as any other URL.
    virtual QCoro::Task<> openQuietly(QUrl url);
    // Shows the files selected in the file manager; throws DesktopError when nothing could show them.
    virtual QCoro::Task<> activateFileViewerSelecting(QList<QUrl> fileUrls) = 0;
};

} // namespace tarnvik::platform
