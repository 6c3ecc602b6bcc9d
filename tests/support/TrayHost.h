#pragma once

#include <QProcess>

namespace tarnvik::testing {

// A tray host (trayer, an XEmbed system tray at the top right of the screen) on the X server DISPLAY
// names, for tests of the tray icon and its menu. Made before the application object, as a desktop
// session starts its panel before the programs in it. It ends with the test, also when the test crashes.
class TrayHost {
public:
    // Starts the host and waits until it manages the screen's tray; isRunning() says whether it did.
    TrayHost();
    ~TrayHost();

    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    bool isRunning() const { return m_managesTray && m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
    bool m_managesTray = false;
};

} // namespace tarnvik::testing
