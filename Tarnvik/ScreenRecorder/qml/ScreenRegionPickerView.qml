import QtQuick
import Tarnvik.Recorder
import Tarnvik.App

// The region picker over a whole screen: the screen dimmed outside the region, and the region itself
// clear. While the region can be chosen it has an outline, corner handles and its size; while a
// recording runs with the laser pointer on, the user draws strokes that fade a second after they end.
// Where no compositor blends windows, the dimming is opaque and the window's shape leaves the region
// out (the window sets it), so the region shows the real screen.
Item {
    id: view

    required property ScreenRecorder recorder
    required property LaserStrokes strokes
    property bool compositing: true

    readonly property rect region: view.recorder.regionRect
    readonly property bool isAnnotating: view.recorder.isRecording && view.recorder.annotationToolsEnabled
    readonly property color dim: view.compositing ? Qt.rgba(0, 0, 0, 0.5) : "#3c3c40"

    Rectangle {
        objectName: "dimAbove"
        width: view.width
        height: Math.max(0, view.region.y)
        color: view.dim
    }
    Rectangle {
        objectName: "dimBelow"
        y: view.region.y + view.region.height
        width: view.width
        height: Math.max(0, view.height - y)
        color: view.dim
    }
    Rectangle {
        objectName: "dimLeft"
        y: view.region.y
        width: Math.max(0, view.region.x)
        height: view.region.height
        color: view.dim
    }
    Rectangle {
        objectName: "dimRight"
        x: view.region.x + view.region.width
        y: view.region.y
        width: Math.max(0, view.width - x)
        height: view.region.height
        color: view.dim
    }

    Item {
        objectName: "outline"
        visible: !view.recorder.isRecording
        x: view.region.x
        y: view.region.y
        width: view.region.width
        height: view.region.height

        Rectangle {
            // Inside the region where it is drawn over the screen; around it where the region is a hole.
            anchors.fill: parent
            anchors.margins: view.compositing ? 0 : -1
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, view.compositing ? 0.25 : 0.6)
            border.width: 1
        }
        Repeater {
            model: [Qt.point(0, 0), Qt.point(1, 0), Qt.point(0, 1), Qt.point(1, 1)]

            delegate: Rectangle {
                required property point modelData

                objectName: "handle"
                x: modelData.x * view.region.width - 4
                y: modelData.y * view.region.height - 4
                width: 8
                height: 8
                radius: 4
                color: "white"
            }
        }
        Rectangle {
            objectName: "sizeLabel"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 4
            anchors.bottomMargin: 4
            width: sizeText.implicitWidth + 8
            height: sizeText.implicitHeight + 8
            radius: 4
            color: Qt.rgba(0, 0, 0, 0.75)

            Text {
                id: sizeText
                objectName: "sizeText"
                anchors.centerIn: parent
                text: Number(view.region.width).toLocaleString(Qt.locale(), "f", 0) + " x "
                    + Number(view.region.height).toLocaleString(Qt.locale(), "f", 0)
                color: "white"
                font.pixelSize: 11
                font.weight: Font.Medium
            }
        }
    }

    Item {
        objectName: "strokes"
        anchors.fill: parent
        visible: view.isAnnotating

        Repeater {
            model: view.strokes

            delegate: LaserPointerView {
                required property laserPointer stroke
                required property bool fading

                width: view.width
                height: view.height
                z: 1
                laserPointer: stroke
                showPoint: false
                opacity: fading ? 0 : 1

                Behavior on opacity {
                    NumberAnimation { duration: 500; easing.type: Easing.Linear }
                }
            }
        }
        LaserPointerView {
            objectName: "currentStroke"
            anchors.fill: parent
            z: 2
            visible: view.strokes.isDrawing
            laserPointer: view.strokes.currentStroke
            showPoint: true
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: view.isAnnotating
        onPressed: (mouse) => view.strokes.addPoint(Qt.point(mouse.x, mouse.y))
        onPositionChanged: (mouse) => view.strokes.addPoint(Qt.point(mouse.x, mouse.y))
        onReleased: (mouse) => view.strokes.endStroke(Qt.point(mouse.x, mouse.y))
    }
}
