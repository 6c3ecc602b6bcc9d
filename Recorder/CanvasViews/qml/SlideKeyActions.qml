import QtQuick
import Tarnvik.Recorder

// The window's keyboard actions on the current slide. None of them fires while text is being typed
// into an object: the keys then belong to the text (deleting a character must not delete the object).
Item {
    id: actions

    required property SlideEditor editor

    readonly property bool active: enabled && editor !== null && !editor.isEditingText

    Shortcut {
        sequences: [StandardKey.Delete, "Backspace"]
        enabled: actions.active
        onActivated: actions.editor.deleteSelection()
    }
    Shortcut {
        sequences: [StandardKey.Copy]
        enabled: actions.active
        onActivated: actions.editor.copySelection()
    }
    Shortcut {
        sequences: [StandardKey.Paste]
        enabled: actions.active
        onActivated: actions.editor.pasteFromKeyboard()
    }
    Shortcut {
        sequence: "Left"
        enabled: actions.active
        onActivated: actions.editor.previousSlide()
    }
    Shortcut {
        sequence: "Right"
        enabled: actions.active
        onActivated: actions.editor.nextSlide()
    }
    Shortcut {
        sequence: "Escape"
        enabled: actions.active
        onActivated: actions.editor.cancelSelection()
    }
}
