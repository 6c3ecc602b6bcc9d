# Laser: laser-pointer strokes drawn over the region picker and the slides, and drag classification.
list(APPEND recorder_sources
    ${CMAKE_CURRENT_LIST_DIR}/DragMovement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaserPointer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaserPointerView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaserStrokes.cpp
)
