# Window system: what the floating windows of a recording need of the window system beyond Qt (every
# desktop, pointer pass-through, shaped windows, compositing), over X11.
pkg_check_modules(WINDOW_SYSTEM_XCB REQUIRED IMPORTED_TARGET xcb xcb-shape)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/NullWindowSystem.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowSystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11WindowSystem.cpp
)
list(APPEND platform_libraries PkgConfig::WINDOW_SYSTEM_XCB)
