#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

namespace tarnvik::platform {

// The desktop's handlers for URLs and files.
class Workspace {
public:
    virtual ~Workspace();

    // Opens the URL in the application the desktop chose for its kind, and resolves once that
    // application has it; throws DesktopError in words when none could show it. Neither the address nor
    // what the handler prints reaches the program's output (a sign-in page carries its state, a video
    // link its signature): what the handler said goes, with every address redacted, into the error.
    virtual QCoro::Task<> open(QUrl url) = 0;
    // Shows the files selected in the file manager; throws DesktopError when nothing could show them.
    virtual QCoro::Task<> activateFileViewerSelecting(QList<QUrl> fileUrls) = 0;
};

} // namespace tarnvik::platform
