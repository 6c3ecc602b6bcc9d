import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.Recorder
import Tarnvik.App

// A horizontal strip of small portrait thumbnails (30 × 40), centred while it fits and scrolling when
// it does not (dragged, or with the wheel): the current slide outlined in white, a click goes to a
// slide, the context menu duplicates or deletes it, and while editing an add tile ends the strip.
Flickable {
    id: strip
    objectName: "slideNavigator"
    required property SlideshowSidebar sidebar
    required property Slideshow slideshow
    // The colour the strip lies on, which the rounded corners of its tiles show.
    property color backdropColor: Colors.bgSurface

    contentWidth: Math.max(width, row.width + 16)
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    implicitHeight: 40 + 16
    clip: true

    // A mouse's wheel turns up and down: either way, and sideways, it moves the strip along, a tile a
    // notch (a touchpad by the distance swiped).
    WheelHandler {
        onWheel: (event) => {
            const sideways = event.angleDelta.x !== 0 || event.pixelDelta.x !== 0
            const pixels = sideways ? event.pixelDelta.x : event.pixelDelta.y
            const notches = (sideways ? event.angleDelta.x : event.angleDelta.y) / 120
            const distance = pixels !== 0 ? pixels : notches * (30 + row.spacing)
            strip.contentX = Math.max(0, Math.min(strip.contentWidth - strip.width, strip.contentX - distance))
        }
    }

    Row {
        id: row
        x: (strip.contentWidth - width) / 2
        y: 8
        spacing: 6

        Repeater {
            model: strip.sidebar.slideIds
            delegate: Item {
                id: tile
                required property string modelData
                required property int index
                objectName: "navigatorSlide-" + index
                width: 30
                height: 40

                SlideThumbnail {
                    anchors.fill: parent
                    slideshow: strip.slideshow
                    slideId: tile.modelData
                    canvasSize: strip.sidebar.canvasSize
                    previewScale: strip.sidebar.canvasSize, strip.sidebar.thumbnailScale(40)
                    cornerRadius: 6
                    cornerColor: strip.backdropColor
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -1
                    visible: tile.modelData === strip.sidebar.currentSlideId
                    radius: 6
                    color: "transparent"
                    border.color: "white"
                    border.width: 2
                }
                TapHandler { onTapped: strip.sidebar.goToSlide(tile.modelData) }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: (point) => menu.popup(point.position)
                }
                Menu {
                    id: menu
                    MenuItem {
                        text: qsTr("Duplicate slide")
                        icon.source: Images.symbol("doc.on.doc")
                        onTriggered: strip.sidebar.duplicateSlide(tile.modelData)
                    }
                    MenuItem {
                        text: qsTr("Delete slide")
                        icon.source: Images.symbol("trash")
                        onTriggered: strip.sidebar.deleteSlide(tile.modelData)
                    }
                }
            }
        }

        AbstractButton {
            objectName: "navigatorAddTile"
            visible: strip.sidebar.showsAddTile
            width: 30
            height: 40
            onClicked: strip.sidebar.addSlide()
            // Clicked, it leaves the keyboard where it was: a Space typed next adds no slide.
            focusPolicy: Qt.TabFocus
            background: Rectangle {
                radius: 6
                color: Colors.bgSurface1
                Text {
                    anchors.centerIn: parent
                    text: "+"
                    color: "white"
                    font.pixelSize: 14
                    font.bold: true
                }
            }
        }
    }
}
