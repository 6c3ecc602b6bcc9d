import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnvik.UICore
import Tarnvik.Recorder
import Tarnvik.App

// The background picker sheet: a grid of 64 × 96 swatches, each a sample of the background with
// "👋 Hi!" in its foreground colour and the chosen one outlined, over a bar with "Apply to all slides"
// and "Done" (also Escape). A click applies the swatch at once; the sheet stays open until "Done".
Item {
    id: view
    objectName: "backgroundPicker"
    required property CanvasBackgroundPicker picker

    implicitWidth: 440
    implicitHeight: 500

    Rectangle {
        anchors.fill: parent
        color: Colors.bgSurface
        radius: 8
    }

    ScrollView {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bottomBar.top }
        clip: true

        GridView {
            id: grid
            anchors.fill: parent
            anchors.margins: 32
            cellWidth: 64 + 8
            cellHeight: 96 + 8
            model: view.picker.swatches
            delegate: AbstractButton {
                id: swatch
                required property var modelData
                required property int index
                objectName: "swatch-" + index
                width: 64
                height: 96
                onClicked: view.picker.choose(index)
                readonly property bool isSelected: view.picker.selectedIndex === index

                background: Item {
                    // The background as the slide draws it: every stop of a gradient, top to bottom.
                    SlideBackgroundView {
                        objectName: "swatchFill"
                        anchors.fill: parent
                        colors: swatch.modelData.colors
                    }
                    RoundedCorners {
                        anchors.fill: parent
                        radius: 8
                        color: Colors.bgSurface
                    }
                    Text {
                        anchors.centerIn: parent
                        text: qsTr("👋 Hi!")
                        font.pixelSize: 12
                        font.bold: true
                        color: swatch.modelData.foregroundIsDark ? "black" : "white"
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: "transparent"
                        border.color: swatch.isSelected ? "black" : Qt.rgba(0, 0, 0, 0.1)
                        border.width: swatch.isSelected ? 3 : 1
                        Behavior on border.width { NumberAnimation { duration: 200 } }
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: bar.implicitHeight + 16
        color: Colors.bgSurface1
        radius: 8

        RowLayout {
            id: bar
            anchors.fill: parent
            anchors.margins: 8

            Switch {
                objectName: "applyToAllSlides"
                text: qsTr("Apply to all slides")
                // The canvas's tint marks the switch when it is on.
                palette.highlight: Colors.canvasTint
                checked: view.picker.applyToAllSlides
                onToggled: view.picker.applyToAllSlides = checked
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "doneButton"
                text: qsTr("Done")
                onClicked: view.picker.done()
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: view.picker.done()
    }
}
