#pragma once

#include "Api/Client/APIClient.h"

#include <QString>

#include <functional>
#include <type_traits>

// What an operation returned, in a few words a table of cases can state: the identifiers of what came
// back, the flags the operation is about, and a page's cursor state ("V7 V8 | 12 | after Mg", "… | last").
namespace tarnvik::apitest {

QString brief(const api::Video& video);
QString brief(const api::Comment& comment);
QString brief(const api::CommentThread& thread);
QString brief(const api::Highlight& highlight);
QString brief(const api::Chapter& chapter);
QString brief(const api::Tag& tag);
QString brief(const api::Tagging& tagging);
QString brief(const api::Group& group);
QString brief(const api::User& user);
QString brief(const api::Notification& notification);
QString brief(const api::QueueItem& item);
QString brief(const api::CollectionItem& item);
QString brief(const api::Series& series);
QString brief(const api::ZoomChatMessage& message);
QString brief(const api::Success&);
QString brief(const api::UserProfile& profile);
QString brief(const api::UsersAndGroups& usersAndGroups);
QString brief(const api::Notifications& notifications);
QString brief(const api::Explore& explore);
QString brief(const api::ZoomChatTranscript& transcript);
QString brief(const api::Collection& collection);
QString brief(const api::TopLevelCollections& collections);
QString brief(const api::Taggings& taggings);
QString brief(const api::SearchResults& results);
QString brief(const api::ObjectContainer& container);
QString brief(const api::Pagination& pagination);

template <typename Element>
QString brief(const QList<Element>& elements)
{
    QStringList parts;
    for (const Element& element : elements)
        parts.append(brief(element));
    return parts.join(u' ');
}

template <typename Element>
QString brief(const api::PaginatedCollection<Element>& page)
{
    return brief(page.elements) + QStringLiteral(" | ") + QString::number(page.totalCount)
        + QStringLiteral(" | ") + brief(page.pagination);
}

template <typename Value>
QString brief(const std::optional<Value>& value)
{
    return value ? brief(*value) : QStringLiteral("none");
}

// A call of one client operation, rendered as its brief: "done" for an operation without a value.
using BriefCall = std::function<QCoro::Task<QString>(api::APIClient&)>;

template <typename Call>
BriefCall briefly(Call call)
{
    return [call](api::APIClient& client) -> QCoro::Task<QString> {
        auto task = call(client);
        if constexpr (std::is_same_v<decltype(task), QCoro::Task<>>) {
            co_await std::move(task);
            co_return QStringLiteral("done");
        } else {
            co_return brief(co_await std::move(task));
        }
    };
}

// The outcome of a call: its brief, or the case of the APIError it failed with ("mutationError",
// "graphQL: <message>"). Any other exception fails the test.
QString outcome(api::APIClient& client, const BriefCall& call);

} // namespace tarnvik::apitest
