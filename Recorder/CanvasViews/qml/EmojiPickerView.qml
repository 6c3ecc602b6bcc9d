import QtQuick

// An emoji object's emoji, in colour, at `fontSize`. While the object is selected, a click that was
// not a drag, or Space or Return while it has the keyboard focus, opens the emoji palette under it
// (over it when the window has no room below); the emoji chosen there replaces the object's content
// as a whole (emojiChosen). Other keys are swallowed: typing never changes the emoji.
Item {
    id: picker

    required property string content
    required property real fontSize
    required property bool isSelected

    signal emojiChosen(string emoji)

    readonly property alias isPaletteOpen: palette.opened

    // Under the emoji, or over it where the window has no room below; never past the window's edges.
    function openPalette() {
        const bottom = picker.mapToItem(null, 0, picker.height).y
        palette.y = bottom + palette.height + palette.margins <= picker.Window.height ? picker.height : -palette.height
        palette.open()
    }

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    activeFocusOnTab: true

    Text {
        id: label
        objectName: "emojiLabel"
        text: picker.content
        font.family: "Noto Color Emoji" // the colour emoji font the program installs; others fall back
        font.pixelSize: picker.fontSize
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
            picker.openPalette()
        event.accepted = true
    }

    EmojiPalette {
        id: palette
        // Centred on the emoji; openPalette() chooses above or below it.
        x: (picker.width - width) / 2
        margins: 8
        onChosen: (emoji) => picker.emojiChosen(emoji)
    }
}
