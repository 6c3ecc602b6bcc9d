import QtQuick
import Tarnvik.UICore

// Two halves: the named colour on the left, a visual effect of the given appearance on the right.
Item {
    property int appearance: VisualEffect.Appearance.Light
    Rectangle {
        width: parent.width / 2
        height: parent.height
        color: Colors.canvasControlRed
    }
    VisualEffect {
        x: parent.width / 2
        width: parent.width / 2
        height: parent.height
        appearance: parent.appearance
        material: VisualEffect.Material.HudWindow
    }
}
