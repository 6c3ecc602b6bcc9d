#include "Api/Models/Video.h"

#include "Api/Core/Hashing.h"
#include "Api/Core/QueryItems.h"
#include "Api/Models/TimelineOrder.h"

#include <charconv>
#include <cmath>
#include <tuple>

namespace tarnvik::api {

namespace {

// The shortest text in fixed notation (never an exponent) that reads back as the same number; whole
// numbers keep one decimal place.
QString fixedDecimalText(double value)
{
    // The longest fixed text of a double, a subnormal's, has some 330 characters.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed);
    Q_ASSERT(error == std::errc());
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (std::isfinite(value) && !text.contains(u'.'))
        text += QLatin1StringView(".0");
    return text;
}

// The 19 fields that equality and hashing look at, in their order.
auto comparedFields(const Video& video)
{
    return std::tie(video.id, video.createdAt, video.title, video.descriptionHtml, video.thumbnailUrl,
        video.presentedAt, video.duration, video.isEncoded, video.visibility, video.isLiked, video.isQueued,
        video.lastPlayTime, video.highlightsCount, video.attachments, video.collections, video.likedUsers,
        video.taggedUsers, video.zoomChatTranscript, video.chapters);
}

} // namespace

void Video::insertHighlight(const Highlight& highlight)
{
    highlights.append(highlight);
    sortByStart(highlights);
}

QUrl Video::timestampUrl(double seconds) const
{
    return appendingQueryItem(url, QStringLiteral("t"), fixedDecimalText(seconds));
}

std::optional<Annotated> Video::annotation(const QString& identifier) const
{
    for (const CommentThread& thread : commentThreads) {
        if (thread.contains(identifier))
            return thread;
    }
    for (const Highlight& highlight : highlights) {
        if (highlight.contains(identifier))
            return highlight;
    }
    return std::nullopt;
}

QString Video::debugDescription() const
{
    return QStringLiteral("<Video id: %1, title: %2>").arg(id, title);
}

bool operator==(const Video& a, const Video& b)
{
    return comparedFields(a) == comparedFields(b);
}

size_t qHash(const Video& video, size_t seed)
{
    return std::apply(
        [seed](const auto&... fields) { return hashFields(seed, fields...); }, comparedFields(video));
}

} // namespace tarnvik::api
