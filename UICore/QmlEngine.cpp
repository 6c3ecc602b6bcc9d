#include "UICore/QmlEngine.h"

#include "UICore/Assets.h"
#include "Util/FreedMemory.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

// The UI kit's QML module is a static plugin; importing it here makes it part of whatever links this.
Q_IMPORT_QML_PLUGIN(Tarnvik_UICorePlugin)

namespace tarnvik::uicore {

namespace {

// Main thread only, as the engine is.
struct EngineState {
    QQmlEngine* engine = nullptr;
    int holds = 0;
    bool pinned = false;
};

EngineState& state()
{
    static EngineState shared;
    return shared;
}

QQmlEngine& currentEngine()
{
    EngineState& current = state();
    if (!current.engine) {
        Assets::requireResources();
        current.engine = new QQmlEngine(QCoreApplication::instance());
        current.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    return *current.engine;
}

// After the last window has gone; the heap's freed pages go back to the system too.
void releaseUnheldEngine()
{
    EngineState& current = state();
    if (current.holds > 0 || current.pinned || !current.engine)
        return;
    delete std::exchange(current.engine, nullptr);
    util::returnFreedMemory();
}

} // namespace

QmlEngineHold::QmlEngineHold()
{
    currentEngine();
    ++state().holds;
}

QmlEngineHold::~QmlEngineHold()
{
    // A little later: the closed windows' own clean-up runs first, and a window opened again at once
    // finds the engine still there.
    if (--state().holds == 0 && QCoreApplication::instance())
        QTimer::singleShot(std::chrono::seconds(2), QCoreApplication::instance(), &releaseUnheldEngine);
}

QQmlEngine& QmlEngineHold::engine() const
{
    return currentEngine();
}

QQmlEngine& QmlEngineHold::engineForNextHold()
{
    // Let go of only on a later turn of the event loop, by which time the hold exists.
    return currentEngine();
}

QQmlEngine& sharedQmlEngine()
{
    state().pinned = true;
    return currentEngine();
}

} // namespace tarnvik::uicore
