# Writes the program's desktop entry, run both when the build is configured (the entry of the build
# tree's program, which scripts/run installs) and when the program is installed (the entry of the
# installed program). A script of its own, so that the install step can include it.

# tarnvik_write_desktop_entry(<template> <output> <executable>)
function(tarnvik_write_desktop_entry template output executable)
    # Quoted only when it must be: simple desktop launchers (xdg-open without a desktop) take the
    # quotes as part of the path.
    set(TARNVIK_EXECUTABLE "${executable}")
    if(NOT TARNVIK_EXECUTABLE MATCHES "^[A-Za-z0-9/._+-]+$")
        string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" TARNVIK_EXECUTABLE "${TARNVIK_EXECUTABLE}")
        string(REPLACE "%" "%%" TARNVIK_EXECUTABLE "${TARNVIK_EXECUTABLE}")
        set(TARNVIK_EXECUTABLE "\"${TARNVIK_EXECUTABLE}\"")
    endif()
    configure_file("${template}" "${output}" @ONLY)
endfunction()
