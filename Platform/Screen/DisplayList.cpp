/*
 * Looks displays up in a freshly read list, so a reading error from displays() reaches the caller.
 */
#include "Platform/Screen/DisplayList.h"

namespace tarnvik::platform {

std::optional<Display> DisplayList::display(std::uint32_t id) const
{
    for (const Display& display : displays())
        if (display.id == id)
            return display;
    return std::nullopt;
}

std::optional<Display> DisplayList::mainDisplay() const
{
    // Read once, so that the primary display and the fallback come from the same list.
    const QList<Display> all = displays();
    for (const Display& display : all)
        if (display.isMain)
            return display;
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

} // namespace tarnvik::platform
