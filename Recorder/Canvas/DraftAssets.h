#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::recorder {

// Whether an image object's asset path names a file inside the draft folder: a relative path whose
// every segment is a real name. Absolute paths, ".." and "." segments, empty segments and NUL
// characters are refused, so a draft or a clipboard entry can never make the canvas read elsewhere.
bool isDraftAssetPath(const QString& assetPath);

// The file an asset path names inside the draft folder; nothing when the path is not a draft asset path.
std::optional<QUrl> draftAssetUrl(const QUrl& draftDirectory, const QString& assetPath);

} // namespace tarnvik::recorder
