import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.ScreenRecorder
import Tarnvik.App

// The camera or microphone section of the configuration panel: the on/off button and the chosen
// device's name (a button that opens the list), the text shown while access is not granted, and the
// list of devices while it is open. The list's rows are the choice's devices and, after them,
// whatever the section's `extraRows` holds (the microphone's options).
Column {
    id: section

    required property MediaDeviceChoice choice
    required property string symbolName
    required property string permissionText
    required property string emptyText
    property string listTitle: ""
    property bool expanded: false
    property alias extraRows: extras.data
    property string namePrefix: "device"

    width: parent ? parent.width : 260
    spacing: 0

    Column {
        width: section.width
        clip: true

        Row {
            x: 16
            width: section.width - 32
            height: 36
            spacing: 8

            AbstractButton {
                id: toggle
                objectName: section.namePrefix + "Toggle"
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                onClicked: section.choice.toggle()

                background: Rectangle {
                    radius: width / 2
                    color: section.choice.isOn ? Colors.accentColor
                                               : Qt.rgba(Colors.ink.r, Colors.ink.g, Colors.ink.b, 0.1)
                }
                contentItem: Item {
                    Symbol {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: section.symbolName
                        color: section.choice.isOn ? "white" : Qt.rgba(Colors.ink.r, Colors.ink.g, Colors.ink.b, 0.75)
                    }
                }
            }
            AbstractButton {
                objectName: section.namePrefix + "Expand"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - toggle.width - parent.spacing
                height: 36
                onClicked: section.expanded = !section.expanded

                contentItem: Item {
                    Text {
                        objectName: section.namePrefix + "Name"
                        anchors.left: parent.left
                        anchors.right: chevron.left
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: section.choice.name
                        color: Colors.ink
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Symbol {
                        id: chevron
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        name: "chevron.right"
                        color: Colors.inkMuted
                        rotation: section.expanded ? 90 : 0
                    }
                }
            }
        }
        Text {
            objectName: section.namePrefix + "UnavailableText"
            visible: section.choice.unavailableText.length > 0
            x: 16
            width: section.width - 32
            bottomPadding: 6
            text: section.choice.unavailableText
            wrapMode: Text.Wrap
            color: Colors.inkMuted
            font.pixelSize: 11
        }
        Text {
            objectName: section.namePrefix + "PermissionText"
            visible: !section.choice.isAuthorized
            x: 16
            width: section.width - 32
            bottomPadding: 6
            text: section.permissionText
            wrapMode: Text.Wrap
            color: Colors.inkMuted
            font.pixelSize: 11
        }
    }

    Rectangle {
        objectName: section.namePrefix + "List"
        visible: section.expanded
        width: section.width
        height: visible ? list.implicitHeight : 0
        color: Qt.rgba(Colors.ink.r, Colors.ink.g, Colors.ink.b, 0.05)

        Column {
            id: list
            width: parent.width
            spacing: 4

            Rectangle { width: parent.width; height: 1; color: Colors.border }
            Item { width: 1; height: 2 }
            Text {
                visible: section.choice.devices.length === 0
                leftPadding: 16
                text: section.emptyText
                color: Colors.inkMuted
                font.pixelSize: 12
            }
            Text {
                visible: section.listTitle.length > 0 && section.choice.devices.length > 0
                leftPadding: 16
                topPadding: 8
                text: section.listTitle
                color: Colors.inkMuted
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Repeater {
                model: section.choice.devices

                delegate: DeviceRow {
                    required property var modelData
                    required property int index

                    objectName: section.namePrefix + "Row" + index
                    title: modelData.name
                    marked: modelData.chosen
                    // Closed first: choosing rebuilds the rows, this one among them.
                    onClicked: {
                        section.expanded = false
                        section.choice.choose(index)
                    }
                }
            }
            Column {
                id: extras
                width: parent.width
                visible: section.choice.devices.length > 0
            }
            Item { width: 1; height: 2 }
            Rectangle { width: parent.width; height: 1; color: Colors.border }
        }
    }
}
