# The models of what the service knows, each built strictly from the generated GraphQL data of one
# response (Api/GraphQL) with the core's parsers (Api/Core); the session stores the viewer and the channel.
list(APPEND api_sources
    Models/Annotated.cpp Models/Annotated.h
    Models/Attachment.cpp Models/Attachment.h
    Models/Channel.cpp Models/Channel.h
    Models/Chapter.cpp Models/Chapter.h
    Models/Collection.cpp Models/Collection.h
    Models/CollectionDetails.cpp Models/CollectionDetails.h
    Models/CollectionItem.cpp Models/CollectionItem.h
    Models/Comment.cpp Models/Comment.h
    Models/CommentThread.cpp Models/CommentThread.h
    Models/DebugText.cpp Models/DebugText.h
    Models/DirectUpload.cpp Models/DirectUpload.h
    Models/Explore.cpp Models/Explore.h
    Models/Group.cpp Models/Group.h
    Models/Highlight.cpp Models/Highlight.h
    Models/NodeLists.h
    Models/Notification.cpp Models/Notification.h
    Models/ObjectContainer.cpp Models/ObjectContainer.h
    Models/PaginatedCollection.h
    Models/Pagination.cpp Models/Pagination.h
    Models/QueueItem.cpp Models/QueueItem.h
    Models/RemoteObjectIdentifier.cpp Models/RemoteObjectIdentifier.h
    Models/Search.cpp Models/Search.h
    Models/Series.cpp Models/Series.h
    Models/Subscribable.h
    Models/Tag.cpp Models/Tag.h
    Models/Tagging.cpp Models/Tagging.h
    Models/TimeRange.cpp Models/TimeRange.h
    Models/TimelineOrder.cpp Models/TimelineOrder.h
    Models/TopLevelCollections.cpp Models/TopLevelCollections.h
    Models/Transcript.cpp Models/Transcript.h
    Models/TranscriptSection.cpp
    Models/User.cpp Models/User.h
    Models/UserProfile.cpp Models/UserProfile.h
    Models/Video.cpp Models/Video.h
    Models/VideoConversion.cpp
    Models/VideoPage.cpp Models/VideoPage.h
    Models/VideoUploadForm.cpp Models/VideoUploadForm.h
    Models/Viewer.cpp Models/Viewer.h
    Models/ViewerChannel.cpp Models/ViewerChannel.h
    Models/ZoomChatTranscript.cpp Models/ZoomChatTranscript.h)
