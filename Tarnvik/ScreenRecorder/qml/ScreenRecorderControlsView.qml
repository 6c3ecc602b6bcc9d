import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.App

// The recording controls: the elapsed time with a pulsing dot and the stop button, the choice of mouse
// or laser pointer (region recordings), the cancel button, and, for a GIF not started yet, "Record" and
// "Cancel". What the last recording's failure was shows above them. The window moves when its
// background is dragged; without a compositor it has a solid background, as its gaps would show black.
Item {
    id: view

    required property ScreenRecorder recorder
    property bool compositing: true

    // Once the recording has started, the dot pulses for as long as the view lives.
    property bool pulsing: false

    implicitWidth: Math.max(strip.implicitWidth, failure.visible ? 260 : 0)
    implicitHeight: (failure.visible ? failure.height + 8 : 0) + strip.implicitHeight

    Connections {
        target: view.recorder
        function onStateChanged() {
            if (view.recorder.isRecording)
                view.pulsing = true
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: !view.compositing
        color: Colors.bgSurface
    }
    WindowMover {
        anchors.fill: parent
    }

    Rectangle {
        id: failure
        visible: view.recorder.failureMessage.length > 0
        width: view.width
        height: failureText.implicitHeight + 16
        radius: 9
        color: Colors.bgSurface

        Text {
            id: failureText
            objectName: "failureMessage"
            x: 10
            y: 8
            width: parent.width - 20
            text: view.recorder.failureMessage
            wrapMode: Text.Wrap
            color: Colors.inkRed
            font.pixelSize: 12
        }
    }

    Row {
        id: strip
        y: failure.visible ? failure.height + 8 : 0
        height: 44
        spacing: 8

        ControlGroup {
            objectName: "recordingGroup"

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: pill.implicitWidth + 20
                height: 24
                radius: 4
                color: Qt.rgba(Colors.bgSurface.r, Colors.bgSurface.g, Colors.bgSurface.b, 0.5)

                Row {
                    id: pill
                    anchors.centerIn: parent
                    spacing: 5

                    Rectangle {
                        id: indicator
                        objectName: "recordingIndicator"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: "red"

                        SequentialAnimation on opacity {
                            running: view.pulsing
                            loops: Animation.Infinite
                            NumberAnimation { from: 1; to: 0.5; duration: 1000; easing.type: Easing.InOutQuad }
                            NumberAnimation { from: 0.5; to: 1; duration: 1000; easing.type: Easing.InOutQuad }
                        }
                    }
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: view.recorder.isFinishingRecording ? 18 : timeText.implicitWidth
                        height: 18

                        Text {
                            id: timeText
                            objectName: "timeText"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !view.recorder.isFinishingRecording
                            text: view.recorder.elapsedText
                            color: Colors.ink
                            font.pixelSize: 13
                            font.weight: Font.Medium
                        }
                        BusyIndicator {
                            objectName: "spinner"
                            anchors.centerIn: parent
                            visible: view.recorder.isFinishingRecording
                            running: visible
                            width: 36
                            height: 36
                            scale: 0.5
                        }
                    }
                }
            }
            SymbolButton {
                objectName: "stopButton"
                anchors.verticalCenter: parent.verticalCenter
                symbolName: "stop.fill"
                help: qsTr("Stop recording")
                enabled: view.recorder.isRecording
                onClicked: view.recorder.stopRecording()
            }
        }

        ControlGroup {
            objectName: "annotationGroup"
            visible: view.recorder.selectsRegion

            SegmentedPicker {
                objectName: "annotationPicker"
                anchors.verticalCenter: parent.verticalCenter
                segments: [{"symbol": "cursorarrow", "name": "mousePointerSegment"},
                    {"symbol": "scribble.variable", "name": "laserPointerSegment"}]
                currentIndex: view.recorder.annotationToolsEnabled ? 1 : 0
                onActivated: (index) => view.recorder.annotationToolsEnabled = index === 1
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Show mouse or laser pointer")
                ToolTip.delay: 600
                property bool hovered: hover.hovered

                HoverHandler {
                    id: hover
                }
            }
        }

        ControlGroup {
            objectName: "cancelGroup"

            SymbolButton {
                objectName: "trashButton"
                anchors.verticalCenter: parent.verticalCenter
                symbolName: "trash"
                help: qsTr("Cancel recording")
                enabled: view.recorder.isRecording
                onClicked: view.recorder.cancelRecording()
            }
        }

        ControlGroup {
            objectName: "startGroup"
            visible: view.recorder.isIdle && view.recorder.isGif

            AbstractButton {
                objectName: "gifRecordButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: recordText.implicitWidth
                implicitHeight: 24
                hoverEnabled: true
                onClicked: view.recorder.startRecording()
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Start recording")
                ToolTip.delay: 600

                contentItem: Text {
                    id: recordText
                    text: qsTr("Record")
                    color: Colors.ink
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 24
                color: Colors.border
            }
            AbstractButton {
                objectName: "gifCancelButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: cancelText.implicitWidth
                implicitHeight: 24
                onClicked: view.recorder.cancelRecording()

                contentItem: Text {
                    id: cancelText
                    text: qsTr("Cancel")
                    color: Colors.inkMuted
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
