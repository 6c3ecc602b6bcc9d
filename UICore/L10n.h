/*
 * Lists every user-visible text of the UI kit in two X-macro tables, one for top-level texts and
 * one for sign-in texts. Each entry pairs a function name with a strings-table key. This header
 * expands the tables into static function declarations on L10n and L10n::SignIn, and L10n.cpp
 * expands the same tables into their definitions, so one entry added here gets both. Keys are
 * looked up whole as flat keys of the JSON table, so a dotted key such as "SIGN_IN.HUB" names one
 * member, not a nested object.
 */
#pragma once

#include <QString>

// The UI kit's user-visible texts: property name, key of the "Localizable" strings table.
// clang-format off
#define TARNVIK_L10N_TEXTS(X) \
    X(addChapterButton, "ADD_CHAPTER_BUTTON") \
    X(addChapterPromptMessage, "ADD_CHAPTER_PROMPT_MESSAGE") \
    X(addChapterPromptTitle, "ADD_CHAPTER_PROMPT_TITLE") \
    X(addCommentButton, "ADD_COMMENT_BUTTON") \
    X(addTitleButton, "ADD_TITLE_BUTTON") \
    X(allDone, "ALL_DONE") \
    X(cameraButton, "CAMERA_BUTTON") \
    X(cancelButton, "CANCEL_BUTTON") \
    X(chapters, "CHAPTERS") \
    X(collectionVideosBlankSlate, "COLLECTION_VIDEOS_BLANK_SLATE") \
    X(collections, "COLLECTIONS") \
    X(commentButton, "COMMENT_BUTTON") \
    X(dequeueButton, "DEQUEUE_BUTTON") \
    X(done, "DONE") \
    X(doneButton, "DONE_BUTTON") \
    X(drafts, "DRAFTS") \
    X(draftsBlankSlate, "DRAFTS_BLANK_SLATE") \
    X(editChapterPromptMessage, "EDIT_CHAPTER_PROMPT_MESSAGE") \
    X(editChapterPromptTitle, "EDIT_CHAPTER_PROMPT_TITLE") \
    X(error, "ERROR") \
    X(explore, "EXPLORE") \
    X(exploreBlankSlate, "EXPLORE_BLANK_SLATE") \
    X(groups, "GROUPS") \
    X(hide, "HIDE") \
    X(highlightButton, "HIGHLIGHT_BUTTON") \
    X(likeButton, "LIKE_BUTTON") \
    X(liked, "LIKED") \
    X(likedBlankSlate, "LIKED_BLANK_SLATE") \
    X(likedBy, "LIKED_BY") \
    X(liveStreams, "LIVE_STREAMS") \
    X(loadMore, "LOAD_MORE") \
    X(me, "ME") \
    X(noButton, "NO_BUTTON") \
    X(noResultsFound, "NO_RESULTS_FOUND") \
    X(notDoneButton, "NOT_DONE_BUTTON") \
    X(notifications, "NOTIFICATIONS") \
    X(notificationsBlankSlate, "NOTIFICATIONS_BLANK_SLATE") \
    X(okButton, "OK_BUTTON") \
    X(people, "PEOPLE") \
    X(peopleAndGroups, "PEOPLE_AND_GROUPS") \
    X(pinnedVideos, "PINNED_VIDEOS") \
    X(profile, "PROFILE") \
    X(publishButton, "PUBLISH_BUTTON") \
    X(queue, "QUEUE") \
    X(queueBlankSlate, "QUEUE_BLANK_SLATE") \
    X(queueButton, "QUEUE_BUTTON") \
    X(recentVideos, "RECENT_VIDEOS") \
    X(recentVideosBlankSlate, "RECENT_VIDEOS_BLANK_SLATE") \
    X(record, "RECORD") \
    X(recordCameraButton, "RECORD_CAMERA_BUTTON") \
    X(recordScreenButton, "RECORD_SCREEN_BUTTON") \
    X(removeChapterButton, "REMOVE_CHAPTER_BUTTON") \
    X(removeChapterPromptMessage, "REMOVE_CHAPTER_PROMPT_MESSAGE") \
    X(removeChapterPromptTitle, "REMOVE_CHAPTER_PROMPT_TITLE") \
    X(removeCommentButton, "REMOVE_COMMENT_BUTTON") \
    X(renameHighlightButton, "RENAME_HIGHLIGHT_BUTTON") \
    X(saveButton, "SAVE_BUTTON") \
    X(searchYourChannel, "SEARCH_YOUR_CHANNEL") \
    X(seeAll, "SEE_ALL") \
    X(shareButton, "SHARE_BUTTON") \
    X(sharedWithMe, "SHARED_WITH_ME") \
    X(sharedWithMeVideosBlankSlate, "SHARED_WITH_ME_VIDEOS_BLANK_SLATE") \
    X(showDoneItems, "SHOW_DONE_ITEMS") \
    X(subCollections, "SUB_COLLECTIONS") \
    X(tagBlankSlate, "TAG_BLANK_SLATE") \
    X(tagPrivateBlankSlate, "TAG_PRIVATE_BLANK_SLATE") \
    X(tagSharedBlankSlate, "TAG_SHARED_BLANK_SLATE") \
    X(tagged, "TAGGED") \
    X(tags, "TAGS") \
    X(tagsListBlankSlate, "TAGS_LIST_BLANK_SLATE") \
    X(topLevelCollections, "TOP_LEVEL_COLLECTIONS") \
    X(topTags, "TOP_TAGS") \
    X(unlikeButton, "UNLIKE_BUTTON") \
    X(updateButton, "UPDATE_BUTTON") \
    X(uploadFileButton, "UPLOAD_FILE_BUTTON") \
    X(uploads, "UPLOADS") \
    X(uploadsBlankSlate, "UPLOADS_BLANK_SLATE") \
    X(userLikedVideosBlankSlate, "USER_LIKED_VIDEOS_BLANK_SLATE") \
    X(userTaggedVideosBlankSlate, "USER_TAGGED_VIDEOS_BLANK_SLATE") \
    X(userVideosBlankSlate, "USER_VIDEOS_BLANK_SLATE") \
    X(users, "USERS") \
    X(videoLibraryButton, "VIDEO_LIBRARY_BUTTON") \
    X(videoPlaybackErrorTitle, "VIDEO_PLAYBACK_ERROR_TITLE") \
    X(videoSaveErrorTitle, "VIDEO_SAVE_ERROR_TITLE") \
    X(videoTranscriptEmptyBlankSlate, "VIDEO_TRANSCRIPT_EMPTY_BLANK_SLATE") \
    X(videoTranscriptProcessingBlankSlate, "VIDEO_TRANSCRIPT_PROCESSING_BLANK_SLATE") \
    X(videoUploadErrorTitle, "VIDEO_UPLOAD_ERROR_TITLE") \
    X(videos, "VIDEOS") \
    X(yesButton, "YES_BUTTON") \
    X(zoomChatMessages, "ZOOM_CHAT_MESSAGES")
