/*
 * Holds the label, explanation and schema value for each upload visibility, together with the
 * audience logic of the upload form. setVisibility prunes the audience lists the new visibility
 * does not use. collectionIds reads only the lists of the current visibility, so its ids never
 * come from another visibility's lists, even when the constructor stored all of them.
 */
#include "Api/Models/VideoUploadForm.h"

namespace tarnvik::api {

QString title(UploadVisibility visibility)
{
    switch (visibility) {
    case UploadVisibility::linkOnly:
        return QStringLiteral("Only people with the link");
    case UploadVisibility::limited:
        return QStringLiteral("Only some people");
    case UploadVisibility::everyone:
        return QStringLiteral("Everyone");
    case UploadVisibility::draft:
        return QStringLiteral("Only me, keep it as a draft");
    }
    // Reached only for a value outside the enumerators, such as a cast integer; it gives an empty
    // title.
    return {};
}

QString description(UploadVisibility visibility)
{
    switch (visibility) {
    case UploadVisibility::linkOnly:
        return QStringLiteral("Nobody will be able to search or see this video without a direct link");
    case UploadVisibility::limited:
        return QStringLiteral(
            "Visible to admins + any secret collections, groups, and teammates you add below");
    case UploadVisibility::everyone:
        return QStringLiteral(
            "Available to everyone via video listings, search, and any collections you add below");
    case UploadVisibility::draft:
        return QStringLiteral("Only visible to you and channel admins until you publish it");
    }
    // Same fallback for a value outside the enumerators: empty text.
    return {};
}

graphql::VideoVisibility videoVisibility(UploadVisibility visibility)
{
    switch (visibility) {
    case UploadVisibility::linkOnly:
        return graphql::VideoVisibility::linkOnly;
    case UploadVisibility::limited:
        // The form's limited becomes the schema's private_ and everyone becomes onChannel.
        return graphql::VideoVisibility::private_;
    case UploadVisibility::everyone:
        return graphql::VideoVisibility::onChannel;
    case UploadVisibility::draft:
        return graphql::VideoVisibility::draft;
    }
    // A value outside the enumerators falls back to draft.
    return graphql::VideoVisibility::draft;
}

VideoUploadForm::VideoUploadForm(std::optional<QUrl> videoUrl, QString title,
    std::optional<QString> description, QList<User> taggedUsers, UploadVisibility visibility,
    QList<CollectionItem> secretCollections, QList<User> directUsers, QList<Group> directGroups,
    QList<CollectionItem> collections)
    : videoUrl(std::move(videoUrl)), title(std::move(title)), description(std::move(description)),
      taggedUsers(std::move(taggedUsers)), secretCollections(std::move(secretCollections)),
      directUsers(std::move(directUsers)), directGroups(std::move(directGroups)),
      collections(std::move(collections)), m_visibility(visibility)
{
}

void VideoUploadForm::setVisibility(UploadVisibility visibility)
{
    m_visibility = visibility;
    // Runs even when the visibility is unchanged. Switching everyone to limited drops the
    // collections; limited to draft drops the secret collections, users and groups.
    if (visibility != UploadVisibility::everyone)
        collections.clear();
    if (visibility != UploadVisibility::limited) {
        secretCollections.clear();
        directUsers.clear();
        directGroups.clear();
    }
}

QStringList VideoUploadForm::collectionIds() const
{
    QStringList ids;
    // Only entries whose details are marked secret count; the others in secretCollections are
    // skipped.
    if (m_visibility == UploadVisibility::limited) {
        for (const CollectionItem& item : secretCollections) {
            if (item.details.isSecret)
                ids.append(item.details.id);
        }
    } else if (m_visibility == UploadVisibility::everyone) {
        for (const CollectionItem& item : collections)
            ids.append(item.details.id);
    }
    // Link-only and draft give an empty list.
    return ids;
}

QStringList VideoUploadForm::directRecipientIds() const
{
    QStringList ids;
    // Users come before groups, with no check of the visibility and no removal of duplicates.
    for (const User& user : directUsers)
        ids.append(user.id);
    for (const Group& group : directGroups)
        ids.append(group.id);
    return ids;
}

} // namespace tarnvik::api
