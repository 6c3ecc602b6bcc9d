import QtQuick

// Moves its window when the user drags it: through the window manager where there is one, or by
// following the pointer. `moving` is true from the first movement of a press until its release (only
// while the window follows the pointer itself, so the camera bubble, which reports its dragging, never
// hands the move to the window manager).
MouseArea {
    id: mover

    property bool systemMove: true
    property bool moving: false

    property point pressPoint
    property point windowStart

    acceptedButtons: Qt.LeftButton

    onPressed: (mouse) => {
        const window = mover.Window.window
        if (mover.systemMove && window.startSystemMove())
            return
        mover.pressPoint = mover.mapToGlobal(mouse.x, mouse.y)
        mover.windowStart = Qt.point(window.x, window.y)
    }
    onPositionChanged: (mouse) => {
        if (!mover.pressed)
            return
        const window = mover.Window.window
        const point = mover.mapToGlobal(mouse.x, mouse.y)
        window.x = mover.windowStart.x + point.x - mover.pressPoint.x
        window.y = mover.windowStart.y + point.y - mover.pressPoint.y
        mover.moving = true
    }
    onReleased: mover.moving = false
    onCanceled: mover.moving = false
}
