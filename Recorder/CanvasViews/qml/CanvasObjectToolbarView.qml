import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.Recorder

// A compact floating row of controls for one canvas object, by its kind: a text gets bold, "Fill",
// alignment and the joined larger/smaller pair; an emoji the pair alone; an image full screen and
// larger/smaller; every kind the "More options" menu (bring to front, send to back, copy). Each
// control edits the bound object and writes it back once; Ctrl+B, Ctrl++ and Ctrl+- work while the
// row is shown. The menu's stacking requests go to `actionHandler`, a function (action, object)
// taking a CanvasObjectToolbarView.Action and the object's current value in its stored form; without
// one they do nothing. The controls are coloured by the slide's foreground, so they read on light and
// dark slides. The row has no background of its own.
//   CanvasObjectToolbarView { editor: theEditor; objectId: id; foregroundIsDark: theEditor.foregroundIsDark }
Item {
    id: view
    objectName: "canvasObjectToolbar"

    enum Action { BringToFront, SendToBack, Delete }

    required property SlideEditor editor
    required property string objectId
    property bool foregroundIsDark: true
    property var actionHandler: null

    readonly property CanvasObjectToolbar toolbar: CanvasObjectToolbar {
        editor: view.editor
        objectId: view.objectId
        foregroundIsDark: view.foregroundIsDark
    }

    function request(action) {
        if (typeof view.actionHandler === "function")
            view.actionHandler(action, view.toolbar.currentObject())
    }

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 40

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        CanvasObjectToolbarButton {
            objectName: "toolbarControl-bold"
            toolbar: view.toolbar
            visible: view.toolbar.kind === "text"
            help: qsTr("Toggle bold")
            // Our symbols have one weight: the letter shows the weight instead.
            text: "B"
            font.weight: view.toolbar.bold ? Font.Black : Font.Light
            onClicked: view.toolbar.toggleBold()
        }
        CanvasObjectToolbarButton {
            objectName: "toolbarControl-fill"
            toolbar: view.toolbar
            visible: view.toolbar.kind === "text"
            help: qsTr("Toggle fill style")
            text: qsTr("Fill")
            font.weight: Font.DemiBold
            onClicked: view.toolbar.toggleFill()
        }
        CanvasObjectToolbarButton {
            objectName: "toolbarControl-alignment"
            toolbar: view.toolbar
            visible: view.toolbar.kind === "text"
            symbol: view.toolbar.alignmentSymbol
            help: qsTr("Toggle alignment")
            onClicked: view.toolbar.toggleTextAlignment()
        }
        CanvasObjectToolbarButton {
            objectName: "toolbarControl-fullScreen"
            toolbar: view.toolbar
            visible: view.toolbar.kind === "image"
            symbol: "arrow.up.left.and.arrow.down.right"
            help: qsTr("Toggle full-screen")
            onClicked: view.toolbar.toggleFullScreen()
        }
        CanvasObjectToolbarButton {
            objectName: "toolbarControl-increaseSize"
            toolbar: view.toolbar
            visible: view.toolbar.kind === "image"
            symbol: "plus.magnifyingglass"
            help: qsTr("Increase size")
            onClicked: view.toolbar.increaseContentSize()
        }
        CanvasObjectToolbarButton {
            objectName: "toolbarControl-decreaseSize"
            toolbar: view.toolbar
            visible: view.toolbar.kind === "image"
            symbol: "minus.magnifyingglass"
            help: qsTr("Decrease size")
            onClicked: view.toolbar.decreaseContentSize()
        }

        // The text size pair: one rounded background, square inner corners, a faint divider.
        Item {
            objectName: "textSizeGroup"
            visible: view.toolbar.kind === "text" || view.toolbar.kind === "emoji"
            width: sizePair.width
            height: 28

            VisualEffect {
                property real radius: 4
                anchors.fill: parent
                effect: view.toolbar.controlBackground
            }
            Row {
                id: sizePair
                CanvasObjectToolbarButton {
                    objectName: "toolbarControl-increaseTextSize"
                    toolbar: view.toolbar
                    radius: 0
                    drawsBackground: false
                    symbol: "textformat.size.larger"
                    help: qsTr("Increase text size")
                    onClicked: view.toolbar.increaseContentSize()
                }
                Rectangle {
                    objectName: "textSizeDivider"
                    width: 1
                    height: 28
                    color: view.toolbar.foregroundColor
                    opacity: 0.3
                }
                CanvasObjectToolbarButton {
                    objectName: "toolbarControl-decreaseTextSize"
                    toolbar: view.toolbar
                    radius: 0
                    drawsBackground: false
                    symbol: "textformat.size.smaller"
                    help: qsTr("Decrease text size")
                    onClicked: view.toolbar.decreaseContentSize()
                }
            }
        }

        CanvasObjectToolbarButton {
            id: optionsButton
            objectName: "toolbarControl-options"
            toolbar: view.toolbar
            symbol: "ellipsis"
            help: qsTr("More options")
            onClicked: optionsMenu.popup(optionsButton, 0, optionsButton.height)

            Menu {
                id: optionsMenu
                objectName: "toolbarOptionsMenu"
                MenuItem {
                    text: qsTr("Bring to front")
                    icon.source: Images.symbol("square.2.stack.3d.top.filled")
                    onTriggered: view.request(CanvasObjectToolbarView.Action.BringToFront)
                }
                MenuItem {
                    text: qsTr("Send to back")
                    icon.source: Images.symbol("square.2.stack.3d.bottom.filled")
                    onTriggered: view.request(CanvasObjectToolbarView.Action.SendToBack)
                }
                MenuItem {
                    text: qsTr("Copy")
                    icon.source: Images.symbol("plus.square.on.square")
                    onTriggered: view.toolbar.copyToClipboard()
                }
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+B"
        enabled: view.visible && view.toolbar.kind === "text"
        onActivated: view.toolbar.toggleBold()
    }
    Shortcut {
        sequence: "Ctrl++"
        enabled: view.visible && view.toolbar.kind !== ""
        onActivated: view.toolbar.increaseContentSize()
    }
    Shortcut {
        sequence: "Ctrl+-"
        enabled: view.visible && view.toolbar.kind !== ""
        onActivated: view.toolbar.decreaseContentSize()
    }
}
