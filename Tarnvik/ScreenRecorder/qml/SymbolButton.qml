import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.ScreenRecorder

// A plain button showing a symbol in a 24 × 24 frame, with a help text on hover.
AbstractButton {
    id: button

    required property string symbolName
    property string help: ""

    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true
    opacity: enabled ? 1 : 0.35

    contentItem: Symbol {
        name: button.symbolName
        color: Colors.ink
        anchors.centerIn: parent
        width: 16
        height: 16
    }

    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help
    ToolTip.delay: 600
}
