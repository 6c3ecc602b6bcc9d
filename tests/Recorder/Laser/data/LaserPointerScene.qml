import QtQuick
import Tarnvik.Recorder

// A stroke view as the region picker and the slides hold one: over the whole area, fed from a property
// that the scene is made with.
Rectangle {
    required property var stroke
    readonly property int pointCount: view.laserPointer.points.length

    width: 200
    height: 100
    color: "white"

    LaserPointerView {
        id: view
        anchors.fill: parent
        laserPointer: stroke
        showPoint: true
    }
}
