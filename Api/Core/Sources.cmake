# What every part of the service client shares: its error types, the strict parsers of dates and URLs
# that every model conversion uses, the query helper, hashing of models, reading stored JSON and the
# module's logger.
list(APPEND api_sources
    Core/APIError.cpp Core/APIError.h
    Core/Cancellation.cpp Core/Cancellation.h
    Core/ConversionError.cpp Core/ConversionError.h
    Core/Hashing.h
    Core/HTTPResponse.cpp Core/HTTPResponse.h
    Core/InternetDateTime.cpp Core/InternetDateTime.h
    Core/JsonBytes.cpp Core/JsonBytes.h
    Core/Logging.cpp Core/Logging.h
    Core/QueryItems.cpp Core/QueryItems.h
    Core/RequiredValues.cpp Core/RequiredValues.h
    Core/StoredJson.cpp Core/StoredJson.h
    Core/StrictUrl.cpp Core/StrictUrl.h)
