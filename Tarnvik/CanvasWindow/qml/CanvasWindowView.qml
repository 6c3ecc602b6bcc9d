import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarnvik.UICore
import Tarnvik.Recorder
import Tarnvik.App

// The canvas window: the toolbar across the top, the slide sidebar on the left, the current slide at
// the slideshow's aspect ratio in the middle with the 3-2-1 countdown over it, and the background
// picker as a sheet while it is open. At least 800 × 600, 1200 × 800 at first.
Item {
    id: root
    objectName: "canvasWindow"

    required property CanvasWindowModel model
    readonly property Slideshow slideshow: model.slideshow

    implicitWidth: 1200
    implicitHeight: 800

    Rectangle {
        anchors.fill: parent
        color: Colors.bgSurface
    }

    CanvasToolbar {
        id: toolbar
        objectName: "canvasToolbar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        model: root.model
    }

    RowLayout {
        anchors { left: parent.left; right: parent.right; top: toolbar.bottom; bottom: parent.bottom }
        anchors.rightMargin: 16
        spacing: 0

        Item { Layout.fillWidth: true; Layout.minimumWidth: 0 }

        SlideshowSidebarView {
            Layout.preferredWidth: 182
            Layout.fillHeight: true
            sidebar: root.model.sidebar
            slideshow: root.slideshow
        }

        Item { Layout.fillWidth: true; Layout.minimumWidth: 0 }

        // The slide area keeps the slideshow's aspect ratio inside the space it is given.
        Item {
            id: slideArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 10000

            readonly property real ratio: root.model.aspectRatio
            // Whole, even points, so that the recorded region and the movie's frame match exactly.
            readonly property size fitted: width / height > ratio
                ? Qt.size(2 * Math.floor(height * ratio / 2), 2 * Math.floor(height / 2))
                : Qt.size(2 * Math.floor(width / 2), 2 * Math.floor(width / ratio / 2))

            // The slide's shadow: black at a third of full strength, 10 points wide.
            Rectangle {
                anchors.fill: canvas
                anchors.margins: -10
                radius: 10
                color: "black"
                opacity: 0.12
            }
            Rectangle {
                anchors.fill: canvas
                anchors.margins: -3
                radius: 4
                color: "black"
                opacity: 0.21
            }

            SlideContainerView {
                id: canvas
                objectName: "slideContainer"
                x: Math.round((slideArea.width - width) / 2)
                y: Math.round((slideArea.height - height) / 2)
                width: slideArea.fitted.width
                height: slideArea.fitted.height
                slideshow: root.slideshow
                cameraFeed: root.model.cameraFeed
                keyboardActionsEnabled: root.model.backgroundPicker === null
                onFailed: (message) => failure.show(message)
            }
            Connections {
                target: canvas.model
                function onCanvasResized() { root.model.sidebar.canvasDidResize() }
            }

            CountdownBadge {
                anchors.centerIn: canvas
                count: root.model.countdown
            }
        }

        Item { Layout.fillWidth: true; Layout.minimumWidth: 0 }
    }

    // What went wrong with a slide, shown over the bottom of the window for a few seconds.
    Rectangle {
        id: failure
        objectName: "failureBanner"
        property string message
        function show(text) { message = text; visible = true; hideTimer.restart() }
        visible: false
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 16 }
        width: failureText.implicitWidth + 24
        height: failureText.implicitHeight + 16
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.8)
        Text {
            id: failureText
            anchors.centerIn: parent
            text: failure.message
            color: "white"
        }
        Timer { id: hideTimer; interval: 5000; onTriggered: failure.visible = false }
    }

    Popup {
        id: backgroundSheet
        objectName: "backgroundSheet"
        modal: true
        dim: true
        closePolicy: Popup.NoAutoClose
        x: (root.width - width) / 2
        y: 0
        padding: 0
        contentItem: Loader {
            active: root.model.backgroundPicker !== null
            sourceComponent: CanvasBackgroundPickerView { picker: root.model.backgroundPicker }
        }
        Connections {
            target: root.model
            function onBackgroundPickerChanged() {
                if (root.model.backgroundPicker)
                    backgroundSheet.open()
                else
                    backgroundSheet.close()
            }
        }
    }
}
