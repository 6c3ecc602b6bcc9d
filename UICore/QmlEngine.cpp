#include "UICore/QmlEngine.h"

#include "UICore/Assets.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// The UI kit's QML module is a static plugin; importing it here makes it part of whatever links this.
Q_IMPORT_QML_PLUGIN(Tarnvik_UICorePlugin)

namespace tarnvik::uicore {

QQmlEngine& sharedQmlEngine()
{
    static QQmlEngine* engine = [] {
        Assets::requireResources();
        auto* made = new QQmlEngine(QCoreApplication::instance());
        made->addImportPath(QStringLiteral("qrc:/qt/qml"));
        return made;
    }();
    return *engine;
}

} // namespace tarnvik::uicore
