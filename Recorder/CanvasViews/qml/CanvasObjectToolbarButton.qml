import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Tarnvik.UICore
import Tarnvik.Recorder

// One control of the per-object toolbar: a symbol of the UI kit (or a short text) in the toolbar's
// foreground colour, centred in 28 × 28 points over the control background, rounded by `radius`. A
// control inside a joined group leaves the background to the group (`drawsBackground: false`). The
// help text is the tooltip.
AbstractButton {
    id: button

    required property CanvasObjectToolbar toolbar
    property string symbol
    property string help
    property real radius: 4
    property bool drawsBackground: true

    // A text wider than the square (our system font's "Fill") widens its control rather than being cut.
    implicitWidth: Math.max(28, display === AbstractButton.TextOnly ? contentItem.implicitWidth + 8 : 0)
    implicitHeight: 28
    focusPolicy: Qt.NoFocus
    // The help texts show on hover whatever the desktop theme says of hover effects.
    hoverEnabled: true
    display: symbol !== "" ? AbstractButton.IconOnly : AbstractButton.TextOnly
    icon.source: symbol !== "" ? Images.symbol(symbol) : ""
    icon.width: 17
    icon.height: 17
    icon.color: toolbar.foregroundColor
    font.pixelSize: 17

    ToolTip.text: help
    ToolTip.visible: hovered && help !== ""
    ToolTip.delay: 600
    Accessible.name: help

    contentItem: IconLabel {
        display: button.display
        icon: button.icon
        text: button.text
        font: button.font
        color: button.toolbar.foregroundColor
        opacity: button.pressed ? 0.6 : 1
    }

    background: VisualEffect {
        property real radius: button.radius
        visible: button.drawsBackground
        effect: button.toolbar.controlBackground
    }
}
