import QtQuick
import QtQuick.Controls
import Tarnvik.Recorder

// The live camera bubble over the slide: a 160-point circle at the place the slide's camera position
// gives it, or the whole slide full screen, with a soft shadow while floating. A drag of 10 points or
// more moves it; released in a quick fling it springs into the corner it heads for, released slowly
// it stays where it was dropped. Its menu toggles full screen and chooses the camera. It fills its
// parent, the canvas, whose size it follows to keep a loose bubble inside. The picture comes from
// `cameraFeed`, which shows the chosen camera while the camera is on; what keeps it from showing is
// written across the bubble.
//   SlideCameraOverlayView { slideshow: theSlideshow; cameraFeed: theCameraFeed; anchors.fill: parent }
Item {
    id: overlay
    objectName: "cameraOverlay"

    required property Slideshow slideshow
    required property CameraFeed cameraFeed
    readonly property CameraBubble bubble: cameraBubble

    visible: cameraBubble.isShown

    CameraBubble {
        id: cameraBubble
        slideshow: overlay.slideshow
        feed: overlay.cameraFeed
        canvasSize: Qt.size(overlay.width, overlay.height)
    }

    Rectangle {
        // The shadow: black at a third, 10 points soft, behind the floating circle only.
        id: shadow
        visible: !cameraBubble.isFullScreen
        x: bubbleView.x - 4
        y: bubbleView.y - 4
        width: bubbleView.width + 8
        height: bubbleView.height + 8
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.15)
        border.color: Qt.rgba(0, 0, 0, 0.18)
        border.width: 4
    }

    LiveCamera {
        id: bubbleView
        objectName: "cameraBubble"
        feed: overlay.cameraFeed
        fullScreen: cameraBubble.isFullScreen
        x: cameraBubble.frame.x
        y: cameraBubble.frame.y
        width: cameraBubble.frame.width
        height: cameraBubble.frame.height

        Behavior on x { enabled: overlay.springing; SpringAnimation { spring: 6; damping: 0.5 } }
        Behavior on y { enabled: overlay.springing; SpringAnimation { spring: 6; damping: 0.5 } }

        // Takes the pointer at its first movement, so that a drag starting on the bubble draws neither a
        // rubber band nor a laser stroke beneath it, but moves the bubble only from 10 points on.
        DragHandler {
            id: bubbleDrag
            target: null
            dragThreshold: 0
            // Keeps the pointer: the slide's rubber band beneath would take it at every other move.
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            property bool moving: false
            // Where the press was: a handler that takes the pointer at once does not keep it.
            property bool pressing: false
            property point pressedAt
            onCentroidChanged: {
                if (!active) {
                    if (!centroid.pressedButtons) {
                        pressing = false
                    } else if (!pressing) {
                        pressing = true
                        pressedAt = centroid.scenePosition
                    }
                    return
                }
                const translation = Qt.point(
                    centroid.scenePosition.x - pressedAt.x, centroid.scenePosition.y - pressedAt.y)
                moving = moving || Math.hypot(translation.x, translation.y) >= 10
                if (moving)
                    cameraBubble.drag(translation)
            }
            onActiveChanged: {
                if (active)
                    return
                pressing = false
                if (!moving)
                    return
                moving = false
                const end = overlay.mapFromItem(null, centroid.scenePosition)
                overlay.springing = true
                cameraBubble.endDrag(end, Qt.point(centroid.velocity.x, centroid.velocity.y))
                springEnd.restart()
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            // Takes the press, so that the slide's menu beneath does not open too.
            gesturePolicy: TapHandler.ReleaseWithinBounds
            // At the pointer: the menu is placed in the overlay's coordinates, the point is the bubble's.
            onTapped: (point) => cameraMenu.popup(overlay.mapFromItem(bubbleView, point.position))
        }
    }

    // Only the move into a corner after a drag springs; every other change shows at once.
    property bool springing: false
    Timer {
        id: springEnd
        interval: 600
        onTriggered: overlay.springing = false
    }

    Menu {
        id: cameraMenu
        MenuItem {
            text: qsTr("Toggle full-screen")
            onTriggered: cameraBubble.toggleFullScreen()
        }
        Menu {
            title: qsTr("Camera")
            Repeater {
                model: cameraBubble.cameraTitles
                delegate: MenuItem {
                    required property string modelData
                    required property int index
                    text: modelData
                    onTriggered: cameraBubble.switchCamera(index)
                }
            }
        }
    }
}
