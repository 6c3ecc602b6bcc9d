import QtQuick
import Tarnvik.Recorder

// The slide area of the canvas window: the current slide's editable view (SlideView), which slides
// out for the next one (0.25 s, in from the trailing edge when moving forward, from the leading edge
// when moving back), the laser strokes drawn while recording, and the window's keyboard actions on
// the slide. It reports the canvas's frame in the window to the slideshow on every layout, and draws
// nothing outside itself. While a recording runs the slide is not editable: drags anywhere draw
// laser strokes, which stay a second after they end and then fade over half a second.
//
// Keys (while `keyboardActionsEnabled` and no text is being typed into an object): Delete and
// Backspace delete the selection, the copy and paste keys copy and paste objects, Left and Right go
// to the previous and next slide, Escape clears the selection.
//   SlideContainerView { slideshow: theSlideshow; cameraFeed: theCameraFeed; anchors.fill: parent }
Item {
    id: container
    objectName: "slideContainer"

    required property Slideshow slideshow
    property bool keyboardActionsEnabled: true
    // The camera bubble's live picture.
    required property CameraFeed cameraFeed
    // The editor of the slide shown now (the one keyboard actions apply to).
    readonly property SlideEditor currentEditor: stage.current ? stage.current.editor : null
    readonly property SlideContainer model: slideContainer

    // Something the user asked of a slide could not be done; the message says what and why.
    signal failed(string message)

    clip: true

    SlideContainer {
        id: slideContainer
        slideshow: container.slideshow
        onCurrentSlideIdChanged: stage.show(currentSlideId)
    }

    function reportCanvas() {
        slideContainer.reportCanvas(container.mapToItem(null, 0, 0, width, height))
    }
    onWidthChanged: reportCanvas()
    onHeightChanged: reportCanvas()
    onXChanged: reportCanvas()
    onYChanged: reportCanvas()
    Component.onCompleted: {
        reportCanvas()
        stage.show(slideContainer.currentSlideId)
    }

    Item {
        id: stage
        anchors.fill: parent

        property Item current: null

        function show(slideId) {
            if (!slideId || (current && current.slideId === slideId))
                return
            const outgoing = current
            const page = slidePage.createObject(stage, { slideId: slideId })
            current = page
            if (!outgoing)
                return
            if (!slideContainer.animatesSlideChange || width <= 0) {
                outgoing.destroy()
                return
            }
            const direction = slideContainer.movedForward ? 1 : -1
            page.x = direction * width
            transition.createObject(stage, { incoming: page, outgoing: outgoing, distance: -direction * width })
                .start()
        }
    }

    Component {
        id: slidePage

        Item {
            id: page
            required property string slideId
            readonly property alias editor: pageEditor
            width: stage.width
            height: stage.height

            SlideEditor {
                id: pageEditor
                slideshow: container.slideshow
                slideId: page.slideId
                onFailed: (message) => container.failed(message)
            }
            SlideView {
                anchors.fill: parent
                editor: pageEditor
                enabled: !slideContainer.isRecording
            }
        }
    }

    Component {
        id: transition

        ParallelAnimation {
            id: slideChange
            required property Item incoming
            required property Item outgoing
            required property real distance
            NumberAnimation {
                target: slideChange.incoming
                property: "x"
                to: 0
                duration: 250
                easing.type: Easing.InOutQuad
            }
            NumberAnimation {
                target: slideChange.outgoing
                property: "x"
                to: slideChange.distance
                duration: 250
                easing.type: Easing.InOutQuad
            }
            onFinished: {
                slideChange.outgoing.destroy()
                slideChange.destroy()
            }
        }
    }

    // Laser strokes, only while recording: finished strokes above the one being drawn.
    Item {
        id: laser
        objectName: "laserLayer"
        anchors.fill: parent
        visible: slideContainer.isRecording

        LaserPointerView {
            objectName: "currentStroke"
            anchors.fill: parent
            laserPointer: slideContainer.strokes.currentStroke
            showPoint: true
            visible: slideContainer.strokes.isDrawing
        }
        Repeater {
            model: slideContainer.strokes
            delegate: LaserPointerView {
                required property laserPointer stroke
                required property bool fading
                anchors.fill: parent
                z: 1
                laserPointer: stroke
                showPoint: false
                opacity: fading ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 500 } }
            }
        }
        DragHandler {
            target: null
            dragThreshold: 0
            enabled: slideContainer.isRecording
            onCentroidChanged: {
                if (active)
                    slideContainer.strokes.addPoint(laser.mapFromItem(null, centroid.scenePosition))
            }
            onActiveChanged: {
                if (!active)
                    slideContainer.strokes.endStroke(laser.mapFromItem(null, centroid.scenePosition))
            }
        }
    }

    // The camera bubble, above the strokes: a drag that starts on it moves it. Dimmed while objects
    // are selected.
    SlideCameraOverlayView {
        anchors.fill: parent
        slideshow: container.slideshow
        cameraFeed: container.cameraFeed
        opacity: slideContainer.hasSelection ? 0.25 : 1
    }

    SlideKeyActions {
        editor: container.currentEditor
        enabled: container.keyboardActionsEnabled
    }
}
