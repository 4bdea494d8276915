# torva_windows_resources(target DESCRIPTION text [ICON file]): gives a Windows
# program its version resource (the project's version, which the About box
# shows), the manifest of cmake/windows and, when named, its icon. Compiled
# with windres; nothing on other systems.
function(torva_windows_resources target)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(arg "" "DESCRIPTION;ICON" "" ${ARGN})
    set(TORVA_RC_NAME ${target})
    set(TORVA_RC_DESCRIPTION ${arg_DESCRIPTION})
    set(TORVA_RC_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest)
    set(TORVA_RC_ICON "")
    if(arg_ICON)
        set(TORVA_RC_ICON "1 ICON \"${arg_ICON}\"")
    endif()
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${TORVA_RC_MANIFEST} ${arg_ICON})
endfunction()
