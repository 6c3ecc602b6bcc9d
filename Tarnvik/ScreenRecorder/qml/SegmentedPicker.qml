import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.ScreenRecorder

// A choice of one of a few segments, each a text or a symbol. `segments` holds one entry per segment:
// {"text": …} or {"symbol": …}, and "name" as the segment button's object name.
Rectangle {
    id: picker

    required property var segments
    property int currentIndex: 0
    signal activated(int index)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 24
    radius: 6
    color: Qt.rgba(Colors.ink.r, Colors.ink.g, Colors.ink.b, 0.08)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 0

        Repeater {
            model: picker.segments

            delegate: AbstractButton {
                id: segment

                required property var modelData
                required property int index

                objectName: modelData.name
                width: Math.max(implicitContentWidth + 16, (picker.width - 4) / picker.segments.length)
                height: picker.height - 4
                checked: picker.currentIndex === index
                onClicked: picker.activated(index)

                background: Rectangle {
                    radius: 5
                    color: segment.checked ? Colors.bgSurface : "transparent"
                }
                contentItem: Item {
                    implicitWidth: label.visible ? label.implicitWidth : 16
                    implicitHeight: 16

                    Text {
                        id: label
                        anchors.centerIn: parent
                        visible: segment.modelData.text !== undefined
                        text: segment.modelData.text !== undefined ? segment.modelData.text : ""
                        color: Colors.ink
                        font.pixelSize: 12
                        font.weight: segment.checked ? Font.Medium : Font.Normal
                    }
                    Symbol {
                        anchors.centerIn: parent
                        visible: segment.modelData.symbol !== undefined
                        name: segment.modelData.symbol !== undefined ? segment.modelData.symbol : ""
                        color: Colors.ink
                        width: 14
                        height: 14
                    }
                }
            }
        }
    }
}
