import QtQuick
import Qt5Compat.GraphicalEffects
import Tarnvik.Recorder

// An image object's picture, read by the slideshow from its draft folder: laid out at 60 % of the
// canvas along its longer side when floating (the object view scales it), filling the canvas when
// full screen (cropped, not clipped here), with a soft shadow. Until the picture has been read the
// view is empty and takes no space.
Item {
    id: view

    required property SlideEditor editor
    required property string assetPath
    required property bool isFullScreen
    required property size maxSize

    readonly property size frameSize: picture.status === Image.Ready
        ? editor.imageFrameSize(picture.sourceSize, maxSize, isFullScreen) : Qt.size(0, 0)

    implicitWidth: frameSize.width
    implicitHeight: frameSize.height

    Image {
        id: picture
        objectName: "objectImage"
        anchors.fill: parent
        // The provider answers from the slideshow, which lives on this thread.
        asynchronous: false
        cache: false
        source: view.editor.imageSource(view.assetPath, view.editor.imageGeneration)
        fillMode: view.isFullScreen ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        smooth: true
        mipmap: true
        // The software renderer draws no shader effects: there the picture goes without its shadow.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && status === Image.Ready
        layer.effect: DropShadow {
            radius: 4
            samples: 9
            color: Qt.rgba(0, 0, 0, 0.33)
            transparentBorder: true
        }
    }
}
