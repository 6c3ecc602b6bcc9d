# Everything that speaks to the X server through xcb: the connection, RandR displays, the screen input
# (MIT-SHM grabs, XFixes cursor, XInput 2 clicks) and the window hints of floating windows.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-shm xcb-xfixes xcb-randr xcb-xinput xcb-shape)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/ClickMarkers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CursorOverlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedX11Connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShmPixelStorage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11Connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11DisplayList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11ScreenInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11WindowSystem.cpp
)
list(APPEND platform_libraries
    PkgConfig::XCB
)
