/*
 * Records per-window settings in sets and a hash keyed by the window's address, and keeps at most
 * one window as the pointer holder.
 */
#include "tests/support/ScreenRecorder/FakeWindowSystem.h"

namespace tarnvik::testing {

void FakeWindowSystem::setMovable(QWindow& window, bool movable)
{
    // Only immovable windows are stored, so a window that was never set counts as movable.
    if (movable)
        m_immovable.remove(&window);
    else
        m_immovable.insert(&window);
}

void FakeWindowSystem::setInputTransparent(QWindow& window, bool transparent)
{
    if (transparent)
        m_inputTransparent.insert(&window);
    else
        m_inputTransparent.remove(&window);
}

void FakeWindowSystem::setVisibleRegion(QWindow& window, const std::optional<QRegion>& region)
{
    if (region)
        m_visibleRegions.insert(&window, *region);
    else
        m_visibleRegions.remove(&window);
}

void FakeWindowSystem::setPointerTaken(QWindow& window, bool taken)
{
    // Releasing clears the holder only when this window holds the pointer; another window's hold
    // stays.
    if (taken)
        m_pointerHolder = &window;
    else if (m_pointerHolder == &window)
        m_pointerHolder = nullptr;
}

std::optional<QRegion> FakeWindowSystem::visibleRegion(const QWindow& window) const
{
    const auto found = m_visibleRegions.find(&window);
    if (found == m_visibleRegions.end())
        return std::nullopt;
    return *found;
}

} // namespace tarnvik::testing
