# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Installs the build tree into DESTDIR with prefix /usr, as the Debian package does, and
# checks that every file of the desktop application is there and fits with the others.
#   cmake -DBUILD_DIR=… -DDESTDIR=… -DAPP_ID=… -DICON_SIZES=16;32;… -DVERSION=… -P check-install.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR DESTDIR APP_ID ICON_SIZES VERSION)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${DESTDIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR}
            ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(root ${DESTDIR}/usr)

function(expect_file path)
    if(NOT EXISTS ${root}/${path} OR IS_DIRECTORY ${root}/${path})
        message(SEND_ERROR "missing: /usr/${path}")
    endif()
endfunction()

# The program.
expect_file(bin/tent-lesson)
if(EXISTS ${root}/bin/tent-lesson)
    file(READ ${root}/bin/tent-lesson elf LIMIT 4 HEX)
    if(NOT elf STREQUAL "7f454c46")
        message(SEND_ERROR "/usr/bin/tent-lesson is not an executable")
    endif()
endif()

# The desktop entry: named after the id, starting the installed program, showing its icon.
set(desktop share/applications/${APP_ID}.desktop)
expect_file(${desktop})
if(EXISTS ${root}/${desktop})
    file(STRINGS ${root}/${desktop} lines ENCODING UTF-8)
    foreach(wanted "Exec=tent-lesson" "Icon=${APP_ID}" "Type=Application"
                   "Name[ja]=１次方程式の利用" "Categories=Education;Math;")
        if(NOT wanted IN_LIST lines)
            message(SEND_ERROR "/usr/${desktop} lacks the line '${wanted}'")
        endif()
    endforeach()
endif()

# The metainfo: the same id, launching that desktop entry.
set(metainfo share/metainfo/${APP_ID}.metainfo.xml)
expect_file(${metainfo})
if(EXISTS ${root}/${metainfo})
    file(READ ${root}/${metainfo} xml)
    foreach(wanted "<id>${APP_ID}</id>"
                   "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
                   "<content_rating type=\"oars-1.1\"" "<release version=\"${VERSION}\" date=\"")
        string(FIND "${xml}" "${wanted}" at)
        if(at EQUAL -1)
            message(SEND_ERROR "/usr/${metainfo} lacks '${wanted}'")
        endif()
    endforeach()
endif()

# The icon: the scalable drawing, and a PNG of the right size in each fixed-size folder.
set(svg share/icons/hicolor/scalable/apps/${APP_ID}.svg)
expect_file(${svg})
if(EXISTS ${root}/${svg})
    file(READ ${root}/${svg} text LIMIT 4096)
    if(NOT text MATCHES "<svg")
        message(SEND_ERROR "/usr/${svg} is not an SVG drawing")
    endif()
endif()
foreach(size IN LISTS ICON_SIZES)
    set(png share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    expect_file(${png})
    if(NOT EXISTS ${root}/${png})
        continue()
    endif()
    # The signature, then the IHDR chunk: width and height as 32-bit big-endian numbers.
    file(READ ${root}/${png} head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 24 8 chunk)
    string(SUBSTRING "${head}" 32 8 width)
    string(SUBSTRING "${head}" 40 8 height)
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
        message(SEND_ERROR "/usr/${png} is not a PNG image")
        continue()
    endif()
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        message(SEND_ERROR "/usr/${png} is ${width}×${height}, not ${size}×${size}")
    endif()
endforeach()

# The manual pages, English and Japanese. The Debian packages add the copyright file and
# the changelog, and compress them.
foreach(path share/man/man1/tent-lesson.1 share/man/ja/man1/tent-lesson.1)
    expect_file(${path})
endforeach()

message(STATUS "Installed tree checked in ${DESTDIR}")
