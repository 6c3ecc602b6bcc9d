import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.ScreenRecorder

// A row of a device list: a check mark while it is marked, then its title; the whole row is the button.
AbstractButton {
    id: row

    required property string title
    property bool marked: false

    width: parent ? parent.width : implicitWidth
    implicitWidth: 16 + 32 + 10 + titleText.implicitWidth
    implicitHeight: 24

    contentItem: Row {
        spacing: 10
        leftPadding: 16

        Item {
            width: 32
            height: row.height

            Symbol {
                objectName: "checkmark"
                anchors.centerIn: parent
                visible: row.marked
                name: "checkmark"
                color: Colors.ink
                width: 13
                height: 13
            }
        }
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            color: Colors.ink
            font.pixelSize: 13
            elide: Text.ElideRight
            width: row.width - 16 - 32 - 10 - 8
        }
    }
}
