import QtQuick
import Tarnvik.Recorder

// The objects of one slide as they lie on a canvas of `canvasSize`, not editable, without background
// and without the camera bubble: each object centred in the preview and moved by its translation,
// rotated (unless full screen) and, for a floating image, scaled. Later objects lie on top. The caller
// frames and scales it and lays the background behind it.
Item {
    id: preview
    required property Slideshow slideshow
    required property string slideId
    required property size canvasSize

    width: canvasSize.width
    height: canvasSize.height

    SlideEditor {
        id: slideEditor
        slideshow: preview.slideshow
        slideId: preview.slideId
    }

    Repeater {
        model: slideEditor.objects
        delegate: CanvasObjectContentView {
            required property var model
            editor: slideEditor
            object: model
            isSelected: false
            foregroundIsDark: slideEditor.foregroundIsDark
            canvasSize: preview.canvasSize
            interactive: false
            width: implicitWidth
            height: implicitHeight
            x: (preview.width - width) / 2 + (model.isFullScreen ? 0 : model.translation.x)
            y: (preview.height - height) / 2 + (model.isFullScreen ? 0 : model.translation.y)
            rotation: model.isFullScreen ? 0 : model.rotationDegrees
            scale: model.kind === "image" && !model.isFullScreen ? model.objectScale : 1
        }
    }
}
