#pragma once

namespace tarnvik::platform {

// Whether the desktop starts the application when the user logs in.
class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin();

    virtual bool isEnabled() const = 0;
    // Both throw DesktopError when the desktop's setting cannot be changed.
    virtual void enable() = 0;
    virtual void disable() = 0;
};

} // namespace tarnvik::platform
