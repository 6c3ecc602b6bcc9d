# Window system: what the floating windows of a recording need of the window system beyond Qt (every
# desktop, pointer pass-through, shaped windows, compositing), and its Null stand-in.
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/NullWindowSystem.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowSystem.cpp
)
