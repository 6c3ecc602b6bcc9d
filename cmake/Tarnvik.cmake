# Settings every target of ours shares.

# Compiler warnings for our own code; other libraries' headers come in as system headers.
function(tarnvik_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wnon-virtual-dtor)
    if(CMAKE_UNITY_BUILD)
        # The presets build in unity batches: up to 16 of a target's .cpp files are compiled as one, so
        # file-local names (anonymous namespaces, file-scope statics and aliases) must differ between a
        # target's files. A batch includes the .cpp files, so GCC takes a test fixture in an anonymous
        # namespace for one declared in a header.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(TARNVIK_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE
        QT_DISABLE_DEPRECATED_BEFORE=0x060400
        QT_NO_URL_CAST_FROM_STRING)
endfunction()

# A module library: tarnvik_add_module(Util SOURCES ... LIBRARIES ...).
# Modules are static so that the tests link exactly the code the application runs.
function(tarnvik_add_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBRARIES;PRIVATE_LIBRARIES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    add_library(Tarnvik::${name} ALIAS ${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBRARIES} PRIVATE ${ARG_PRIVATE_LIBRARIES})
    tarnvik_target_defaults(${name})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, except those named.
function(tarnvik_add_subfolders)
    cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(entry IN LISTS entries)
        if(NOT entry IN_LIST ARG_EXCEPT AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
            add_subdirectory(${entry})
        endif()
    endforeach()
endfunction()

# A module made of areas: includes each named area's Sources.cmake in the caller's scope, so that the
# areas can append to the module's source and library lists. A named area that is missing is an error.
macro(tarnvik_include_areas)
    foreach(area IN ITEMS ${ARGN})
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/Sources.cmake)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${area}/Sources.cmake is missing")
        endif()
        include(${CMAKE_CURRENT_SOURCE_DIR}/${area}/Sources.cmake)
    endforeach()
endmacro()
