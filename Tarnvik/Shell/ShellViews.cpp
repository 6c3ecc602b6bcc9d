#include "Tarnvik/Shell/ShellViews.h"

#include <QtQml/qqmlextensionplugin.h>

// The shell's QML module is a static plugin; importing it beside the one way to name its views makes
// them part of whatever opens one.
Q_IMPORT_QML_PLUGIN(Tarnvik_ShellPlugin)

namespace tarnvik::app {

QUrl shellView(const QString& fileName)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Tarnvik/Shell/") + fileName);
}

} // namespace tarnvik::app
