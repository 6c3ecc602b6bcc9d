import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Tarnvik.UICore
import Tarnvik.App

// The sign-in window: a full-bleed picture under a purple gradient, and at the bottom a card with the
// logo, the headline and "Get started" (the default button: Return presses it). What went wrong with
// the last sign-in shows above the button, with the sign-in page's address to copy when no browser
// could open it. Its model is the controller's SignIn.
Item {
    id: view

    required property SignIn model

    implicitWidth: 450
    implicitHeight: 600

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: button.enabled
        onActivated: view.model.signIn()
    }

    Image {
        anchors.fill: parent
        source: Images.loginBackground
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(1000, 1000)
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(Colors.brandPurple900.r, Colors.brandPurple900.g, Colors.brandPurple900.b, 0) }
            GradientStop { position: 1; color: Colors.brandPurple900 }
        }
    }

    Rectangle {
        id: card
        objectName: "card"
        anchors.left: parent.left
        anchors.right: parent.right
        // The lower rounded corners sit below the window's edge.
        y: parent.height - height + 16
        height: content.implicitHeight + 16 + 16
        radius: 16
        color: Colors.bgSurface

        Column {
            id: content
            anchors.top: parent.top
            anchors.topMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: logo.width
                height: 16 + logo.height

                Image {
                    id: logo
                    anchors.bottom: parent.bottom
                    source: Images.loginLogoFull
                    height: 36
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: 36
                }
            }

            Row {
                objectName: "headline"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10

                Text {
                    text: qsTr("Your")
                    color: Colors.ink
                    font.pixelSize: 46
                    font.bold: true
                }
                Item {
                    width: videoText.implicitWidth
                    height: videoText.implicitHeight

                    // The software renderer draws no shader effects: there the word takes the
                    // gradient's middle colour.
                    readonly property bool drawsGradients: GraphicsInfo.api !== GraphicsInfo.Software

                    Text {
                        id: videoText
                        text: qsTr("video")
                        font.pixelSize: 46
                        font.bold: true
                        color: Colors.loginLogoTextGradient2
                        visible: !parent.drawsGradients
                    }
                    LinearGradient {
                        visible: parent.drawsGradients
                        anchors.fill: parent
                        source: videoText
                        start: Qt.point(0, 0)
                        end: Qt.point(width, height)
                        gradient: Gradient {
                            GradientStop { position: 0; color: Colors.loginLogoTextGradient1 }
                            GradientStop { position: 0.33; color: Colors.loginLogoTextGradient2 }
                            GradientStop { position: 0.66; color: Colors.loginLogoTextGradient3 }
                            GradientStop { position: 1; color: Colors.loginLogoTextGradient4 }
                        }
                    }
                }
                Text {
                    text: qsTr("hub")
                    color: Colors.ink
                    font.pixelSize: 46
                    font.bold: true
                }
            }

            Item {
                width: 1
                height: 8
            }

            Text {
                objectName: "failureMessage"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(360, view.width - 48)
                visible: text.length > 0
                text: view.model.failureMessage
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Colors.inkRed
                font.pixelSize: 13
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: view.model.pageAddress.length > 0
                spacing: 8

                TextField {
                    objectName: "pageAddress"
                    width: Math.min(360, view.width - 48) - copyButton.width - 8
                    readOnly: true
                    selectByMouse: true
                    text: view.model.pageAddress
                    // The start of the address, where its host is, rather than its end.
                    onTextChanged: cursorPosition = 0
                }
                Button {
                    id: copyButton
                    objectName: "copyPageAddress"
                    text: qsTr("Copy")
                    onClicked: view.model.copyPageAddress()
                }
            }

            Item {
                width: 1
                height: 4
            }

            AbstractButton {
                id: button
                objectName: "getStarted"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(300, view.width - 32)
                height: 44
                enabled: !view.model.isLoading
                onClicked: view.model.signIn()

                background: Rectangle {
                    radius: 8
                    color: Colors.inkPurple
                    opacity: button.enabled ? 1 : 0.6

                    // Keyboard focus shows as a ring around the button.
                    Rectangle {
                        objectName: "focusRing"
                        anchors.fill: parent
                        anchors.margins: -4
                        radius: 11
                        color: "transparent"
                        border.width: 2
                        border.color: Colors.inkPurple
                        visible: button.visualFocus
                    }
                }
                contentItem: Row {
                    spacing: 6
                    Item {
                        width: (parent.width - label.implicitWidth - (spinner.visible ? spinner.width + 6 : 0)) / 2
                        height: 1
                    }
                    Text {
                        id: label
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Get started")
                        color: Colors.inkInverted
                        font.pixelSize: 15
                        font.bold: true
                    }
                    BusyIndicator {
                        id: spinner
                        objectName: "spinner"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.model.isLoading
                        running: visible
                        width: 20
                        height: 20
                    }
                }
            }

            Item {
                width: 1
                height: 32
            }
        }
    }
}
