#pragma once

#include <QString>

namespace tarnvik::platform {

// Where a movie writer is in its life, numbered as media frameworks number it, with the names log lines
// use. The name function takes the raw number, so a value no case names still reads ("unknown: 7").
enum class AssetWriterStatus { unknown = 0, writing, completed, failed, cancelled };

QString assetWriterStatusName(int rawValue);

} // namespace tarnvik::platform
