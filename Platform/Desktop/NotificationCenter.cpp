#include "Platform/Desktop/NotificationCenter.h"

namespace tarnvik::platform {

QString NotificationResponse::description() const
{
    return QStringLiteral("<NotificationResponse identifier: %1, action: %2>")
        .arg(requestIdentifier, actionIdentifier);
}

} // namespace tarnvik::platform
