/*
 * Judges asset paths segment by segment and joins accepted ones onto the draft folder's local
 * path.
 */
#include "Recorder/Canvas/DraftAssets.h"

namespace tarnvik::recorder {

bool isDraftAssetPath(const QString& assetPath)
{
    if (assetPath.isEmpty() || assetPath.contains(QChar(0)))
        return false;
    // "images/a.png" passes; "/a.png" and "a//b.png" yield an empty segment and fail.
    const QList<QStringView> segments = QStringView(assetPath).split(u'/');
    return std::all_of(segments.begin(), segments.end(),
        [](QStringView segment) { return !segment.isEmpty() && segment != u"." && segment != u".."; });
}

std::optional<QUrl> draftAssetUrl(const QUrl& draftDirectory, const QString& assetPath)
{
    if (!isDraftAssetPath(assetPath))
        return std::nullopt;
    return QUrl::fromLocalFile(draftDirectory.toLocalFile() + u'/' + assetPath);
}

} // namespace tarnvik::recorder
