import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.Recorder
import Tarnvik.App

// The column of slide thumbnails: the current slide outlined, a click goes to a slide, a drag over
// other thumbnails moves the slide there at once, the context menu duplicates or deletes a slide
// (deleting is off while only one is left), and while editing an add tile under the last slide adds one.
ListView {
    id: list
    objectName: "slideSidebar"
    required property SlideshowSidebar sidebar
    required property Slideshow slideshow

    readonly property size tileSize: Qt.size(150, 95)
    readonly property real cornerRadius: 8
    // The colour the sidebar lies on, which the rounded corners of its tiles show.
    property color backdropColor: Colors.bgSurface

    clip: true
    spacing: 8
    topMargin: 8
    bottomMargin: 8
    leftMargin: 8
    rightMargin: 8
    model: sidebar.slideIds
    boundsBehavior: Flickable.StopAtBounds

    add: Transition {
        NumberAnimation { properties: "scale"; from: 0.2; to: 1; duration: 200 }
        NumberAnimation { properties: "opacity"; from: 0; to: 1; duration: 200 }
    }
    displaced: Transition { NumberAnimation { properties: "y"; duration: 200 } }
    move: Transition { NumberAnimation { properties: "y"; duration: 200 } }

    // The slide of the row at a point of the window; "" over no row.
    function slideIdAt(scenePosition) {
        const position = list.contentItem.mapFromItem(null, scenePosition)
        const row = list.itemAt(list.width / 2 - list.leftMargin, position.y)
        return row && row.modelData ? row.modelData : ""
    }

    // Dragging a thumbnail over others. The handler sits on the list, not on a row: the rows are made
    // anew each time the order changes, and a row's own handler would lose the drag at the first move.
    DragHandler {
        id: reorder
        target: null
        xAxis.enabled: false
        // Whether the drag began on a thumbnail: one begun beside the rows carries no slide.
        property bool carriesSlide: false
        onActiveChanged: {
            const slideId = active ? list.slideIdAt(centroid.scenePressPosition) : ""
            carriesSlide = slideId !== ""
            if (carriesSlide)
                list.sidebar.startDrag(slideId)
        }
        onCentroidChanged: {
            if (!active || !carriesSlide)
                return
            const target = list.slideIdAt(centroid.scenePosition)
            if (target !== "")
                list.sidebar.dragEntered(target)
        }
    }

    delegate: Item {
        id: row
        required property string modelData
        required property int index
        objectName: "slideRow-" + index
        width: list.tileSize.width
        height: list.tileSize.height
        x: (list.width - width) / 2 - list.leftMargin

        SlideThumbnail {
            id: tile
            anchors.fill: parent
            slideshow: list.slideshow
            slideId: row.modelData
            canvasSize: list.sidebar.canvasSize
            previewScale: list.sidebar.canvasSize, list.sidebar.thumbnailScale(list.tileSize.height)
            cornerRadius: list.cornerRadius
            cornerColor: list.backdropColor
        }

        Rectangle {
            objectName: "selectionRing"
            anchors.fill: parent
            visible: row.modelData === list.sidebar.currentSlideId
            radius: list.cornerRadius
            color: "transparent"
            border.color: Colors.canvasTint
            border.width: 4
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: list.cornerRadius
                color: "transparent"
                border.color: Qt.rgba(0, 0, 0, 0.5)
                border.width: 1
            }
        }

        TapHandler {
            onTapped: list.sidebar.goToSlide(row.modelData)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => slideMenu.popup(point.position)
        }
        Menu {
            id: slideMenu
            MenuItem {
                text: qsTr("Duplicate slide")
                onTriggered: list.sidebar.duplicateSlide(row.modelData)
            }
            MenuItem {
                text: qsTr("Delete slide")
                enabled: list.sidebar.canDeleteSlides
                onTriggered: list.sidebar.deleteSlide(row.modelData)
            }
        }
    }

    footer: Item {
        width: list.width - list.leftMargin - list.rightMargin
        height: list.sidebar.showsAddTile ? list.tileSize.height + list.spacing : 0
        visible: list.sidebar.showsAddTile

        AbstractButton {
            id: addTile
            objectName: "addSlideTile"
            y: list.spacing
            x: (parent.width - width) / 2
            width: list.tileSize.width
            height: list.tileSize.height
            onClicked: list.sidebar.addSlide()
            // Clicked, it leaves the keyboard where it was: a Space typed next adds no slide.
            focusPolicy: Qt.TabFocus
            background: Item {
                SlideEditor {
                    id: lastSlide
                    slideshow: list.slideshow
                    slideId: list.sidebar.lastSlideId
                }
                SlideBackgroundView {
                    anchors.fill: parent
                    colors: lastSlide.backgroundColors
                    opacity: 0.5
                }
                RoundedCorners {
                    anchors.fill: parent
                    radius: list.cornerRadius
                    color: list.backdropColor
                }
                Image {
                    anchors.centerIn: parent
                    source: Images.symbol("plus")
                    sourceSize: Qt.size(24, 24)
                }
            }
        }
    }
}
