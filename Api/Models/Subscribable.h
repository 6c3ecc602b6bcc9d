#pragma once

#include <QString>

#include <concepts>

namespace tarnvik::api {

// What the viewer can subscribe to by identifier (series and tags): the API client subscribes when
// isSubscribed is false and unsubscribes otherwise, and leaves the value as it was.
template <typename T>
concept Subscribable = requires(T& value)
{
    {
        value.id
        } -> std::convertible_to<QString>;
    {
        value.isSubscribed
        } -> std::convertible_to<bool>;
    value.isSubscribed = true;
};

} // namespace tarnvik::api
