# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Run by cpack on the staged files, before it makes the Debian package.
#
# CPack fills Depends with dpkg-shlibdeps, which needs the `file` utility to find the
# program among the staged files. Without dpkg-shlibdeps it only warns and makes a package
# that does not depend on libc6, libstdc++6 or the Qt libraries; stop instead.
foreach(tool IN ITEMS dpkg-shlibdeps:dpkg-dev file:file)
    string(REPLACE ":" ";" tool ${tool})
    list(GET tool 0 program)
    list(GET tool 1 package)
    # Looked for on PATH alone, as dpkg-shlibdeps itself looks for dpkg.
    find_program(found_${program} ${program} NO_CACHE
                 NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH)
    if(NOT found_${program})
        message(FATAL_ERROR
            "${program} is not installed, so the package's Depends cannot be worked out "
            "from the program. Install it (Debian package ${package}): "
            "sudo apt-get install dpkg-dev file")
    endif()
endforeach()

# CPack strips debugging symbols; Debian's packages also lose the compiler's version notes.
if(CPACK_TENT_STRIP)
    file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
    foreach(program IN LISTS programs)
        execute_process(
            COMMAND ${CPACK_TENT_STRIP} --remove-section=.comment --remove-section=.note
                    ${program}
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${CPACK_TENT_STRIP} failed on ${program}")
        endif()
    endforeach()
endif()