// clang-format on

// clang-format off
#define TARNVIK_L10N_SIGN_IN_TEXTS(X) \
    X(description, "SIGN_IN.DESCRIPTION") \
    X(getStartedButton, "SIGN_IN.GET_STARTED_BUTTON") \
    X(hub, "SIGN_IN.HUB") \
    X(video, "SIGN_IN.VIDEO") \
    X(your, "SIGN_IN.YOUR")
// clang-format on

namespace tarnvik::uicore {

// One text per key of the strings table, translated for the user's language, taken once on first use
// and kept for the life of the process. A key missing from the table reads as the key itself; "%%" in
// a translation reads as "%".
struct L10n {
// Serves both tables. The key argument is dropped in declarations, and only the name becomes a
// function returning a reference to a string kept for the life of the process.
#define TARNVIK_DECLARE_TEXT(name, key) static const QString& name();
    // Each name must be unique within its list because it becomes a member function; a repeated
    // name fails to compile.
    TARNVIK_L10N_TEXTS(TARNVIK_DECLARE_TEXT)

    struct SignIn {
        // The sign-in texts sit in their own nested struct, so their names need only be unique
        // among themselves and are called as L10n::SignIn::hub(). The #undef follows both uses
        // because the one macro serves both tables.
        TARNVIK_L10N_SIGN_IN_TEXTS(TARNVIK_DECLARE_TEXT)
    };
#undef TARNVIK_DECLARE_TEXT

    // The text of a key, looked up afresh (the named functions keep theirs).
    static QString text(const QString& key);
};

} // namespace tarnvik::uicore
