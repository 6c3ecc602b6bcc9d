/*
 * Maps a raw writer status number to the name used in log lines, with a fallback that carries the
 * number for values the enum does not name.
 */
#include "Platform/FFmpeg/AssetWriterStatus.h"

namespace tarnvik::platform {

QString assetWriterStatusName(int rawValue)
{
    // The raw int is cast before the switch, so a number outside the enum still reaches the
    // fallback below rather than being rejected.
    switch (AssetWriterStatus(rawValue)) {
    case AssetWriterStatus::unknown:
        return QStringLiteral("unknown");
    case AssetWriterStatus::writing:
        return QStringLiteral("writing");
    case AssetWriterStatus::completed:
        return QStringLiteral("completed");
    case AssetWriterStatus::failed:
        return QStringLiteral("failed");
    case AssetWriterStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("unknown: %1").arg(rawValue);
}

} // namespace tarnvik::platform
