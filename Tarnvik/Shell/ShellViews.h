#pragma once

#include <QString>
#include <QUrl>

namespace tarnvik::app {

// The URL of a view of the shell's own QML module (Tarnvik.Shell): qrc:/qt/qml/Tarnvik/Shell/<fileName>.
QUrl shellView(const QString& fileName);

} // namespace tarnvik::app
