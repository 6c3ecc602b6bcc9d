#pragma once

#include "Api/GraphQL/Schema/SchemaTypes.h"
#include "Api/Models/CollectionItem.h"
#include "Api/Models/Group.h"
#include "Api/Models/User.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnvik::api {

// Who may see an uploaded video, as the upload form offers it.
enum class UploadVisibility {
    linkOnly = 1,
    limited,
    everyone,
    draft,
};

// "Only people with the link", "Only some people", "Everyone", "Only me, keep it as a draft".
QString title(UploadVisibility visibility);
// The explanation under the title.
QString description(UploadVisibility visibility);
// The schema's value: linkOnly LINK_ONLY, limited PRIVATE, everyone ON_CHANNEL, draft DRAFT.
graphql::VideoVisibility videoVisibility(UploadVisibility visibility);

// The editable state of a form that publishes an uploaded video. Each visibility uses its own audience
// lists: collections for everyone, secret collections, users and groups for limited; setting the
// visibility empties the lists it does not use.
class VideoUploadForm {
public:
    std::optional<QUrl> videoUrl;
    QString title;
    std::optional<QString> description;
    QList<User> taggedUsers;
    QList<CollectionItem> secretCollections; // a limited video is shared through them
    QList<User> directUsers; // a limited video is shared with them
    QList<Group> directGroups;
    QList<CollectionItem> collections; // an everyone video is added to them

    VideoUploadForm() = default;
    // Stores every list it is handed, whatever the visibility.
    VideoUploadForm(std::optional<QUrl> videoUrl, QString title, std::optional<QString> description,
        QList<User> taggedUsers, UploadVisibility visibility, QList<CollectionItem> secretCollections,
        QList<User> directUsers, QList<Group> directGroups, QList<CollectionItem> collections);

    UploadVisibility visibility() const { return m_visibility; }
    // Also for the value it already holds: empties the audience lists the visibility does not use.
    void setVisibility(UploadVisibility visibility);

    bool hasVideo() const { return videoUrl.has_value(); }
    // A video and a title of any length but zero (a single space is a title).
    bool isValid() const { return videoUrl.has_value() && !title.isEmpty(); }
    // Anything entered: a video, a title, or a description, even an empty one.
    bool isDirty() const { return videoUrl.has_value() || !title.isEmpty() || description.has_value(); }
    bool isPrivate() const { return m_visibility == UploadVisibility::limited; }
    bool isDraft() const { return m_visibility == UploadVisibility::draft; }
    bool isLinkOnly() const { return m_visibility == UploadVisibility::linkOnly; }
    graphql::VideoVisibility videoVisibility() const { return api::videoVisibility(m_visibility); }

    // The collections the video goes into: for limited, the secret collections that are secret; for
    // everyone, the collections; none for link-only and draft.
    QStringList collectionIds() const;
    // The direct users, then the direct groups, whatever the visibility; duplicates stay.
    QStringList directRecipientIds() const;

private:
    UploadVisibility m_visibility = UploadVisibility::everyone;
};

} // namespace tarnvik::api
