#pragma once

#include "Platform/Desktop/LaunchAtLogin.h"

#include <QString>

namespace tarnvik::platform {

// Launch at login as an XDG autostart entry: "com.tarnvik.desktop.desktop" in the autostart folder
// ($XDG_CONFIG_HOME/autostart), starting the given program. An entry marked Hidden (the desktop's
// own way of switching it off) counts as disabled.
class XdgAutostart final : public LaunchAtLogin {
public:
    XdgAutostart(QString autostartFolder, QString programPath);

    // $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset).
    static QString defaultFolder();

    QString entryPath() const;

    bool isEnabled() const override;
    void enable() override;
    void disable() override;

private:
    QString m_folder;
    QString m_programPath;
};

} // namespace tarnvik::platform
