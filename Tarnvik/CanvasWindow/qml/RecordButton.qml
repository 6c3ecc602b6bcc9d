import QtQuick
import QtQuick.Controls
import Tarnvik.UICore

// A round 64-point record button for a presentation: a red disc with a white ring while editing, a
// white stop square from the countdown on; a press starts the countdown or returns to editing.
AbstractButton {
    id: button
    objectName: "roundRecordButton"
    // The canvas window's model: its editing state and its toggleRecording().
    required property var model
    readonly property bool isEditing: model.isEditing

    width: 64
    height: 64
    onClicked: model.toggleRecording()

    background: Rectangle {
        radius: width / 2
        color: Colors.canvasControlRed
        Rectangle {
            anchors.fill: parent
            anchors.margins: 4
            radius: width / 2
            color: "transparent"
            border.color: "white"
            border.width: 2
            opacity: button.isEditing ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 100 } }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 20
            height: 20
            radius: 3
            color: "white"
            opacity: button.isEditing ? 0 : 1
            scale: button.isEditing ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 100 } }
            Behavior on scale { SpringAnimation { spring: 5; damping: 0.5 } }
        }
    }
}
