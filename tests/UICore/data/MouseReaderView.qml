import QtQuick
import Tarnvik.UICore

Item {
    width: 200
    height: 200
    property var points: []

    MouseReader {
        objectName: "reader"
        x: 50
        y: 20
        width: 100
        height: 100
        onChange: (point) => points.push(point)
    }
}
