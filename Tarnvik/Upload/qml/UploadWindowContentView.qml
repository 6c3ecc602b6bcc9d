import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Tarnvik.Recorder
import Tarnvik.UICore
import Tarnvik.App

// The upload window: the preview of the file, then the upload form, the progress while uploading or the
// link once uploaded, then the buttons; an alert tells of errors. Its model is an UploadWindowContent.
Item {
    id: view

    required property UploadWindowContent model
    readonly property var viewModel: model.viewModel
    readonly property string kind: model.kindWord

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        color: Colors.bgSurface
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 8

        Loader {
            objectName: "preview"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 600
            Layout.minimumHeight: 400
            Layout.margins: 8
            sourceComponent: view.viewModel.isGif ? gifPreview : moviePreview
        }

        ColumnLayout {
            objectName: "uploadedMessage"
            visible: view.viewModel.hasUploadedVideo
            Layout.alignment: Qt.AlignHCenter
            spacing: 8

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("%1 uploaded successfully!").arg(view.model.capitalizedKindWord)
            }
            Text {
                objectName: "videoLink"
                Layout.alignment: Qt.AlignHCenter
                text: view.viewModel.uploadedVideoLink
                color: Colors.inkBlue
                font.underline: true
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.model.openVideoLink()
                }
            }
        }

        ColumnLayout {
            objectName: "uploadProgress"
            visible: !view.viewModel.hasUploadedVideo && view.viewModel.isUploading
            Layout.fillWidth: true
            Layout.margins: 16

            Label {
                text: qsTr("Uploading\u2026")
            }
            ProgressBar {
                objectName: "uploadProgressBar"
                Layout.fillWidth: true
                from: 0
                to: 1
                value: view.viewModel.uploadProgress
            }
        }

        ColumnLayout {
            objectName: "uploadForm"
            visible: !view.viewModel.hasUploadedVideo && !view.viewModel.isUploading
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 16

            TabBar {
                objectName: "destinationChoice"
                visible: !view.viewModel.isGif
                Layout.alignment: Qt.AlignHCenter
                currentIndex: view.viewModel.isSeriesSelected ? 1 : 0

                TabButton {
                    objectName: "librarySegment"
                    text: qsTr("Upload %1").arg(view.kind)
                    width: implicitWidth
                    onClicked: view.viewModel.isSeriesSelected = false
                }
                TabButton {
                    objectName: "seriesSegment"
                    text: qsTr("Add to series")
                    width: implicitWidth
                    onClicked: view.viewModel.isSeriesSelected = true
                }
            }

            RowLayout {
                objectName: "seriesRow"
                visible: !view.viewModel.isGif && view.viewModel.isSeriesSelected
                Layout.fillWidth: true
                spacing: 8

                Label {
                    text: qsTr("Series")
                }
                ComboBox {
                    objectName: "seriesChooser"
                    Layout.fillWidth: true
                    model: view.viewModel.seriesEntries
                    textRole: "name"
                    enabled: view.viewModel.seriesEntries.length > 0
                    currentIndex: view.viewModel.selectedSeriesIndex
                    displayText: currentIndex < 0 ? "" : currentText
                    onActivated: index => view.viewModel.selectedSeriesIndex = index
                }
            }

            Label {
                objectName: "seriesFetchFailure"
                visible: !view.viewModel.isGif && view.viewModel.isSeriesSelected
                         && view.model.seriesFetchFailure.length > 0
                Layout.fillWidth: true
                Layout.maximumWidth: 560
                wrapMode: Text.Wrap
                color: Colors.inkRed
                text: qsTr("The series could not be loaded: %1").arg(view.model.seriesFetchFailure)
            }

            RowLayout {
                objectName: "titleRow"
                visible: view.viewModel.isGif || !view.viewModel.isSeriesSelected
                Layout.fillWidth: true
                spacing: 4

                Label {
                    text: qsTr("Title")
                }
                TextField {
                    objectName: "titleField"
                    Layout.fillWidth: true
                    placeholderText: ""
                    text: view.viewModel.title
                    onTextEdited: view.viewModel.title = text
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Colors.border
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16

            Button {
                objectName: "copyLinkButton"
                visible: view.viewModel.hasUploadedVideo
                text: qsTr("Copy link")
                onClicked: view.model.copyLink()
            }
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "saveButton"
                visible: view.model.isRecording
                enabled: !view.model.saver.isSaving
                text: qsTr("Save %1 locally").arg(view.kind)
                onClicked: view.model.saver.save(view.Window.window)
            }
            Button {
                objectName: "uploadButton"
                visible: !view.viewModel.hasUploadedVideo
                highlighted: true
                enabled: view.viewModel.uploadButtonEnabled
                text: view.viewModel.isLibrarySelected ? qsTr("Upload %1").arg(view.kind)
                                                       : qsTr("Post %1").arg(view.kind)
                onClicked: view.viewModel.upload()
            }
        }
    }

    Component {
        id: moviePreview
        MoviePreview {
            source: view.viewModel.videoUrl
        }
    }
    Component {
        id: gifPreview
        GifView {
            gifUrl: view.viewModel.videoUrl
        }
    }

    Dialog {
        id: errorAlert
        objectName: "errorAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(420, view.width - 32)
        title: view.viewModel.errorTitle
        standardButtons: Dialog.Ok

        Label {
            objectName: "errorMessage"
            anchors.left: parent.left
            anchors.right: parent.right
            text: view.viewModel.errorMessage
            wrapMode: Text.Wrap
        }
        // Dismissed in any way, the error is cleared.
        onClosed: view.viewModel.clearErrorInfo()
    }

    function showErrorIfAny() {
        if (view.viewModel.hasErrorInfo)
            errorAlert.open()
    }
    // The content says which of the model's errors are for the alert.
    Connections {
        target: view.model
        function onAlertRequested() {
            view.showErrorIfAny()
        }
    }
    Component.onCompleted: showErrorIfAny()
}
