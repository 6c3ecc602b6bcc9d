import QtQuick
import QtQuick.Controls
import Tarnvik.Recorder

// The emoji palette: a search field, a row of categories and a grid of the category's emoji (or of
// every emoji whose name matches the search). Choosing one emits chosen() and closes the palette.
// Escape closes it without a choice.
Popup {
    id: emojiPalette
    objectName: "emojiPalette"

    signal chosen(string emoji)

    width: 344
    height: 320
    padding: 8
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: {
        catalog.searchText = ""
        search.forceActiveFocus()
    }

    EmojiCatalog { id: catalog }

    background: Rectangle {
        color: "#f4f4f6"
        radius: 10
        border.color: "#c8c8cc"
    }

    contentItem: Column {
        spacing: 6

        TextField {
            id: search
            objectName: "emojiSearch"
            width: parent.width
            placeholderText: qsTr("Search emoji")
            onTextChanged: catalog.searchText = text
        }
        Row {
            objectName: "emojiCategories"
            spacing: 2
            visible: catalog.searchText.length === 0
            Repeater {
                model: catalog.categories
                delegate: AbstractButton {
                    required property int index
                    required property string modelData
                    objectName: "emojiCategory" + index
                    width: 36
                    height: 28
                    ToolTip.visible: hovered
                    ToolTip.text: modelData
                    onClicked: catalog.category = index
                    contentItem: Text {
                        text: catalog.categoryEmoji(index)
                        font.family: "Noto Color Emoji"
                        font.pixelSize: 18
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 6
                        color: catalog.category === index ? "#d8d8de" : "transparent"
                    }
                }
            }
        }
        GridView {
            id: grid
            objectName: "emojiGrid"
            width: parent.width
            height: emojiPalette.availableHeight - y
            clip: true
            cellWidth: 36
            cellHeight: 36
            model: catalog
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { }
            delegate: AbstractButton {
                required property string emoji
                required property string name
                objectName: "emoji:" + emoji
                width: grid.cellWidth
                height: grid.cellHeight
                ToolTip.visible: hovered
                ToolTip.text: name
                onClicked: {
                    emojiPalette.chosen(emoji)
                    emojiPalette.close()
                }
                contentItem: Text {
                    text: emoji
                    font.family: "Noto Color Emoji"
                    font.pixelSize: 24
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 6
                    color: parent.hovered ? "#e2e2e8" : "transparent"
                }
            }
        }
    }
}
