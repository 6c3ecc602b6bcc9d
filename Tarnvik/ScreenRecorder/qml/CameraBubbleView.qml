import QtQuick
import Tarnvik.ScreenRecorder

// The camera bubble: the camera's picture, mirrored, in a disc that fills the window. Dragging moves
// the window (and tells the controller it is being dragged); the grip at the bottom right resizes it,
// keeping it square. What keeps the camera from showing is written across the disc.
Item {
    id: view

    required property var camera // the CameraWindowController

    CameraFrameView {
        objectName: "cameraFrame"
        anchors.fill: parent
        frame: view.camera.frame
        frameVisible: view.camera.frameVisible
    }
    Text {
        objectName: "cameraProblem"
        anchors.centerIn: parent
        width: parent.width * 0.7
        visible: view.camera.problem.length > 0
        text: view.camera.problem
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 11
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
