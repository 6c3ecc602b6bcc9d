import QtQuick
import Tarnvik.Recorder

// A camera bubble's picture, for the canvas's bubble and the screen recorder's alike: the feed's
// newest frame mirrored in a disc that fills the item (square corners when `fullScreen`), black
// without a frame, and across it, in words, what keeps the camera from showing.
//   LiveCamera { feed: theFeed; fullScreen: bubble.isFullScreen; anchors.fill: parent }
Item {
    id: liveCamera

    required property CameraFeed feed
    property bool fullScreen: false

    LiveCameraView {
        objectName: "cameraPicture"
        anchors.fill: parent
        frame: liveCamera.feed.frame
        fullScreen: liveCamera.fullScreen
    }
    Text {
        objectName: "cameraProblem"
        anchors.centerIn: parent
        // Inside the disc: its widest part is the middle.
        width: Math.min(parent.width, parent.height) * 0.7
        visible: text.length > 0
        text: liveCamera.feed.problem
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 6
        elide: Text.ElideRight
        color: "white"
        font.pixelSize: 11
    }
}
