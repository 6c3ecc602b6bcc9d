# The canvas model: objects, slides, backgrounds, the slideshow controller and the draft store.
list(APPEND recorder_sources
    Canvas/Anchor.cpp
    Canvas/Angle.cpp
    Canvas/CameraPosition.cpp
    Canvas/CameraRotation.h
    Canvas/CanvasCoding.cpp
    Canvas/CanvasError.h
    Canvas/CanvasIdentifier.cpp
    Canvas/CanvasMetrics.h
    Canvas/CanvasObject.cpp
    Canvas/CanvasObjectClipboard.cpp
    Canvas/CanvasObjectCoding.cpp
    Canvas/DraftAssets.cpp
    Canvas/DraftFiles.cpp
    Canvas/Presentation.cpp
    Canvas/PresentationExporter.cpp
    Canvas/Slide.cpp
    Canvas/SlideBackground.cpp
    Canvas/SlideExporter.cpp
    Canvas/Slideshow.cpp
    Canvas/SlideshowState.h
    Canvas/SlideshowWriter.cpp
    Canvas/Throttle.cpp
)
