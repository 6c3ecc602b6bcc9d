#include "Platform/Desktop/Workspace.h"

namespace tarnvik::platform {

Workspace::~Workspace() = default;

QCoro::Task<> Workspace::openQuietly(QUrl url)
{
    open(url);
    co_return;
}

} // namespace tarnvik::platform
