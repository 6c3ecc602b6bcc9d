#pragma once

#include "Platform/Screen/DisplayList.h"
#include "Util/Guarded.h"

namespace tarnvik::testing {

// Displays the test sets up, the fake of the machine's display list. Any thread.
class FakeDisplayList final : public platform::DisplayList {
public:
    explicit FakeDisplayList(QList<platform::Display> displays = {});

    QList<platform::Display> displays() const override;
    // An empty list is a machine without displays.
    void setDisplays(QList<platform::Display> displays);

private:
    mutable util::Guarded<QList<platform::Display>> m_displays;
};

// A display as the fakes make one: `id`, the pixel frame, primary or not.
platform::Display fakeDisplay(std::uint32_t id, QRect pixelFrame, bool isMain);

} // namespace tarnvik::testing
