#pragma once

#include "Api/Client/ResponseObjects.h"
#include "Api/Core/APIError.h"

#include <optional>
#include <utility>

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

// The conversion of a mutation that returns nothing and names its payload "result": payload errors fail
// it, no payload counts as done.
inline constexpr auto resultPayloadChecked = [](const auto& data) { throwPayloadErrors(data.result()); };

namespace detail {

template <typename Object>
Object presentObject(std::optional<Object> object)
{
    return required(std::move(object));
}

// An object the document selects as never null; the response checker has already refused a null one.
template <typename Object>
Object presentObject(Object object)
{
    return object;
}

} // namespace detail

// The object a payload returns (its comment, highlight, chapter, tag, video), read by `object`:
// payload errors are mutationError, no payload or no object invalidResponse.
template <typename Payload, typename Read>
auto requireObject(const std::optional<Payload>& payload, Read&& object)
{
    return detail::presentObject(object(requirePayload(payload)));
}

// The conversion of a mutation whose "result" payload returns an object: `object` reads the object from
// the payload, `model` makes the model of the object's fragments.
template <typename Object, typename Model>
constexpr auto resultObject(Object object, Model model)
{
    return
        [object, model](const auto& data) { return model(requireObject(data.result(), object).fragments()); };
}

} // namespace tarnvik::api
