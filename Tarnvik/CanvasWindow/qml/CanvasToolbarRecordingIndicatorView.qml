import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.App

// The record control: a red button (a white ring while editing, a white stop square from the countdown
// on) that starts and stops the recording, and the time recorded, which the model counts once a second,
// "00:00" until the recording runs.
Rectangle {
    id: control
    objectName: "recordControl"
    required property CanvasWindowModel model

    readonly property bool isEditing: model.isEditing

    implicitWidth: row.implicitWidth + 2 + 12
    implicitHeight: row.implicitHeight + 4
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.1)

    Row {
        id: row
        x: 2
        y: 2
        spacing: 6

        AbstractButton {
            id: button
            objectName: "recordButton"
            width: 28
            height: 28
            onClicked: control.model.toggleRecording()
            // Clicked, it leaves the keyboard where it was: the Space of what is typed next must not
            // stop the countdown or the recording.
            focusPolicy: Qt.TabFocus
            background: Rectangle {
                radius: width / 2
                color: Colors.canvasControlRed
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: width / 2
                    color: "transparent"
                    border.color: "white"
                    border.width: 2
                    opacity: control.isEditing ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 100 } }
                }
                Rectangle {
                    // The stop mark.
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 2
                    color: "white"
                    opacity: control.isEditing ? 0 : 1
                    scale: control.isEditing ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: 100 } }
                    Behavior on scale { SpringAnimation { spring: 5; damping: 0.5 } }
                }
            }
        }

        Text {
            id: time
            objectName: "timeText"
            anchors.verticalCenter: parent.verticalCenter
            text: control.model.elapsedText
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Colors.ink
            opacity: control.model.isRecording ? 1.0 : 0.35
        }
    }
}
