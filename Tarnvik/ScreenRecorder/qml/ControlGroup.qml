import QtQuick
import Tarnvik.UICore

// One group of the recording controls: its items in a row, 10 points in from the sides, 44 high, on
// the panel material with rounded corners.
Item {
    id: group

    default property alias items: row.data

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 44

    VisualEffect {
        anchors.fill: parent
        material: VisualEffect.Material.UnderWindowBackground
        property real radius: 9
    }
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 10
    }
}
