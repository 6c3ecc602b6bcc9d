#pragma once

#include <QSettings>

#include <memory>

namespace tarnvik::app {

// The application's user defaults: QSettings of organisation "Tarnvik" and application
// "com.tarnvik.desktop" (~/.config/Tarnvik/com.tarnvik.desktop.conf).
std::unique_ptr<QSettings> standardUserDefaults();

} // namespace tarnvik::app
