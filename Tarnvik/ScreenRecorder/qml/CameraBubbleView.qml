import QtQuick
import Tarnvik.Recorder
import Tarnvik.ScreenRecorder

// The camera bubble: the camera's picture, mirrored, in a disc that fills the window, with what keeps
// the camera from showing written across it. Dragging moves the window (and tells the controller it is
// being dragged); the grip at the bottom right resizes it, keeping it square.
Item {
    id: view

    required property var camera // the CameraWindowController

    LiveCamera {
        anchors.fill: parent
        feed: view.camera.feed
    }
    WindowMover {
        anchors.fill: parent
        systemMove: false
        onMovingChanged: view.camera.setDragging(moving)
    }
    MouseArea {
        id: grip
        objectName: "resizeGrip"

        property point pressPoint
        property real startSize

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: parent.width * 0.2
        height: width
        cursorShape: Qt.SizeFDiagCursor
        onPressed: (mouse) => {
            grip.pressPoint = grip.mapToGlobal(mouse.x, mouse.y)
            grip.startSize = grip.Window.window.width
        }
        onPositionChanged: (mouse) => {
            const point = grip.mapToGlobal(mouse.x, mouse.y)
            const grown = Math.max(point.x - grip.pressPoint.x, point.y - grip.pressPoint.y)
            view.camera.resize(grip.startSize + grown)
        }
    }
}
