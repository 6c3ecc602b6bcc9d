#pragma once

#include "tests/Api/Client/Briefs.h"

#include <ostream>
#include <vector>

namespace tarnvik::apitest {

// One client operation as a table states it: the call, what it sends, and what each kind of answer gives.
// The service answers with the operation's canned answer, then with it edited: the payload's errors
// filled, the payload or object at `absentPath` null, the field at `requiredPath` removed.
struct OperationCase {
    const char* name; // the case's name in the test's name
    const char* operationName; // the operation sent
    BriefCall call;
    const char* variables; // the "variables" sent, as JSON; nullptr when the request has none
    QString value; // the outcome of the canned answer
    // A mutation's payload: its errors give `withErrors`. Nullptr for a query.
    const char* payloadPath;
    QString withErrors;
    const char* absentPath;
    QString withoutObject; // the outcome when the object at absentPath is null
    const char* requiredPath; // a field the document selects as never null
};

inline void PrintTo(const OperationCase& row, std::ostream* out)
{
    *out << row.name;
}

// The models the cases pass, with the identifiers of the canned answers; only ids and flags are sent.
inline api::Video videoArgument(bool isLiked = false, bool isQueued = false)
{
    api::Video video;
    video.id = QStringLiteral("V7");
    video.isLiked = isLiked;
    video.isQueued = isQueued;
    return video;
}

inline api::Highlight highlightArgument(bool isSubscribed = false)
{
    api::Highlight highlight;
    highlight.id = QStringLiteral("SGlnaGxpZ2h0OjE=");
    highlight.isSubscribed = isSubscribed;
    return highlight;
}

inline api::Tag tagArgument(bool isSubscribed = false)
{
    return api::Tag {.id = QStringLiteral("VGFnOjE="),
        .name = QStringLiteral("roadmap"),
        .count = 4,
        .taggableHtml = std::nullopt,
        .isSubscribed = isSubscribed};
}

// The operations of the client's likes, queue, subscriptions, notifications and annotations (mutations),
// and of its reads (queries).
const std::vector<OperationCase>& mutationCases();
const std::vector<OperationCase>& queryCases();

} // namespace tarnvik::apitest
