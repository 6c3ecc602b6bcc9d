#pragma once

#include "Platform/WindowSystem/WindowSystem.h"

namespace tarnvik::platform {

// Stands in where the window system cannot be told these things (no X11 session): each setting
// fails with "unavailable: " and the reason. Such a window system is taken to composite, as Wayland
// compositors and Qt's offscreen windows do.
class NullWindowSystem final : public WindowSystem {
public:
    explicit NullWindowSystem(QString reason) : m_reason(std::move(reason)) { }

    void showOnAllDesktops(QWindow&) override { fail(); }
    void showOnCurrentDesktop(QWindow&) override { fail(); }
    void setMovable(QWindow&, bool) override { fail(); }
    void setInputTransparent(QWindow&, bool) override { fail(); }
    void setVisibleRegion(QWindow&, const std::optional<QRegion>&) override { fail(); }
    void setPointerTaken(QWindow&, bool) override { fail(); }
    bool isCompositing() const override { return true; }

private:
    [[noreturn]] void fail() const { throw WindowSystemError::unavailable(m_reason); }

    QString m_reason;
};

} // namespace tarnvik::platform
