// The upload form's rules: the audience lists each visibility keeps, validity, and the inputs it gives
// the video creation.
#include "Api/Models/VideoUploadForm.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;

namespace {

CollectionItem collectionItem(const char* id, bool secret)
{
    CollectionItem item;
    item.details = CollectionDetails {
        QString::fromLatin1(id), QStringLiteral("Collection"), std::nullopt, secret, false};
    return item;
}

User user(const char* id)
{
    return User {QString::fromLatin1(id), QStringLiteral("Person"), std::nullopt, std::nullopt, std::nullopt};
}

const QUrl recording = QUrl::fromLocalFile(QStringLiteral("/tmp/Recording.mp4"));

VideoUploadForm filledForm(UploadVisibility visibility)
{
    return VideoUploadForm(recording, QStringLiteral("Demo"), std::nullopt, {user("tagged")}, visibility,
        {collectionItem("secret", true), collectionItem("open", false)}, {user("u1"), user("u1")},
        {Group {QStringLiteral("g1"), QStringLiteral("Design"), std::nullopt}},
        {collectionItem("k1", false)});
}

} // namespace

// A default form has no video and no title, so it is invalid, clean and set to everyone. A video
// alone makes it dirty but still invalid. A title of a single space then makes it valid, so the
// title is not trimmed before the check.
TEST(UploadFormTest, IsValidWithAVideoAndATitleAndDirtyWithAnything)
{
    VideoUploadForm form;
    EXPECT_FALSE(form.isValid());
    EXPECT_FALSE(form.isDirty());
    EXPECT_EQ(form.visibility(), UploadVisibility::everyone);
    form.videoUrl = recording;
    EXPECT_TRUE(form.hasVideo());
    EXPECT_TRUE(form.isDirty());
    EXPECT_FALSE(form.isValid());
    form.title = QStringLiteral(" ");
    EXPECT_TRUE(form.isValid());

    // Setting the description to a null QString still counts as an edit, so dirtiness follows
    // whether the optional is set, not what it holds.
    VideoUploadForm described;
    described.description = QString();
    EXPECT_TRUE(described.isDirty());
}

// The limited case calls setVisibility with the value the form already holds, so the lists are
// emptied even when the visibility does not change.
TEST(UploadFormTest, SettingTheVisibilityEmptiesTheListsItDoesNotUse)
{
    VideoUploadForm form = filledForm(UploadVisibility::limited);
    form.setVisibility(UploadVisibility::limited); // also the value it holds
    EXPECT_TRUE(form.collections.isEmpty());
    EXPECT_EQ(form.secretCollections.size(), 2);
    EXPECT_EQ(form.directUsers.size(), 2);

    // Everyone keeps only the public collections. Limited keeps only the secret collections and
    // the direct users and groups. Each switch empties the lists the new visibility does not use.
    form.setVisibility(UploadVisibility::everyone);
    EXPECT_TRUE(
        form.secretCollections.isEmpty() && form.directUsers.isEmpty() && form.directGroups.isEmpty());
    form.collections = {collectionItem("k2", false)};
    form.setVisibility(UploadVisibility::limited);
    EXPECT_TRUE(form.collections.isEmpty());
    EXPECT_TRUE(form.directUsers.isEmpty());

    // Link-only and draft use none of the four audience lists and empty them all. The tagged users
    // are not an audience list and stay.
    for (const UploadVisibility narrow : {UploadVisibility::linkOnly, UploadVisibility::draft}) {
        VideoUploadForm full = filledForm(UploadVisibility::everyone);
        full.setVisibility(narrow);
        EXPECT_TRUE(full.collections.isEmpty() && full.secretCollections.isEmpty()
            && full.directUsers.isEmpty() && full.directGroups.isEmpty());
        EXPECT_EQ(full.taggedUsers.size(), 1);
    }
}

// Each row pairs a form visibility with the collection ids and the service visibility it should
// send. For example, limited sends only "secret": the "open" item sits in the secret list but
// lacks the secret flag.
TEST(UploadFormTest, GivesTheVideoCreationItsInputs)
{
    struct Row {
        UploadVisibility visibility;
        QStringList collectionIds;
        graphql::VideoVisibility videoVisibility;
    };
    const Row rows[] = {
        {UploadVisibility::limited, {QStringLiteral("secret")}, graphql::VideoVisibility::private_},
        {UploadVisibility::everyone, {QStringLiteral("k1")}, graphql::VideoVisibility::onChannel},
        {UploadVisibility::linkOnly, {}, graphql::VideoVisibility::linkOnly},
        {UploadVisibility::draft, {}, graphql::VideoVisibility::draft},
    };
    for (const Row& row : rows) {
        // Failures are labelled with the visibility's shown title.
        SCOPED_TRACE(title(row.visibility).toStdString());
        // The initialiser keeps every list it is handed, whatever the visibility.
        const VideoUploadForm form = filledForm(row.visibility);
        EXPECT_EQ(form.collectionIds(), row.collectionIds);
        EXPECT_EQ(form.videoVisibility(), row.videoVisibility);
        // Direct recipients are the users and then the groups, in order and for every visibility.
        // The duplicate u1 is kept, giving u1, u1, g1.
        EXPECT_EQ(form.directRecipientIds(),
            (QStringList {QStringLiteral("u1"), QStringLiteral("u1"), QStringLiteral("g1")}));
    }
    EXPECT_TRUE(filledForm(UploadVisibility::limited).isPrivate());
    EXPECT_TRUE(filledForm(UploadVisibility::draft).isDraft());
    EXPECT_TRUE(filledForm(UploadVisibility::linkOnly).isLinkOnly());
    // The draft title is user-facing text, so a change to its wording fails here.
    EXPECT_EQ(title(UploadVisibility::draft), QStringLiteral("Only me, keep it as a draft"));
}
