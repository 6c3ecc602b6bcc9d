import QtQuick

// The rubber band and the frame around a multiple selection: a 1-point line just inside the
// rectangle in the foreground colour at 75 %, over a fill of it at 10 %. `rect` is in the parent's
// coordinates.
Rectangle {
    required property rect rect
    required property color foregroundColor

    x: rect.x
    y: rect.y
    width: rect.width
    height: rect.height
    color: Qt.rgba(foregroundColor.r, foregroundColor.g, foregroundColor.b, 0.1)
    border.width: 1
    border.color: Qt.rgba(foregroundColor.r, foregroundColor.g, foregroundColor.b, 0.75)
}
