import QtQuick

// A text object's text, edited in place while the object is selected: it grows and wraps with what
// is typed, up to `maxSize` (wider text wraps, taller text is cut off), and never narrower than 10
// points. Every keystroke writes the whole text back through contentEdited(); a change of `content`
// from outside replaces the text only when it differs, so the insertion point survives the user's own
// typing. Losing the focus clears the selection within the text.
TextEdit {
    id: textView

    required property string content
    required property real fontSize
    required property color textColor
    required property string textAlignment // "leading", "center", "trailing"
    required property bool bold
    required property bool isEditable
    required property size maxSize

    signal contentEdited(string content)

    readonly property real laidOutWidth: Math.max(10, Math.ceil(Math.min(implicitWidth, maxSize.width)))

    width: laidOutWidth
    height: Math.min(Math.ceil(contentHeight), maxSize.height)
    clip: true
    wrapMode: TextEdit.Wrap
    padding: 0
    textFormat: TextEdit.PlainText
    readOnly: !isEditable
    selectByMouse: isEditable
    activeFocusOnPress: isEditable
    persistentSelection: false
    color: textColor
    selectionColor: Qt.rgba(0.2, 0.45, 1, 0.4)
    selectedTextColor: textColor
    font.pixelSize: fontSize
    font.weight: bold ? Font.Bold : Font.Normal
    horizontalAlignment: textAlignment === "leading" ? TextEdit.AlignLeft
        : textAlignment === "trailing" ? TextEdit.AlignRight : TextEdit.AlignHCenter
    // Right stays right in right-to-left text too, as it does for the object's alignment everywhere.
    LayoutMirroring.enabled: false

    Component.onCompleted: text = content
    onContentChanged: if (text !== content) text = content
    onTextChanged: if (text !== content) contentEdited(text)
    onActiveFocusChanged: if (!activeFocus) deselect()
    onIsEditableChanged: if (!isEditable) focus = false
}
