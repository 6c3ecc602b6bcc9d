# CanvasViews: the slide canvas's views (Qt Quick) over the canvas model: the editable slide, its
# object, text, emoji and image views, the camera bubble, the backgrounds, the per-object toolbar, the
# round record button and the view recorder, with the list models, invokables and rules behind them.
# The QML files join the module's QML module (Tarnvik.Recorder) through recorder_qml_files.
list(APPEND recorder_sources
    ${CMAKE_CURRENT_LIST_DIR}/CameraBubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CameraBubbleRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CanvasImageProvider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CanvasObjectToolbar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CanvasRecorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContentSizeSteps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CanvasViewTypes.h
    ${CMAKE_CURRENT_LIST_DIR}/DroppedPicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EmojiCatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageFrame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PinchGesture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SelectionRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlideBackgroundView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlideContainer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlideEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlideObjectsModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlidePreviewRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewRecorderTimeline.cpp
)
set(canvas_views_qml
    CanvasObjectContentView.qml
    CanvasObjectToolbarButton.qml
    CanvasObjectToolbarView.qml
    CanvasObjectView.qml
    EmojiPalette.qml
    EmojiPickerView.qml
    ObjectImageView.qml
    RecordButton.qml
    SelectionRectangle.qml
    SlideCameraOverlayView.qml
    SlideContainerView.qml
    SlideKeyActions.qml
    SlideView.qml
    TextObjectView.qml
)
list(TRANSFORM canvas_views_qml PREPEND CanvasViews/qml/)
list(APPEND recorder_qml_files ${canvas_views_qml})
list(APPEND recorder_qml_resources CanvasViews/resources/emoji.tsv)
