import QtQuick
import QtQuick.Controls
import Tarnvik.UICore
import Tarnvik.App

// The settings window: the two recording preferences, launch at login, sign out and the version.
// Its model is a SettingsViewModel.
Item {
    id: view

    required property SettingsViewModel model

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64

    Rectangle {
        anchors.fill: parent
        color: Colors.bgSurface
    }

    Column {
        id: column
        x: 32
        y: 32
        spacing: 16

        CheckBox {
            objectName: "showMouseCursor"
            text: qsTr("Show mouse cursor in screen recordings")
            checked: view.model.settings.showMouseCursor
            onToggled: view.model.settings.showMouseCursor = checked
        }
        CheckBox {
            objectName: "showMouseClicks"
            text: qsTr("Show mouse clicks in screen recordings if cursor is enabled")
            checked: view.model.settings.showMouseClicks
            enabled: view.model.settings.showMouseCursor
            onToggled: view.model.settings.showMouseClicks = checked
        }
        CheckBox {
            objectName: "launchAtLogin"
            text: qsTr("Launch at login")
            checked: view.model.launchAtLogin
            onToggled: view.model.launchAtLogin = checked
        }
        Text {
            objectName: "launchAtLoginProblem"
            visible: text.length > 0
            width: 380
            wrapMode: Text.Wrap
            text: view.model.launchAtLoginProblem
            color: Colors.inkRed
            font.pixelSize: 11
        }
        Rectangle {
            width: column.width
            height: 1
            color: Colors.border
        }
        Button {
            objectName: "signOut"
            text: qsTr("Sign out")
            onClicked: view.model.signOut()
        }
        Text {
            objectName: "version"
            text: view.model.versionText
            color: Colors.inkMuted
            font.pixelSize: 11
        }
    }
}
