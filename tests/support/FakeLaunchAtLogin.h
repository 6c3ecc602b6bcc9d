#pragma once

#include "Platform/Desktop/LaunchAtLogin.h"

#include <QString>

#include <optional>

namespace tarnvik::testing {

class FakeLaunchAtLogin final : public platform::LaunchAtLogin {
public:
    bool isEnabled() const override { return enabled; }
    void enable() override;
    void disable() override;

    bool enabled = false;
    // When set, enable() and disable() throw a DesktopError with this message and change nothing.
    std::optional<QString> failure;
};

} // namespace tarnvik::testing
