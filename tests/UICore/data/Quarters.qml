import QtQuick

Item {
    width: 80
    height: 60
    Rectangle { x: 0; y: 0; width: parent.width / 2; height: parent.height / 2; color: "red" }
    Rectangle { x: parent.width / 2; y: 0; width: parent.width / 2; height: parent.height / 2; color: "lime" }
    Rectangle { x: 0; y: parent.height / 2; width: parent.width / 2; height: parent.height / 2; color: "blue" }
    Rectangle { x: parent.width / 2; y: parent.height / 2; width: parent.width / 2; height: parent.height / 2; color: "yellow" }
}
