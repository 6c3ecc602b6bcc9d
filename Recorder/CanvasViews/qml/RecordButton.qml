import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Tarnvik.UICore
import Tarnvik.Recorder

// A round 64-point record and stop button for a presentation, for any view that has its slideshow: a
// red disc with a white ring while the slides are edited, a white stop square on the red disc from the
// countdown until the recording ends. A press starts the countdown, or goes back to editing.
AbstractButton {
    id: button
    objectName: "roundRecordButton"
    required property Slideshow slideshow
    readonly property bool isEditing: slideshow.isEditing

    // The square's spring: a response of 0.25 s, damped to half of critical. SpringAnimation moves in
    // steps of 16 ms, so its constants are per step: stiffness (2π / response)² and damping
    // 4π × fraction / response, both per second, times the step.
    readonly property real springResponse: 0.25
    readonly property real springDampingFraction: 0.5
    readonly property real springStep: 0.016

    implicitWidth: 64
    implicitHeight: 64
    // Clicked, it leaves the keyboard where it was: the Space of what is typed next must not stop the
    // countdown or the recording.
    focusPolicy: Qt.TabFocus
    onClicked: slideshow.sendToggleRecording()

    background: Rectangle {
        radius: width / 2
        color: Colors.canvasControlRed
    }

    contentItem: Item {
        Rectangle {
            objectName: "recordRing"
            anchors.fill: parent
            anchors.margins: 4
            radius: width / 2
            color: "transparent"
            border.color: "white"
            border.width: 2
            opacity: button.isEditing ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 100; easing.type: Easing.Linear } }
        }

        FontMetrics {
            id: surroundingFont
            font: button.font
        }

        IconImage {
            objectName: "stopSymbol"
            anchors.centerIn: parent
            source: Images.symbol("square.fill")
            sourceSize: Qt.size(surroundingFont.height, surroundingFont.height)
            color: "white"
            opacity: button.isEditing ? 0 : 1
            scale: button.isEditing ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 100; easing.type: Easing.Linear } }
            Behavior on scale {
                SpringAnimation {
                    spring: Math.pow(2 * Math.PI / button.springResponse, 2) * button.springStep
                    damping: 4 * Math.PI * button.springDampingFraction / button.springResponse * button.springStep
                    epsilon: 0.005
                }
            }
        }
    }
}
