import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.App

// A toolbar button that pulls down the camera or microphone menu: one row per device and "None", the
// chosen row with a check mark, under why no device can be listed when none can. The button shows whether
// the choice is enabled.
ToolButton {
    id: button
    required property CanvasDeviceMenu menuModel
    required property string label
    required property string help

    icon.source: Images.symbol(menuModel.symbol)
    icon.width: 20
    icon.height: 20
    display: AbstractButton.IconOnly
    text: label
    ToolTip.text: help
    ToolTip.visible: hovered && !menu.visible
    ToolTip.delay: 600
    onClicked: menu.open()
    // Clicked, it leaves the keyboard where it was (see CanvasToolbar's tools).
    focusPolicy: Qt.TabFocus

    Menu {
        id: menu
        objectName: button.objectName + "Menu"
        y: button.height

        MenuItem {
            objectName: "deviceUnavailable"
            visible: button.menuModel.unavailableText.length > 0
            height: visible ? implicitHeight : 0
            enabled: false
            contentItem: Text {
                text: button.menuModel.unavailableText
                color: Colors.inkMuted
                wrapMode: Text.Wrap
                width: 260
            }
        }
        Repeater {
            model: button.menuModel.rows
            delegate: MenuItem {
                required property int index
                required property string modelData
                objectName: "deviceRow-" + index
                contentItem: Row {
                    spacing: 0
                    Item {
                        width: 12
                        height: parent.height
                        Image {
                            anchors.centerIn: parent
                            visible: index === button.menuModel.checkedRow
                            source: Images.symbol("checkmark")
                            sourceSize: Qt.size(10, 10)
                        }
                    }
                    Text {
                        text: modelData
                        color: Colors.ink
                    }
                }
                onTriggered: button.menuModel.choose(index)
            }
        }
    }
}
