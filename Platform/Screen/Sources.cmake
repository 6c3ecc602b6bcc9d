# Screen capture: the displays (RandR outputs, the primary as main display) and the X11 screen input
# (MIT-SHM grabs, XFixes cursor, XInput 2 clicks), their Null stand-ins, and the one place that
# chooses between them (ScreenCapture).
pkg_check_modules(XCB_CAPTURE REQUIRED IMPORTED_TARGET xcb xcb-shm xcb-xfixes xcb-randr xcb-xinput)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/ClickMarkers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CursorOverlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullDisplayList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullScreenInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenCapture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenCaptureError.h
    ${CMAKE_CURRENT_LIST_DIR}/ShmPixelStorage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11Connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11DisplayList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11ScreenInput.cpp
)
list(APPEND platform_libraries PkgConfig::XCB_CAPTURE)
