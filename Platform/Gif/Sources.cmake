# The GIF encoder over libimagequant (palettes and dithering) and cgif (the file).
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
pkg_check_modules(CGIF REQUIRED IMPORTED_TARGET cgif)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/GifEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GifFrameQuantizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LargeBlockCache.cpp
)
list(APPEND platform_libraries
    PkgConfig::IMAGEQUANT
    PkgConfig::CGIF
)
