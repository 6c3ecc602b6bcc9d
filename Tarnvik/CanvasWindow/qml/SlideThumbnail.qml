import QtQuick
import Tarnvik.Recorder

// A slide at thumbnail size: its background filling the thumbnail and its objects scaled so that the
// canvas's height fits; a canvas wider than the thumbnail loses its left and right edges. Until the
// canvas has a size the thumbnail shows the background only. Its corners are rounded by `cornerRadius`
// over `cornerColor`, the colour it lies on.
Item {
    id: thumbnail
    required property Slideshow slideshow
    required property string slideId
    required property size canvasSize
    // The factor from canvas to thumbnail; 0 while the canvas has no size.
    required property real previewScale
    required property real cornerRadius
    required property color cornerColor

    clip: true

    SlideEditor {
        id: background
        slideshow: thumbnail.slideshow
        slideId: thumbnail.slideId
    }
    SlideBackgroundView {
        anchors.fill: parent
        colors: background.backgroundColors
    }
    SlidePreviewView {
        anchors.centerIn: parent
        visible: thumbnail.previewScale > 0
        slideshow: thumbnail.slideshow
        slideId: thumbnail.slideId
        canvasSize: thumbnail.canvasSize
        scale: thumbnail.previewScale
    }
    RoundedCorners {
        anchors.fill: parent
        radius: thumbnail.cornerRadius
        color: thumbnail.cornerColor
    }
}
