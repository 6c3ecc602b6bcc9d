#pragma once

class QQmlEngine;

namespace tarnvik::uicore {

// The one QML engine every window of the program shares, with the program's QML modules
// (Tarnvik.UICore and those above it) importable. Qt Quick and the engine cost a program sitting in
// the tray most of its memory, so the engine exists only while a window holds it: made with the first
// hold, and let go, with the memory it used, two seconds after the last hold has gone. Main thread only.
class QmlEngineHold {
public:
    QmlEngineHold();
    ~QmlEngineHold();
    QmlEngineHold(const QmlEngineHold&) = delete;
    QmlEngineHold& operator=(const QmlEngineHold&) = delete;

    QQmlEngine& engine() const;

    // The engine the next hold keeps, made if there is none: for a view that holds the engine as a
    // member of its own, whose base class is made (and given the engine) before its members.
    static QQmlEngine& engineForNextHold();
};

// The shared engine, made if there is none, for code that keeps what it makes with it and so never
// lets it go (a test): once asked for this way, the engine stays for the rest of the run.
QQmlEngine& sharedQmlEngine();

} // namespace tarnvik::uicore
