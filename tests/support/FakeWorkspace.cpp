/*
 * Each operation either throws an openFailed DesktopError carrying `failure`'s message or records
 * its argument. A failed call records nothing.
 */
#include "tests/support/FakeWorkspace.h"

#include "Platform/Desktop/DesktopError.h"

namespace tarnvik::testing {

QCoro::Task<> FakeWorkspace::open(QUrl url)
{
    if (failure)
        throw platform::DesktopError(platform::DesktopErrorKind::openFailed, *failure);
    openedUrls.append(url);
    co_return;
}

QCoro::Task<> FakeWorkspace::activateFileViewerSelecting(QList<QUrl> fileUrls)
{
    if (failure)
        throw platform::DesktopError(platform::DesktopErrorKind::openFailed, *failure);
    // The list is kept as one entry, so a test sees which files were revealed together.
    revealedFiles.append(fileUrls);
    co_return;
}

} // namespace tarnvik::testing
