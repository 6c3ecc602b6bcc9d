#pragma once

#include <utility>

namespace tarnvik::util {

// Configures a new object inline: auto* label = tap(new QLabel, [](QLabel* l) { l->setText(...); });
template <typename Object, typename Block>
Object* tap(Object* object, Block&& block)
{
    std::forward<Block>(block)(object);
    return object;
}

} // namespace tarnvik::util
