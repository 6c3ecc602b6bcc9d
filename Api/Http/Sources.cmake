# HTTP outside the GraphQL channel: the network access every part of the client shares, the answer of
# an exchange, and the upload of a file with progress.
list(APPEND api_sources
    Http/HTTPClient.cpp Http/HTTPClient.h
    Http/NetworkExchange.cpp Http/NetworkExchange.h
)
