# The screen as the recorder sees it: displays, the display list and their Null stand-ins, and the error
# of screen capture.
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/Display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullDisplayList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullScreenInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenCaptureError.h
)
