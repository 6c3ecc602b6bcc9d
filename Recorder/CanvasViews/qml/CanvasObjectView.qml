import QtQuick
import QtQuick.Shapes
import Tarnvik.Recorder

// One object on the editable slide: drawn by CanvasObjectContentView, centred on the canvas centre
// moved by the object's translation, turned by its rotation, and scaled by its scale when it is a
// floating image (text and emoji take their scale through the font size). Full-screen objects are
// drawn centred, unturned and unscaled. A dashed outline shows the selection while editing. It
// reports where it is drawn to the editor (for the rubber band and the selection frame).
//
// Gestures: a drag moves the object (a pointer's movement, no threshold); a tap selects it (with
// shift or control: adds it to the selection or takes it out), deselects a selected image or
// full-screen object, and opens the palette of a selected emoji; a pinch scales and turns it from
// where it was. Drags and taps are off while `isDragEnabled` is false; the pinch stays on.
Item {
    id: objectView

    required property SlideEditor editor
    required property var object // a row of SlideObjectsModel
    required property Item canvas // the slide view: canvas coordinates
    property bool isDragEnabled: true

    readonly property string objectId: object.objectId
    readonly property bool isSelected: object.isSelected
    readonly property bool isFloating: !object.isFullScreen

    objectName: "canvasObject:" + objectId
    width: content.implicitWidth
    height: content.implicitHeight
    x: canvas.width / 2 + (isFloating ? object.translation.x : 0) - width / 2
    y: canvas.height / 2 + (isFloating ? object.translation.y : 0) - height / 2
    rotation: isFloating ? object.rotationDegrees : 0
    scale: isFloating && object.kind === "image" ? object.objectScale : 1
    opacity: object.displayOpacity
    Behavior on opacity { NumberAnimation { duration: 100 } }

    function reportFrame() {
        editor.reportFrame(objectId, mapToItem(canvas, Qt.rect(0, 0, width, height)))
    }
    onXChanged: reportFrame()
    onYChanged: reportFrame()
    onWidthChanged: reportFrame()
    onHeightChanged: reportFrame()
    onRotationChanged: reportFrame()
    onScaleChanged: reportFrame()
    Component.onCompleted: reportFrame()

    // How far the pointer has gone since the gesture began, in canvas points, whatever the object's
    // own rotation and scale.
    function canvasTranslation(point) {
        const now = canvas.mapFromItem(null, point.scenePosition)
        const start = canvas.mapFromItem(null, point.scenePressPosition)
        return Qt.point(now.x - start.x, now.y - start.y)
    }

    CanvasObjectContentView {
        id: content
        anchors.fill: parent
        editor: objectView.editor
        object: objectView.object
        isSelected: objectView.isSelected
        foregroundIsDark: objectView.editor.foregroundIsDark
        canvasSize: Qt.size(objectView.canvas.width, objectView.canvas.height)
    }

    // The selection outline: 8 points outside a floating object, 4 points inside a full-screen one.
    Shape {
        id: outline
        readonly property real inset: objectView.isFloating ? -7 : 5
        visible: objectView.isSelected && objectView.editor.isEditing
        x: inset
        y: inset
        width: objectView.width - 2 * inset
        height: objectView.height - 2 * inset
        ShapePath {
            strokeColor: objectView.editor.foregroundColor
            strokeWidth: 2
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 3] // in line widths: 6 points on, 6 off
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            fillColor: "transparent"
            startX: 0
            startY: 0
            PathLine { x: outline.width; y: 0 }
            PathLine { x: outline.width; y: outline.height }
            PathLine { x: 0; y: outline.height }
            PathLine { x: 0; y: 0 }
        }
    }

    TapHandler {
        id: tap
        enabled: objectView.isDragEnabled
        // Takes the press, so the slide behind hears no tap of its own.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: {
            const extend = (tap.point.modifiers & (Qt.ShiftModifier | Qt.ControlModifier)) !== 0
            const wasSelected = objectView.isSelected
            objectView.editor.tapObject(objectView.objectId, extend)
            if (wasSelected && !extend && objectView.object.kind === "emoji")
                content.openEmojiPalette()
        }
    }
    DragHandler {
        id: drag
        enabled: objectView.isDragEnabled
        target: null
        dragThreshold: 0
        onCentroidChanged: {
            if (active)
                objectView.editor.dragObject(objectView.objectId, objectView.canvasTranslation(centroid))
        }
        onActiveChanged: if (!active) objectView.editor.endObjectDrag(objectView.objectId)
    }
    PinchHandler {
        id: pinch
        target: null
        minimumScale: 0
        maximumScale: 1000
        minimumRotation: -100000
        maximumRotation: 100000
        onActiveChanged: {
            if (active)
                objectView.editor.beginPinch(objectView.objectId)
            else
                objectView.editor.endPinch(objectView.objectId)
        }
        onActiveScaleChanged: {
            if (active)
                objectView.editor.pinchObject(objectView.objectId, activeScale, rotation)
        }
        onRotationChanged: {
            if (active)
                objectView.editor.pinchObject(objectView.objectId, activeScale, rotation)
        }
    }
}
