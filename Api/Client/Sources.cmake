# The typed GraphQL client: the request chain every operation travels (bearer token, shared refresh,
# bounded retries, the outcome of an answer), the runners with their log lines and error mapping, and
# the operations, each converting its data into models.
list(APPEND api_sources
    Client/APIClient.cpp Client/APIClient.h
    Client/APIClientDelegate.h
    Client/AnnotationOperations.cpp
    Client/Benchmark.cpp Client/Benchmark.h
    Client/CollectionOperations.cpp
    Client/DirectUploadOperations.cpp
    Client/GraphQLResult.cpp Client/GraphQLResult.h
    Client/LikeAndQueueOperations.cpp
    Client/MutationPayload.h
    Client/NotificationOperations.cpp
    Client/RequestChain.cpp Client/RequestChain.h
    Client/ResponseObjects.h
    Client/SearchOperations.cpp
    Client/SeriesOperations.cpp
    Client/SubscriptionOperations.cpp
    Client/TagOperations.cpp
    Client/UserOperations.cpp
    Client/VideoListOperations.cpp
    Client/VideoOperations.cpp
    Client/ViewerOperations.cpp
)
