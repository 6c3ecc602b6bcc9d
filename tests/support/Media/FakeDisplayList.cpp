/*
 * Every read and write of the list goes through m_displays.lock(), so tests can swap the displays
 * while other threads read them. displays() returns a copy of the list.
 */
#include "tests/support/Media/FakeDisplayList.h"

namespace tarnvik::testing {

FakeDisplayList::FakeDisplayList(QList<platform::Display> displays) : m_displays(std::move(displays))
{
}

QList<platform::Display> FakeDisplayList::displays() const
{
    return *m_displays.lock();
}

void FakeDisplayList::setDisplays(QList<platform::Display> displays)
{
    *m_displays.lock() = std::move(displays);
}

platform::Display fakeDisplay(std::uint32_t id, QRect pixelFrame, bool isMain)
{
    platform::Display display;
    display.id = id;
    // The name comes from the id: id 2 gives "fake-2".
    display.name = QStringLiteral("fake-%1").arg(id);
    display.pixelFrame = pixelFrame;
    display.isMain = isMain;
    return display;
}

} // namespace tarnvik::testing
