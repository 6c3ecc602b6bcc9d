import QtQuick
import Tarnvik.WindowKit

// The keys that close a window, put into each window by the program's window conventions: the
// desktop's Close keys (Ctrl+W), and Escape where that closes the window too. A focused control that
// takes a key for itself keeps it.
Item {
    id: keys

    // Closes the window as the user would.
    required property WindowCloser closer
    property bool escapeCloses: false

    Shortcut {
        sequences: [StandardKey.Close]
        onActivated: keys.closer.close()
    }
    Shortcut {
        sequence: "Escape"
        enabled: keys.escapeCloses
        onActivated: keys.closer.close()
    }
}
