#pragma once

#include "Api/Core/APIError.h"

#include <optional>

namespace tarnvik::api {

// The rule most mutations apply to their payload once the request itself has succeeded: a payload
// with errors fails with mutationError (the errors' texts are not kept).
template <typename Payload>
void throwPayloadErrors(const std::optional<Payload>& payload)
{
    if (payload && !payload->errors().isEmpty())
        throw APIError::mutationError();
}

// The same, for an operation that returns a model of the payload: no payload is invalidResponse.
template <typename Payload>
const Payload& requirePayload(const std::optional<Payload>& payload)
{
    throwPayloadErrors(payload);
    if (!payload)
        throw APIError::invalidResponse();
    return *payload;
}

} // namespace tarnvik::api
