#pragma once

#include "Api/Core/APIError.h"

#include <optional>
#include <type_traits>
#include <utility>

// How the operations read what an answer may leave out: an object that must be there (its absence an
// error the operation names, invalidResponse unless it says otherwise), and a page whose absence is an
// empty page.
namespace tarnvik::api {

template <typename Object>
Object presentOr(std::optional<Object> object, const APIError& missing)
{
    if (!object)
        throw missing;
    return std::move(*object);
}

template <typename Object>
Object required(std::optional<Object> object)
{
    return presentOr(std::move(object), APIError::invalidResponse());
}

template <typename Connection, typename Convert>
auto pageOrEmpty(const std::optional<Connection>& connection, Convert&& convert)
    -> std::invoke_result_t<Convert&, const Connection&>
{
    if (!connection)
        return {};
    return convert(*connection);
}

} // namespace tarnvik::api
