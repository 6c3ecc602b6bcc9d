#pragma once

#include "Platform/Screen/Display.h"

#include <QList>

#include <optional>

namespace tarnvik::platform {

// The displays that can be captured, read afresh on every call. Any thread.
class DisplayList {
public:
    virtual ~DisplayList() = default;

    // Throws ScreenCaptureError when the displays cannot be read.
    virtual QList<Display> displays() const = 0;

    std::optional<Display> display(std::uint32_t id) const;
    // The primary display, else the first one; none when there is no display at all.
    std::optional<Display> mainDisplay() const;
};

} // namespace tarnvik::platform
