#pragma once

#include "Platform/Desktop/Activation.h"

namespace tarnvik::platform {

// The activation service of a desktop session. Linux desktops have no dock, so the policy changes
// nothing on screen by itself; it is kept for the program's own decisions, and activating raises the
// program's visible windows and asks the window manager to focus the last of them.
class DesktopActivation final : public Activation {
    Q_OBJECT

public:
    using Activation::Activation;

    ActivationPolicy policy() const override { return m_policy; }
    void setPolicy(ActivationPolicy policy) override { m_policy = policy; }
    void activate() override;

private:
    // An application starts as an accessory, like a tray program.
    ActivationPolicy m_policy = ActivationPolicy::accessory;
};

} // namespace tarnvik::platform
