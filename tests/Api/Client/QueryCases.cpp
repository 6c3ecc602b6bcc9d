// The queries: people, notifications, video lists, videos, collections, series, tags, search and objects.
#include "tests/Api/Client/OperationCases.h"

namespace tarnvik::apitest {

namespace {

// Builds the table of query cases that other tests share. Each OperationCase has a test name, the
// GraphQL operation name, and a client call wrapped by briefly. It also has the variables JSON the
// request must carry (nullptr where none are expected) and the expected summary of the result.
// Then come a dotted path into the answer to leave absent, the expected outcome without it, and a
// required path. That outcome is either an error name such as invalidResponse or notFound, or a
// summary. read fills every member except the two it sets to nullptr and QString(). queryCases
// builds the whole list once, using the search and pagination helpers below.
OperationCase read(const char* name, const char* operationName, BriefCall call, const char* variables,
    QString value, const char* absentPath, QString withoutObject, const char* requiredPath)
{
    // Brace initialization follows OperationCase's member order, so the arguments must stay in
    // this order. The two members set to nullptr and an empty QString are left unset for every
    // query case.
    return {name, operationName, std::move(call), variables, std::move(value), nullptr, QString(), absentPath,
        std::move(withoutObject), requiredPath};
}

api::SearchRequest roadSearch(api::SearchRequest::Scope scope)
{
    // Designated initializers set only the query and scope; every other member of SearchRequest
    // keeps its default.
    return api::SearchRequest {.query = QStringLiteral("road"), .scope = scope};
}

api::Pagination afterPage(std::optional<QString> endCursor)
{
    // The pagination says another page follows and carries the given cursor. With std::nullopt,
    // the fetchRecentVideosAfterAPageWithoutCursor case expects afterCursor null, so the first
    // page is asked for again.
    return api::Pagination {.hasPreviousPage = false,
        .hasNextPage = true,
        .startCursor = std::nullopt,
        .endCursor = std::move(endCursor)};
}

} // namespace

// The vector is a function-local static, built on the first call; C++ makes that initialization
// thread-safe. Later calls return the same vector by reference.
const std::vector<OperationCase>& queryCases()
{
    using api::APIClient;
    using Scope = api::SearchRequest::Scope;
    // Summaries read as item ids, then a count, then "after" with the end cursor or "last". For
    // list answers, the outcome without the object is usually an empty page (" | 0 | last") rather
    // than an error. Single objects such as a user, node or item give invalidResponse or notFound
    // instead. fetchTopLevelCollections sends includeSharedWithMe true only when no cursor is
    // given. Calls without a cursor send afterCursor as null, not leave it out.
    static const std::vector<OperationCase> cases {
        read("fetchUser", "User",
            briefly([](APIClient& c) { return c.fetchUser(QStringLiteral("VXNlcjox")); }),
            R"({"id": "VXNlcjox"})",
            "Ann Example ann-256.png subscribed; videos V7 V8 | 12 | after Mg; liked none; tagged V7 V8 | 1 "
            "| last",
            "data.channel.user", "invalidResponse", "data.channel.user.viewerIsSubscribed"),
        read("fetchUsersAndGroups", "UsersAndGroups",
            briefly([](APIClient& c) { return c.fetchUsersAndGroups(); }), nullptr,
            "users VXNlcjox VXNlcjoy VW5rbm93bjox; groups Design Support", "data.channel.users.nodes",
            "users ; groups Design Support", "data.channel.groups.nodes[0].name"),
        read("fetchGroups", "Groups", briefly([](APIClient& c) { return c.fetchGroups(); }), nullptr,
            "Design Support", "data.channel.groups.nodes", "", "data.channel.groups"),
        read("fetchMentionableUsers", "MentionableUsers",
            briefly([](APIClient& c) { return c.fetchMentionableUsers(QStringLiteral("an")); }),
            R"({"query": "an"})", "VXNlcjox VXNlcjoy", "data.channel.mentionableUsers", "",
            "data.channel.mentionableUsers.nodes[0].email"),
        read("fetchMentionableUsersForNoText", "MentionableUsers",
            briefly([](APIClient& c) { return c.fetchMentionableUsers(QString()); }), R"({"query": ""})",
            "VXNlcjox VXNlcjoy", "data.channel.mentionableUsers.nodes", "",
            "data.channel.mentionableUsers.nodes[3].__typename"),
        read("fetchAllNotifications", "NotificationsAll",
            briefly([](APIClient& c) { return c.fetchAllNotifications(); }), nullptr,
            "undone Tm90aWY6MQ== | 0 | after MQ; done Tm90aWY6Mg== | 0 | last", "data.viewer.undone",
            "undone  | 0 | last; done Tm90aWY6Mg== | 0 | last", "data.viewer.done.pageInfo"),
        read("fetchUndoneNotifications", "Notifications", briefly([](APIClient& c) {
            // The undone state goes out as "UNDONE", with afterCursor explicitly null when no
            // cursor is given.
            return c.fetchNotifications(api::graphql::NotificationState::undone);
        }),
            R"({"state": "UNDONE", "afterCursor": null})", "Tm90aWY6MQ== Tm90aWY6Mg== | 0 | after Mw",
            "data.viewer.notifications", " | 0 | last", "data.viewer.notifications.nodes[0].title"),
        read("fetchDoneNotificationsAfterACursor", "Notifications", briefly([](APIClient& c) {
            // The done state goes out as "DONE", and the given cursor is sent as afterCursor.
            return c.fetchNotifications(api::graphql::NotificationState::done, QStringLiteral("Mw"));
        }),
            R"({"state": "DONE", "afterCursor": "Mw"})", "Tm90aWY6MQ== Tm90aWY6Mg== | 0 | after Mw",
            "data.viewer.notifications", " | 0 | last", "data.viewer.notifications.pageInfo"),
        read("fetchUserVideos", "UserVideos", briefly([](APIClient& c) {
            // The user's id and the cursor go out as the id and afterCursor variables.
            return c.fetchUserVideos(QStringLiteral("VXNlcjox"), QStringLiteral("Mg"));
        }),
            R"({"id": "VXNlcjox", "afterCursor": "Mg"})", "V7 V8 | 12 | after Mg", "data.channel.user",
            "invalidResponse", "data.channel.user.videos.totalCount"),
        read("fetchUploads", "Uploads", briefly([](APIClient& c) { return c.fetchUploads(); }),
            R"({"afterCursor": null})", "V7 V8 | 12 | after Mg", "data.viewer.uploadedVideos", " | 0 | last",
            "data.viewer.uploadedVideos.pageInfo"),
        read("fetchDrafts", "Drafts",
            briefly([](APIClient& c) { return c.fetchDrafts(QStringLiteral("MQ")); }),
            R"({"afterCursor": "MQ"})", "V7 V8 | 2 | last", "data.viewer.draftVideos", " | 0 | last",
            "data.viewer.draftVideos.videos[0].url"),
        read("fetchLiked", "Liked", briefly([](APIClient& c) { return c.fetchLiked(); }),
            R"({"afterCursor": null})", "V7 V8 | 12 | after Mg", "data.viewer.liked", " | 0 | last",
            "data.viewer.liked.totalCount"),
        read("fetchSharedWithMeVideos", "SharedWithMeVideos",
            briefly([](APIClient& c) { return c.fetchSharedWithMeVideos(QStringLiteral("MQ")); }),
            R"({"afterCursor": "MQ"})", "V7 V8 | 12 | after Mg", "data.viewer.sharedWithMeVideos",
            " | 0 | last", "data.viewer.sharedWithMeVideos.pageInfo.hasNextPage"),
        read("fetchQueue", "Queue", briefly([](APIClient& c) {
            using namespace api::graphql;
            // The order is sent as a nested object with field CREATED_AT and direction DESC.
            return c.fetchQueue(
                QueueOrder(QueueOrderField::createdAt, OrderDirection::desc), QStringLiteral("MQ"));
        }),
            R"({"order": {"field": "CREATED_AT", "direction": "DESC"}, "afterCursor": "MQ"})",
            "UXVldWVJdGVtOjE=:V7 UXVldWVJdGVtOjI=:V8 | 0 | after Mg", "data.viewer.queueItems", " | 0 | last",
            "data.viewer.queueItems.nodes[0].queuedAt"),
        read("fetchExplore", "Explore", briefly([](APIClient& c) { return c.fetchExplore(); }), nullptr,
            "series S1 | 1 | last; tags roadmap; recent shown V7 V8; pinned V7 V8 2024 Drafts; top ; shared "
            "V7 V8 | 2 "
            "| last",
            "data.channel.homeSeries",
            "series  | 0 | last; tags roadmap; recent shown V7 V8; pinned V7 V8 2024 Drafts; top ; shared V7 "
            "V8 | 2 "
            "| last",
            "data.channel.recentVideosEnabled"),
        read("fetchRecentVideosAfterAPage", "PublicVideos",
            briefly([](APIClient& c) { return c.fetchRecentVideos(afterPage(QStringLiteral("Mg"))); }),
            R"({"afterCursor": "Mg"})", "V7 V8 | 12 | after Mg", "data.channel.publicVideos", " | 0 | last",
            "data.channel.publicVideos.pageInfo"),
        read("fetchRecentVideosAfterAPageWithoutCursor", "PublicVideos",
            briefly([](APIClient& c) { return c.fetchRecentVideos(afterPage(std::nullopt)); }),
            R"({"afterCursor": null})", "V7 V8 | 12 | after Mg", "data.channel.publicVideos", " | 0 | last",
            "data.channel.publicVideos.totalCount"),
        read("fetchVideo", "Video", briefly([](APIClient& c) { return c.fetchVideo(QStringLiteral("V9")); }),
            R"({"id": "V9"})", "V9", "data.node", "notFound", "data.node.title"),
        read("fetchZoomChats", "VideoZoomChats",
            briefly([](APIClient& c) { return c.fetchZoomChats(videoArgument(), QStringLiteral("MQ")); }),
            R"({"id": "V7", "afterCursor": "MQ"})", "WkM6MQ== WkM6Mg== | 3 | after Mg", "data.node",
            "notFound", "data.node.zoomChats.nodes[0].bodyHtml"),
        read("fetchCollection", "Collection",
            briefly([](APIClient& c) { return c.fetchCollection(QStringLiteral("Q29sOjE=")); }),
            R"({"id": "Q29sOjE="})", "Reviews; videos V7 | 12 | after MQ; children 2024 Drafts", "data.node",
            "notFound", "data.node.name"),
        read("fetchCollectionVideos", "CollectionVideos",
            briefly([](APIClient& c) { return c.fetchCollectionVideos(QStringLiteral("Q29sOjE=")); }),
            R"({"id": "Q29sOjE=", "afterCursor": null})", "V7 V8 | 12 | after Mg", "data.node", " | 0 | last",
            "data.node.videos.totalCount"),
        read("fetchCollections", "Collections", briefly([](APIClient& c) { return c.fetchCollections(); }),
            R"({"afterCursor": null})", "2024<Reviews<Quarterly Drafts | 0 | after Mg",
            "data.channel.collections", "invalidResponse",
            "data.channel.collections.nodes[0].ancestors.nodes[0].name"),
        read("fetchFirstTopLevelCollections", "TopLevelCollections",
            briefly([](APIClient& c) { return c.fetchTopLevelCollections(); }),
            R"({"afterCursor": null, "includeSharedWithMe": true})",
            "shared V7 V8 | 2 | last; collections 2024 Drafts | 4 | after Mg",
            "data.channel.topLevelCollections", "shared V7 V8 | 2 | last; collections  | 0 | last",
            "data.channel.topLevelCollections.totalCount"),
        read("fetchFurtherTopLevelCollections", "TopLevelCollections",
            briefly([](APIClient& c) { return c.fetchTopLevelCollections(QStringLiteral("Mg")); }),
            R"({"afterCursor": "Mg", "includeSharedWithMe": false})",
            "shared none; collections 2024 Drafts | 4 | after Mg", "data.channel.topLevelCollections",
            "shared none; collections  | 0 | last", "data.channel.topLevelCollections.pageInfo"),
        read("fetchSeriesVideos", "SeriesVideos", briefly([](APIClient& c) {
            // The series is named by a seriesId variable rather than id, and its answer sits at
            // data.result.
            return c.fetchSeriesVideos(QStringLiteral("S1"), QStringLiteral("MQ"));
        }),
            R"({"seriesId": "S1", "afterCursor": "MQ"})", "V7 V8 | 5 | after Mg", "data.result",
            "invalidResponse", "data.result.watchableVideos.totalCount"),
        read("fetchTags", "Tags", briefly([](APIClient& c) { return c.fetchTags(); }),
            R"({"afterCursor": null})", "roadmap launch | 9 | after Mg", "data.channel.result",
            "invalidResponse", "data.channel.result.nodes[0].taggableHtml"),
        read("fetchTaggings", "Taggings",
            briefly([](APIClient& c) { return c.fetchTaggings(tagArgument()); }), R"({"id": "VGFnOjE="})",
            "shared VGFnZ2luZzox VGFnZ2luZzoy+comment | 2 | after MQ; private  | 0 | last", "data.node",
            "invalidResponse", "data.node.publicTaggings"),
        read("fetchSharedTaggings", "PublicTaggings",
            briefly([](APIClient& c) { return c.fetchSharedTaggings(tagArgument(), QStringLiteral("MQ")); }),
            R"({"id": "VGFnOjE=", "afterCursor": "MQ"})", "VGFnZ2luZzox VGFnZ2luZzoy+comment | 2 | after Mg",
            "data.node", "invalidResponse", "data.node.publicTaggings.totalCount"),
        read("fetchPrivateTaggings", "PrivateTaggings",
            briefly([](APIClient& c) { return c.fetchPrivateTaggings(tagArgument()); }),
            R"({"id": "VGFnOjE=", "afterCursor": null})", "VGFnZ2luZzox VGFnZ2luZzoy+comment | 2 | last",
            "data.node.privateTaggings", "invalidResponse", "data.node.privateTaggings.nodes[0].createdAt"),
        read("searchVideos", "Search",
            briefly([](APIClient& c) { return c.search(roadSearch(Scope::videos)); }),
            R"({"query": "road", "type": "VIDEO", "afterCursor": null})", "road: V7 V8 | after Mg",
            "data.channel.search", "road:  | last", "data.channel.search.pageInfo"),
        read("searchCollections", "Search", briefly([](APIClient& c) {
            // The search scope becomes the type variable: videos, collections, users and tags map
            // to VIDEO, COLLECTION, USER and TAG across these four cases.
            return c.search(roadSearch(Scope::collections), QStringLiteral("Mg"));
        }),
            R"({"query": "road", "type": "COLLECTION", "afterCursor": "Mg"})", "road: 2024 | after Mg",
            "data.channel.search", "road:  | last", "data.channel.search.nodes[1].name"),
        read("searchUsers", "Search",
            briefly([](APIClient& c) { return c.search(roadSearch(Scope::users)); }),
            R"({"query": "road", "type": "USER", "afterCursor": null})", "road: VXNlcjox | after Mg",
            "data.channel.search", "road:  | last", "data.channel.search.nodes[3].displayName"),
        read("searchTags", "Search", briefly([](APIClient& c) { return c.search(roadSearch(Scope::tags)); }),
            R"({"query": "road", "type": "TAG", "afterCursor": null})", "road: roadmap | after Mg",
            "data.channel.search", "road:  | last", "data.channel.search.nodes[4].publicTaggings"),
        read("fetchRemoteObjectByIdentifier", "Object", briefly([](APIClient& c) {
            // An identifier made from an id uses the Object operation with an id variable, as does
            // the plain string overload below.
            return c.fetchRemoteObject(api::RemoteObjectIdentifier::fromId(QStringLiteral("V7")));
        }),
            R"({"id": "V7"})", "video V7, series S1", "data.node", "invalidResponse", "data.node.title"),
        read("fetchRemoteObjectById", "Object",
            briefly([](APIClient& c) { return c.fetchRemoteObject(QStringLiteral("V7")); }),
            R"({"id": "V7"})", "video V7, series S1", "data.node", "invalidResponse",
            "data.node.series.name"),
        read("fetchRemoteObjectByAddressIdentifier", "ObjectByUrl", briefly([](APIClient& c) {
            // An identifier made from a URL switches to the ObjectByUrl operation, with the query
            // part sent unchanged.
            return c.fetchRemoteObject(api::RemoteObjectIdentifier::fromUrl(
                QUrl(QStringLiteral("https://acme.tarnvik.example/videos/7?t=12"))));
        }),
            R"({"url": "https://acme.tarnvik.example/videos/7?t=12"})", "video V7, series S1", "data.item",
            "invalidResponse", "data.item.url"),
        read("fetchRemoteObjectByAddress", "ObjectByUrl", briefly([](APIClient& c) {
            // The space in the query is expected as %20, so the URL is sent in its encoded form.
            return c.fetchRemoteObject(QUrl(QStringLiteral("https://acme.tarnvik.example/videos/7?q=a b")));
        }),
            R"({"url": "https://acme.tarnvik.example/videos/7?q=a%20b"})", "video V7, series S1", "data.item",
            "invalidResponse", "data.item.id"),
    };
    return cases;
}

} // namespace tarnvik::apitest
