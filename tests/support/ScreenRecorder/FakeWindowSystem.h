/*
 * Keeps each window-system request as per-window state that the test reads back through the query
 * methods. Compositing is a public flag the test sets.
 */
#pragma once

#include "Platform/WindowSystem/WindowSystem.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWindow>

namespace tarnvik::testing {

// A window system that keeps what it was told, per window, for the test to read; it composites when
// the test says so.
class FakeWindowSystem final : public platform::WindowSystem {
public:
    void showOnAllDesktops(QWindow& window) override { m_onAllDesktops.insert(&window); }
    // Removing the window from the set makes it current-desktop only; a window never shown on all
    // desktops reads the same.
    void showOnCurrentDesktop(QWindow& window) override { m_onAllDesktops.remove(&window); }
    void setMovable(QWindow& window, bool movable) override;
    void setInputTransparent(QWindow& window, bool transparent) override;
    void setVisibleRegion(QWindow& window, const std::optional<QRegion>& region) override;
    void setPointerTaken(QWindow& window, bool taken) override;
    bool isCompositing() const override { return compositing; }

    bool isOnAllDesktops(const QWindow& window) const { return m_onAllDesktops.contains(&window); }
    bool isMovable(const QWindow& window) const { return !m_immovable.contains(&window); }
    bool isInputTransparent(const QWindow& window) const { return m_inputTransparent.contains(&window); }
    bool hasPointer(const QWindow& window) const { return m_pointerHolder == &window; }
    // Nothing: the whole window.
    std::optional<QRegion> visibleRegion(const QWindow& window) const;

    // isCompositing reads this flag; a test sets it to false to run as if there were no
    // compositor.
    bool compositing = true;

private:
    QSet<const QWindow*> m_onAllDesktops;
    QSet<const QWindow*> m_immovable;
    QSet<const QWindow*> m_inputTransparent;
    QHash<const QWindow*, QRegion> m_visibleRegions;
    // Only one window holds the pointer at a time; this is null when none does.
    const QWindow* m_pointerHolder = nullptr;
};

} // namespace tarnvik::testing
