import QtQuick
import Tarnvik.UICore
import Tarnvik.Recorder

// Draws one canvas object by its kind, at its natural size (implicitWidth and implicitHeight):
// a text in its 12-point padding with its fill, an emoji, or an image. Used by the editable slide's
// object views and, with `interactive` off, by slide thumbnails, which never edit or select.
//   object: a row of SlideObjectsModel (a delegate's `model`)
Item {
    id: content

    required property SlideEditor editor
    required property var object
    required property bool isSelected
    required property bool foregroundIsDark
    required property size canvasSize
    property bool interactive: true

    // The emoji palette of an emoji object, for the object view's tap; nothing for other kinds.
    function openEmojiPalette() {
        if (loader.item && loader.item.openPalette)
            loader.item.openPalette()
    }

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: content.object.kind === "text" ? textComponent
            : content.object.kind === "emoji" ? emojiComponent : imageComponent
    }

    Component {
        id: textComponent

        Item {
            readonly property string fillStyle: content.object.fillStyle
            implicitWidth: text.width + 24
            implicitHeight: text.height + 24

            VisualEffect {
                property real radius: 8
                anchors.fill: parent
                visible: parent.fillStyle !== "automatic"
                blendMode: VisualEffect.WithinWindow
                material: VisualEffect.HudWindow
                appearance: parent.fillStyle === "darkOnLight" ? VisualEffect.Light : VisualEffect.Dark
            }
            TextObjectView {
                id: text
                objectName: "textObject"
                x: 12
                y: 12
                content: content.object.content
                fontSize: content.object.scaledTextSize
                textColor: parent.fillStyle === "darkOnLight" ? "black"
                    : parent.fillStyle === "lightOnDark" ? "white"
                    : content.foregroundIsDark ? "black" : "white"
                textAlignment: content.object.textAlignment
                bold: content.object.bold
                isEditable: content.interactive && content.isSelected
                enabled: isEditable
                maxSize: Qt.size(content.canvasSize.width * 0.8, content.canvasSize.height * 0.8)
                onContentEdited: (edited) => content.editor.setContent(content.object.objectId, edited)
                onActiveFocusChanged: {
                    if (content.interactive)
                        content.editor.setFocused(content.object.objectId, activeFocus)
                }
            }
        }
    }

    Component {
        id: emojiComponent

        EmojiPickerView {
            objectName: "emojiObject"
            content: content.object.content
            fontSize: content.object.scaledTextSize
            isSelected: content.interactive && content.isSelected
            onEmojiChosen: (emoji) => content.editor.setContent(content.object.objectId, emoji)
        }
    }

    Component {
        id: imageComponent

        ObjectImageView {
            objectName: "imageObject"
            editor: content.editor
            assetPath: content.object.assetPath
            isFullScreen: content.object.isFullScreen
            maxSize: content.canvasSize
        }
    }
}
