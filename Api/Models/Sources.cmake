# The models of what the service knows, each built strictly from the generated GraphQL data of one
# response (Api/GraphQL) with the core's parsers (Api/Core); the session stores the viewer and the channel.
list(APPEND api_sources
    Models/Channel.cpp Models/Channel.h
    Models/DirectUpload.cpp Models/DirectUpload.h
    Models/User.cpp Models/User.h
    Models/Viewer.cpp Models/Viewer.h
    Models/ViewerChannel.cpp Models/ViewerChannel.h)
