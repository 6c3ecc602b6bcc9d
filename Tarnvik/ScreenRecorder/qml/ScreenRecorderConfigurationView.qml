import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.App

// The configuration panel before a movie recording: whole screen or a region, the camera and the
// microphone (each with its list of devices), system audio, and "Cancel" and "Record". Every control
// reads or changes the recorder or its device manager; what the last recording's failure was shows on
// top. The window moves when its background is dragged.
Item {
    id: view

    required property ScreenRecorder recorder
    required property MediaDeviceChoice camera
    required property MediaDeviceChoice microphone
    required property ScreenRecorderConfigurationWindowController panel

    property alias cameraSectionExpanded: cameraSection.expanded
    property alias microphoneSectionExpanded: microphoneSection.expanded

    implicitWidth: 260
    implicitHeight: content.implicitHeight + bar.height

    VisualEffect {
        anchors.fill: parent
        material: VisualEffect.Material.Menu
    }
    WindowMover {
        anchors.fill: parent
    }

    Shortcut {
        sequence: "Escape"
        onActivated: view.panel.close()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: view.recorder.screenRecordingAuthorized
        onActivated: view.recorder.startRecording()
    }

    Column {
        id: content
        width: parent.width
        spacing: 10

        Text {
            objectName: "failureMessage"
            visible: view.recorder.failureMessage.length > 0
            x: 16
            topPadding: 16
            width: parent.width - 32
            text: view.recorder.failureMessage
            wrapMode: Text.Wrap
            color: Colors.inkRed
            font.pixelSize: 12
        }

        Column {
            objectName: "selectionSection"
            visible: !view.recorder.isGif
            width: parent.width

            Text {
                objectName: "screenPermissionText"
                visible: !view.recorder.screenRecordingAuthorized
                x: 16
                topPadding: 16
                bottomPadding: 16
                width: parent.width - 32
                text: "Screen recording is not available. Tarnvik records the screen of an X11 session: check that you are signed in to one and that DISPLAY names its X server."
                wrapMode: Text.Wrap
                color: Colors.ink
                font.pixelSize: 12
            }
            Item {
                width: parent.width
                height: 16 + picker.height + 4

                SegmentedPicker {
                    id: picker
                    objectName: "selectionPicker"
                    x: 16
                    y: 16
                    width: parent.width - 32
                    segments: [{"text": qsTr("Fullscreen"), "name": "fullScreenSegment"},
                        {"text": qsTr("Region"), "name": "regionSegment"}]
                    currentIndex: view.recorder.selectsRegion ? 1 : 0
                    onActivated: (index) => view.recorder.selectsRegion = index === 1
                }
            }
        }

        DeviceSection {
            id: cameraSection
            objectName: "cameraSection"
            visible: !view.recorder.isGif
            namePrefix: "camera"
            choice: view.camera
            symbolName: "video.fill"
            permissionText: "Camera access not granted. Check that no other application is using it and that you may open video devices."
            emptyText: qsTr("No cameras available")
        }

        DeviceSection {
            id: microphoneSection
            objectName: "microphoneSection"
            visible: !view.recorder.isGif
            namePrefix: "microphone"
            choice: view.microphone
            symbolName: "mic.fill"
            permissionText: "Microphone access not granted. Check that the sound server is running and that you may record from its microphones."
            emptyText: qsTr("No microphones available")
            listTitle: qsTr("Microphones")
            extraRows: [
                Item {
                    width: parent.width
                    height: 17

                    Rectangle {
                        x: 16
                        y: 8
                        width: parent.width - 32
                        height: 1
                        color: Colors.border
                    }
                },
                Text {
                    leftPadding: 16
                    text: qsTr("Options")
                    color: Colors.inkMuted
                    font.pixelSize: 12
                    font.weight: Font.Medium
                },
                DeviceRow {
                    objectName: "systemAudioRow"
                    title: "Include system audio"
                    marked: view.recorder.includeSystemAudio
                    onClicked: view.recorder.includeSystemAudio = !view.recorder.includeSystemAudio
                }
            ]
        }

        // The system audio is mixed with the microphone; without one the movie has no sound at all.
        Text {
            objectName: "systemAudioNeedsMicrophone"
            visible: view.recorder.includeSystemAudio && !view.microphone.isRecorded
            x: 16
            width: parent.width - 32
            text: "System audio is recorded together with a microphone: choose one and switch it on, or the movie will have no sound."
            wrapMode: Text.Wrap
            color: Colors.inkRed
            font.pixelSize: 11
        }

        Text {
            objectName: "systemAudioProblem"
            visible: view.recorder.systemAudioProblem.length > 0
            x: 16
            width: parent.width - 32
            text: view.recorder.systemAudioProblem
            wrapMode: Text.Wrap
            color: Colors.inkRed
            font.pixelSize: 11
        }

        Rectangle {
            visible: !view.microphoneSectionExpanded
            width: parent.width
            height: 1
            color: Colors.border
        }
    }

    Row {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 40

        AbstractButton {
            objectName: "cancelButton"
            width: (parent.width - 1) / 2
            height: parent.height
            onClicked: view.panel.close()

            contentItem: Text {
                text: qsTr("Cancel")
                color: Colors.inkMuted
                font.pixelSize: 13
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        Rectangle {
            width: 1
            height: parent.height
            color: Colors.border
        }
        AbstractButton {
            objectName: "recordButton"
            width: (parent.width - 1) / 2
            height: parent.height
            enabled: view.recorder.screenRecordingAuthorized
            onClicked: view.recorder.startRecording()

            background: Rectangle {
                color: Qt.rgba(1, 1, 1, 0.15)
            }
            contentItem: Text {
                text: qsTr("Record")
                color: Colors.ink
                opacity: parent.enabled ? 1 : 0.4
                font.pixelSize: 13
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
