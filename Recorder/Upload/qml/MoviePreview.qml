import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import QtQuick.Window
import QtMultimedia
import Tarnvik.Recorder
import Tarnvik.UICore

// The movie preview of the upload views: the file in a video output with rounded corners, and a button
// that plays and pauses it. A new player is made each time the view is shown; it never plays by
// itself, and it pauses when the view is no longer shown.
Item {
    id: preview

    required property url source
    // The colour around the preview, which its rounded corners show.
    property color surroundingColor: Colors.bgSurface
    readonly property alias player: previewPlayer
    readonly property bool shown: Window.window !== null && Window.visibility !== Window.Hidden

    onShownChanged: shown ? previewPlayer.load(source) : previewPlayer.pause()
    Component.onCompleted: {
        if (shown)
            previewPlayer.load(source)
    }

    PreviewPlayer {
        id: previewPlayer
        videoOutput: output
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }

    // The corners: the preview's rectangle less its rounded rectangle, in the surrounding colour.
    Shape {
        anchors.fill: parent
        ShapePath {
            fillColor: preview.surroundingColor
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            PathSvg {
                readonly property real w: preview.width
                readonly property real h: preview.height
                readonly property real r: 8
                path: `M 0 0 H ${w} V ${h} H 0 Z `
                    + `M ${r} 0 H ${w - r} A ${r} ${r} 0 0 1 ${w} ${r} V ${h - r} A ${r} ${r} 0 0 1 ${w - r} ${h} `
                    + `H ${r} A ${r} ${r} 0 0 1 0 ${h - r} V ${r} A ${r} ${r} 0 0 1 ${r} 0 Z`
            }
        }
    }

    RoundButton {
        objectName: "playButton"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 12
        text: previewPlayer.isPlaying ? "\u275A\u275A" : "\u25B6"
        Accessible.name: previewPlayer.isPlaying ? qsTr("Pause") : qsTr("Play")
        onClicked: previewPlayer.togglePlayback()
    }
}
