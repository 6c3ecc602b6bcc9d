import QtQuick
import Tarnvik.UICore

QtObject {
    property color ink: Colors.ink
    property url background: Images.loginBackground
    property url microphone: Images.symbol("mic.fill")
    property url nothing: Images.symbol("no.such.symbol")
    property bool dark: Appearance.isDark
    property KeyboardWatcher watcher: KeyboardWatcher {}
}
