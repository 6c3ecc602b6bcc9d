import QtQuick

// The countdown over the slide: the seconds still to wait before the recording starts, one number at a
// time, each new number scaling and fading in over the one before. Nothing while `count` is 0.
Item {
    id: badge
    objectName: "countdownBadge"

    required property int count

    width: 96
    height: 96
    visible: opacity > 0
    opacity: count > 0 ? 1 : 0
    scale: count > 0 ? 1 : 0.5
    Behavior on opacity { NumberAnimation { duration: 150 } }
    Behavior on scale { NumberAnimation { duration: 150 } }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.8)
    }

    Text {
        id: number
        objectName: "countdownText"
        anchors.centerIn: parent
        text: badge.count > 0 ? Number(badge.count).toLocaleString(Qt.locale(), "f", 0) : ""
        color: "white"
        font.pixelSize: 48
        font.bold: true
        onTextChanged: if (text !== "") appear.restart()
        ParallelAnimation {
            id: appear
            NumberAnimation { target: number; property: "scale"; from: 0.5; to: 1; duration: 200 }
            NumberAnimation { target: number; property: "opacity"; from: 0; to: 1; duration: 200 }
        }
    }
}
