/*
 * Defines UpdaterDelegate's virtual destructor once, and gives each UpdateCheck value a text name.
 */
#include "Platform/Desktop/Updater.h"

namespace tarnvik::platform {

UpdaterDelegate::~UpdaterDelegate() = default;

QString describe(UpdateCheck check)
{
    switch (check) {
    case UpdateCheck::userInitiated:
        return QStringLiteral("userInitiated");
    case UpdateCheck::scheduled:
        return QStringLiteral("scheduled");
    }
    // Every enumerator returns above; Q_UNREACHABLE covers a value outside the enum.
    Q_UNREACHABLE();
}

} // namespace tarnvik::platform
