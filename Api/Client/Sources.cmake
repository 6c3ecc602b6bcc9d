# The typed GraphQL client: the request chain every operation travels (bearer token, shared refresh,
# bounded retries, the outcome of an answer), the runners with their log lines and error mapping, and
# the operations, each converting its data into models.
list(APPEND api_sources
    Client/APIClient.cpp Client/APIClient.h
    Client/APIClientDelegate.h
    Client/Benchmark.cpp Client/Benchmark.h
    Client/DirectUploadOperations.cpp
    Client/GraphQLResult.cpp Client/GraphQLResult.h
    Client/MutationPayload.h
    Client/RequestChain.cpp Client/RequestChain.h
    Client/SeriesOperations.cpp
    Client/ViewerOperations.cpp
)
