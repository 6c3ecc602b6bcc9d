import QtQuick
import Qt5Compat.GraphicalEffects
import Tarnvik.UICore

// One of the kit's symbol images by its system name ("mic.fill"), tinted.
Item {
    id: symbol

    required property string name
    property color color: Colors.ink

    implicitWidth: 16
    implicitHeight: 16

    Image {
        id: image
        anchors.fill: parent
        source: Images.symbol(symbol.name)
        sourceSize: Qt.size(symbol.width * 2, symbol.height * 2)
        fillMode: Image.PreserveAspectFit
        visible: false
    }
    ColorOverlay {
        anchors.fill: image
        source: image
        color: symbol.color
    }
}
