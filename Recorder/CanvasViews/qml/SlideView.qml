import QtQuick
import QtQuick.Controls
import Tarnvik.Recorder

// The editable canvas of one slide: its background, its objects back to front, and the selection.
// A click on empty background clears the selection; a double click there adds a text object; a
// drag there draws a rubber band that selects, live, the objects it touches; the frame around a
// multiple selection moves every selected object along. Objects and the background carry context
// menus (bring to front, send to back, copy, delete; paste). Image files dropped on the slide become
// image objects centred where they were dropped; a file that holds no picture is refused through
// the editor's failed(). The view's own coordinates are the canvas's.
//   SlideView { editor: SlideEditor { slideshow: s; slideId: id }; width: …; height: … }
Item {
    id: slideView
    objectName: "slideView"

    required property SlideEditor editor

    clip: true

    SlideBackgroundView {
        objectName: "slideBackground"
        anchors.fill: parent
        colors: slideView.editor.backgroundColors
    }

    TapHandler {
        id: backgroundTap
        onTapped: slideView.editor.tapBackground()
        onDoubleTapped: slideView.editor.doubleTapBackground()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => backgroundMenu.popup(point.position)
    }
    DragHandler {
        id: rubberBand
        target: null
        dragThreshold: 0
        onCentroidChanged: {
            if (!active)
                return
            const start = slideView.mapFromItem(null, centroid.scenePressPosition)
            const now = slideView.mapFromItem(null, centroid.scenePosition)
            slideView.editor.dragRubberBand(start, Qt.point(now.x - start.x, now.y - start.y))
        }
        onActiveChanged: if (!active) slideView.editor.endRubberBand()
    }

    // A tap that the selection frame took goes to the topmost object under it, or to the background.
    function tapAt(scenePosition, modifiers) {
        for (let index = objects.count - 1; index >= 0; --index) {
            const objectView = objects.itemAt(index)
            if (objectView && objectView.contains(objectView.mapFromItem(null, scenePosition))) {
                const extend = (modifiers & (Qt.ShiftModifier | Qt.ControlModifier)) !== 0
                editor.tapObject(objectView.objectId, extend)
                return
            }
        }
        editor.tapBackground()
    }

    Repeater {
        id: objects
        objectName: "slideObjects"
        model: slideView.editor.objects
        delegate: CanvasObjectView {
            id: objectView
            required property var model
            editor: slideView.editor
            object: model
            canvas: slideView

            TapHandler {
                acceptedButtons: Qt.RightButton
                // Takes the press, so that the background's menu does not open too.
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: (point) => objectMenu.popup(point.position)
            }
            Menu {
                id: objectMenu
                MenuItem {
                    text: qsTr("Bring to front")
                    onTriggered: slideView.editor.bringToFront(objectView.objectId)
                }
                MenuItem {
                    text: qsTr("Send to back")
                    onTriggered: slideView.editor.sendToBack(objectView.objectId)
                }
                MenuItem {
                    text: qsTr("Copy")
                    onTriggered: slideView.editor.copyObject(objectView.objectId)
                }
                MenuSeparator { }
                MenuItem {
                    text: qsTr("Delete")
                    onTriggered: slideView.editor.deleteObject(objectView.objectId)
                }
            }
        }
    }

    SelectionRectangle {
        objectName: "rubberBand"
        visible: slideView.editor.hasRubberBand
        rect: slideView.editor.rubberBand
        foregroundColor: slideView.editor.foregroundColor
    }

    SelectionRectangle {
        id: selectionFrame
        objectName: "selectionFrame"
        visible: slideView.editor.hasSelectionBounds
        rect: slideView.editor.selectionBounds
        foregroundColor: slideView.editor.foregroundColor

        // The frame lies over the selected objects: a drag of 10 points or more moves them all, and a
        // tap goes on to the object under it.
        TapHandler {
            id: frameTap
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: (point) => slideView.tapAt(point.scenePosition, frameTap.point.modifiers)
        }
        DragHandler {
            target: null
            dragThreshold: 10
            onCentroidChanged: {
                if (!active)
                    return
                const start = slideView.mapFromItem(null, centroid.scenePressPosition)
                const now = slideView.mapFromItem(null, centroid.scenePosition)
                slideView.editor.dragSelection(Qt.point(now.x - start.x, now.y - start.y))
            }
            onActiveChanged: if (!active) slideView.editor.endSelectionDrag()
        }
    }

    DropArea {
        objectName: "slideDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: (drop) => {
            slideView.editor.dropFiles(drop.urls, Qt.point(drop.x, drop.y))
            drop.acceptProposedAction()
        }
    }

    Menu {
        id: backgroundMenu
        MenuItem {
            text: qsTr("Paste")
            onTriggered: slideView.editor.paste()
        }
    }
}
