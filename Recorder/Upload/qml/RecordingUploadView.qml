import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tarnvik.Recorder
import Tarnvik.UICore

// The whole upload of one recording as one form over a RecordingUploadViewModel: the movie, the choice
// between the library and a series, a title or a series, the progress while uploading and one wide
// upload button. It makes no difference between movies and GIFs and shows nothing of the outcome.
Item {
    id: form

    required property var viewModel

    implicitWidth: 600
    implicitHeight: 600

    Rectangle {
        anchors.fill: parent
        color: Colors.bgSurface
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 16

        // Made with a new player each time the form is shown, paused when it no longer is.
        MoviePreview {
            objectName: "moviePreview"
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: form.viewModel.videoUrl
        }

        TabBar {
            objectName: "destinationChoice"
            Layout.fillWidth: true
            currentIndex: form.viewModel.isSeriesSelected ? 1 : 0

            TabButton {
                objectName: "librarySegment"
                text: qsTr("Upload video")
                onClicked: form.viewModel.isSeriesSelected = false
            }
            TabButton {
                objectName: "seriesSegment"
                text: qsTr("Add to series")
                onClicked: form.viewModel.isSeriesSelected = true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16

            ColumnLayout {
                visible: form.viewModel.isLibrarySelected
                Layout.fillWidth: true
                spacing: 4

                Label {
                    text: qsTr("Title")
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                TextField {
                    objectName: "titleField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    padding: 8
                    placeholderText: ""
                    text: form.viewModel.title
                    enabled: !form.viewModel.isUploading
                    color: enabled ? Colors.ink : Colors.inkMuted
                    background: Rectangle {
                        color: Colors.bgSurface1
                        radius: 8
                    }
                    onTextEdited: form.viewModel.title = text
                }
            }

            ColumnLayout {
                visible: form.viewModel.isSeriesSelected
                Layout.fillWidth: true
                spacing: 4

                Label {
                    text: qsTr("Series")
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                AbstractButton {
                    id: seriesMenuButton
                    objectName: "seriesMenu"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    enabled: !form.viewModel.isUploading
                    onClicked: seriesMenu.open()
                    background: Rectangle {
                        color: Colors.bgSurface1
                        radius: 8
                    }
                    contentItem: RowLayout {
                        Text {
                            objectName: "seriesMenuLabel"
                            Layout.leftMargin: 16
                            Layout.fillWidth: true
                            text: form.viewModel.selectedSeriesId.length > 0 ? form.viewModel.selectedSeriesName
                                                                             : "Choose series"
                            color: seriesMenuButton.enabled ? Colors.ink : Colors.inkMuted
                            elide: Text.ElideRight
                        }
                        IconImage {
                            Layout.rightMargin: 16
                            source: Images.symbol("chevron.right")
                            sourceSize: Qt.size(12, 12)
                            color: seriesMenuButton.enabled ? Colors.ink : Colors.inkMuted
                        }
                    }

                    // Opens below its button, its items in the list's order from the top.
                    Menu {
                        id: seriesMenu
                        objectName: "seriesMenuPopup"
                        y: seriesMenuButton.height
                        width: seriesMenuButton.width

                        Instantiator {
                            model: form.viewModel.seriesEntries
                            delegate: MenuItem {
                                required property var modelData
                                required property int index
                                // The chosen series by its id: also after the list was fetched again.
                                readonly property bool isChosen: modelData.id === form.viewModel.selectedSeriesId
                                objectName: "seriesMenuItem" + index
                                text: modelData.name
                                icon.source: isChosen ? Images.symbol("checkmark") : ""
                                onTriggered: form.viewModel.selectedSeriesIndex = index
                            }
                            onObjectAdded: (index, item) => seriesMenu.insertItem(index, item)
                            onObjectRemoved: (index, item) => seriesMenu.removeItem(item)
                        }
                    }
                }
            }

            ProgressBar {
                objectName: "uploadProgress"
                visible: form.viewModel.isUploading
                Layout.fillWidth: true
                from: 0
                to: 1
                value: form.viewModel.uploadProgress
            }
        }

        Button {
            id: uploadButton
            objectName: "uploadButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 42
            text: form.viewModel.uploadButtonTitle
            enabled: form.viewModel.uploadButtonEnabled
            opacity: enabled ? 1 : 0.75
            onClicked: form.viewModel.upload()
            contentItem: Text {
                text: uploadButton.text
                color: "white"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                objectName: "uploadButtonBackground"
                color: uploadButton.enabled ? Colors.inkBlue : "gray"
                radius: 8
            }
        }
    }
}
