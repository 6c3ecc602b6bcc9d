import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.Recorder

// The column of slide thumbnails: the current slide outlined, a click goes to a slide, a drag over
// other thumbnails moves the slide there at once, the context menu duplicates or deletes a slide
// (deleting is off while only one is left), and while editing an add tile under the last slide adds one.
ListView {
    id: list
    objectName: "slideSidebar"
    required property var sidebar
    required property Slideshow slideshow

    readonly property size tileSize: Qt.size(150, 95)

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
        }

        Rectangle {
            objectName: "selectionRing"
            anchors.fill: parent
            visible: row.modelData === list.sidebar.currentSlideId
            radius: 8
            color: "transparent"
            border.color: Colors.canvasTint
            border.width: 4
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: 4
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
        DragHandler {
            id: drag
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: if (active) list.sidebar.startDrag(row.modelData)
            onCentroidChanged: {
                if (!active)
                    return
                const position = list.contentItem.mapFromItem(null, centroid.scenePosition)
                const target = list.itemAt(list.width / 2 - list.leftMargin, position.y)
                if (target && target.modelData && target.modelData !== row.modelData)
                    list.sidebar.dragEntered(target.modelData)
            }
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
                Image {
                    anchors.centerIn: parent
                    source: Images.symbol("plus")
                    sourceSize: Qt.size(24, 24)
                }
            }
        }
    }
}
