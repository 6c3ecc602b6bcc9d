#pragma once

#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/TimeRange.h"
#include "Api/Models/User.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnvik::api::graphql {
class ZoomChatTranscriptFragment;
}

namespace tarnvik::api {

// One message of a meeting's chat, a point on the video's timeline where it was sent.
struct ZoomChatMessage {
    QString id;
    qint64 startTime = 0; // milliseconds from the video's start
    std::optional<User> author;
    QString speakerName; // the writer's name as the service sends it
    std::optional<QString> avatarColor;
    QString bodyHtml;

    // From startTime to startTime: it overlaps nothing and is unanchored exactly at 0.
    TimeRange timeRange() const { return TimeRange {startTime, startTime}; }

    friend bool operator==(const ZoomChatMessage&, const ZoomChatMessage&) = default;
};

size_t qHash(const ZoomChatMessage& message, size_t seed = 0);

// One page of a meeting's chat messages; further pages are fetched by the API client.
struct ZoomChatTranscript {
    PaginatedCollection<ZoomChatMessage> collection;

    static ZoomChatTranscript fromFragment(const graphql::ZoomChatTranscriptFragment& fragment);

    const QList<ZoomChatMessage>& messages() const { return collection.elements; }
    // The number the service reports for the whole chat, not the number held.
    qint64 totalCount() const { return collection.totalCount; }

    friend bool operator==(const ZoomChatTranscript&, const ZoomChatTranscript&) = default;
};

size_t qHash(const ZoomChatTranscript& transcript, size_t seed = 0);

} // namespace tarnvik::api
