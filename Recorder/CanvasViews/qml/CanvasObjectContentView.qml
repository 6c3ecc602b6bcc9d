import QtQuick
import Tarnvik.UICore
import Tarnvik.Recorder

// Draws one canvas object by its kind, at its natural size (implicitWidth and implicitHeight):
// a text in its 12-point padding with its fill, an emoji, or an image. Used by the editable slide's
// object views and, with `interactive` off, by slide thumbnails, which never edit or select.
//   object: a row of SlideObjectsModel (a delegate's `model`)
Item {
    id: contentView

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
        sourceComponent: contentView.object.kind === "text" ? textComponent
            : contentView.object.kind === "emoji" ? emojiComponent : imageComponent
    }

    Component {
        id: textComponent

        Item {
            readonly property string fillStyle: contentView.object.fillStyle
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
                content: contentView.object.content
                fontSize: contentView.object.scaledTextSize
                textColor: parent.fillStyle === "darkOnLight" ? "black"
                    : parent.fillStyle === "lightOnDark" ? "white"
                    : contentView.foregroundIsDark ? "black" : "white"
                textAlignment: contentView.object.textAlignment
                bold: contentView.object.bold
                isEditable: contentView.interactive && contentView.isSelected
                enabled: isEditable
                maxSize: Qt.size(contentView.canvasSize.width * 0.8, contentView.canvasSize.height * 0.8)
                onContentEdited: (edited) => contentView.editor.setContent(contentView.object.objectId, edited)
                onActiveFocusChanged: {
                    if (contentView.interactive)
                        contentView.editor.setFocused(contentView.object.objectId, activeFocus)
                }
            }
        }
    }

    Component {
        id: emojiComponent

        EmojiPickerView {
            objectName: "emojiObject"
            content: contentView.object.content
            fontSize: contentView.object.scaledTextSize
            isSelected: contentView.interactive && contentView.isSelected
            onEmojiChosen: (emoji) => contentView.editor.setContent(contentView.object.objectId, emoji)
        }
    }

    Component {
        id: imageComponent

        ObjectImageView {
            objectName: "imageObject"
            editor: contentView.editor
            assetPath: contentView.object.assetPath
            isFullScreen: contentView.object.isFullScreen
            maxSize: contentView.canvasSize
        }
    }
}
