import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnvik.UICore
import Tarnvik.App

// The canvas window's toolbar: its items, by identifier, in the order the toolbar lists them, with
// flexible spaces sharing the free width. The centred item (the record control, or the object tools)
// sits in the middle of the window when the items beside it leave room.
Rectangle {
    id: bar
    required property CanvasWindowModel model

    implicitHeight: 52
    color: Colors.bgSurface1

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Qt.rgba(0, 0, 0, 0.15)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Repeater {
            model: bar.model.toolbar ? bar.model.toolbar.itemIdentifiers : []
            delegate: Loader {
                required property string modelData
                objectName: "toolbarItem-" + modelData
                Layout.fillWidth: modelData === "flexibleSpace" || modelData === "object-tools"
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: {
                    switch (modelData) {
                    case "flexibleSpace": return flexibleSpace
                    case "space": return fixedSpace
                    case "record": return recordItem
                    case "object-tools": return objectToolsItem
                    case "camera": return cameraItem
                    case "microphone": return microphoneItem
                    default: return toolItem
                    }
                }
                property string identifier: modelData
            }
        }
    }

    Component { id: flexibleSpace; Item { implicitWidth: 0 } }
    Component { id: fixedSpace; Item { implicitWidth: 8 } }
    Component {
        id: recordItem
        CanvasToolbarRecordingIndicatorView { model: bar.model }
    }
    Component {
        id: objectToolsItem
        CanvasToolbarView { tools: bar.model.objectTools }
    }
    Component {
        id: cameraItem
        CanvasToolbarDeviceButton { objectName: "cameraButton"; menuModel: bar.model.cameraMenu; label: qsTr("Camera"); help: qsTr("Camera settings") }
    }
    Component {
        id: microphoneItem
        CanvasToolbarDeviceButton { objectName: "microphoneButton"; menuModel: bar.model.microphoneMenu; label: qsTr("Microphone"); help: qsTr("Microphone settings") }
    }
    Component {
        id: toolItem
        ToolButton {
            readonly property var item: ({
                "add-text": { label: qsTr("Text"), help: qsTr("Insert text"), symbol: "textformat" },
                "add-emoji": { label: qsTr("Emoji"), help: qsTr("Insert emoji"), symbol: "face.smiling.fill" },
                "select-image": { label: qsTr("Image"), help: qsTr("Select image"), symbol: "photo.on.rectangle.angled" },
                "select-background": { label: qsTr("Background"), help: qsTr("Select background"), symbol: "paintpalette.fill" },
                "delete": { label: qsTr("Delete"), help: qsTr("Delete selected objects"), symbol: "trash" }
            })[parent.identifier] || { label: parent.identifier, help: "", symbol: "" }
            objectName: "tool-" + parent.identifier
            icon.source: item.symbol ? Images.symbol(item.symbol) : ""
            icon.width: 20
            icon.height: 20
            display: AbstractButton.IconOnly
            text: item.label
            ToolTip.text: item.help
            ToolTip.visible: hovered && item.help !== ""
            ToolTip.delay: 600
            onClicked: bar.model.performItem(parent.identifier)
            // A click leaves the keyboard where it was: a tool that took it would be pressed again by
            // the Space of whatever is typed next.
            focusPolicy: Qt.TabFocus
        }
    }
}
