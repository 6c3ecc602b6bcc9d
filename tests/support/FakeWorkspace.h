#pragma once

#include "Platform/Desktop/Workspace.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace tarnvik::testing {

// A workspace that records what it was asked to open and show, instead of starting other programs.
class FakeWorkspace final : public platform::Workspace {
public:
    QCoro::Task<> open(QUrl url) override;
    QCoro::Task<> activateFileViewerSelecting(QList<QUrl> fileUrls) override;

    QList<QUrl> openedUrls;
    QList<QList<QUrl>> revealedFiles;
    // When set, both operations throw a DesktopError with this message instead.
    std::optional<QString> failure;
};

} // namespace tarnvik::testing
