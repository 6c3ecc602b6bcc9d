import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.App

// The tools of the one selected object, by its kind, in a row centred in the toolbar; their shortcuts
// (Ctrl+B, Ctrl++ and Ctrl+-) work while the row is shown. Nothing while no object is selected.
Item {
    id: view
    objectName: "objectTools"
    required property CanvasObjectTools tools

    implicitHeight: 36
    implicitWidth: row.implicitWidth

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Repeater {
            model: view.tools.tools
            delegate: ToolButton {
                required property var modelData
                objectName: "objectTool-" + modelData.name
                icon.source: modelData.symbol ? Images.symbol(modelData.symbol) : ""
                icon.width: 20
                icon.height: 20
                display: modelData.symbol ? AbstractButton.IconOnly : AbstractButton.TextOnly
                text: modelData.label || modelData.help
                ToolTip.text: modelData.help
                ToolTip.visible: hovered
                ToolTip.delay: 600
                onClicked: view.tools.perform(modelData.name)
                // Clicked, it leaves the keyboard to the slide (see CanvasToolbar's tools).
                focusPolicy: Qt.TabFocus

                Shortcut {
                    sequence: modelData.shortcut
                    enabled: modelData.shortcut !== ""
                    onActivated: view.tools.perform(modelData.name)
                }
            }
        }
    }
}
