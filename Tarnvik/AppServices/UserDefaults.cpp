/*
 * Makes a per-user QSettings in the platform's native format and hands ownership to the caller.
 */
#include "Tarnvik/AppServices/UserDefaults.h"

namespace tarnvik::app {

std::unique_ptr<QSettings> standardUserDefaults()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
        QStringLiteral("Tarnvik"), QStringLiteral("com.tarnvik.desktop"));
}

} // namespace tarnvik::app
