# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Installs the program like a desktop application — desktop entry, AppStream metainfo, the
# icon in the hicolor theme, manual pages, copyright and changelog — and describes the
# Debian package that `cpack -G DEB` makes from the installed files.

# The one name of the application for the desktop: desktop entry, metainfo and icon.
set(TENT_APP_ID io.github.tentlesson.TentLesson)
set(TENT_HOMEPAGE https://tentlesson.github.io/)
set(tent_data ${CMAKE_CURRENT_SOURCE_DIR}/data)

install(FILES ${tent_data}/${TENT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tent_data}/${TENT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the scalable drawing as it is, and PNGs rendered from it at build time. The
# small sizes have drawings of their own, pixel by pixel, to stay sharp at 16 and 32 pixels.
# A plain variable, not a cached one: a build tree configured before the drawings moved
# would otherwise keep looking where they were.
set(TENT_ICON_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/pictures/icon.svg)
set(TENT_ICON_SIZES 16 32 48 128 256)

if(NOT EXISTS ${TENT_ICON_SOURCE})
    message(WARNING "No icon drawing at ${TENT_ICON_SOURCE}: the icon is not installed")
else()
    # A tool run on the build machine; a cross build names a host build of it.
    if(CMAKE_CROSSCOMPILING)
        find_program(TENT_RENDER_ICON tent-render-icon REQUIRED)
        set(tent_render_icon ${TENT_RENDER_ICON})
    else()
        add_executable(tent-render-icon tools/render-icon.cpp)
        target_link_libraries(tent-render-icon PRIVATE Qt6::Gui Qt6::Svg)
        set(tent_render_icon tent-render-icon)
    endif()

    get_filename_component(tent_icon_dir ${TENT_ICON_SOURCE} DIRECTORY)
    set(tent_icon_theme ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
    set(tent_icon_files)
    foreach(size IN LISTS TENT_ICON_SIZES)
        set(source ${TENT_ICON_SOURCE})
        if(EXISTS ${tent_icon_dir}/icon-${size}.svg)
            set(source ${tent_icon_dir}/icon-${size}.svg)
        endif()
        set(png ${tent_icon_theme}/${size}x${size}/apps/${TENT_APP_ID}.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${tent_icon_theme}/${size}x${size}/apps
            COMMAND ${tent_render_icon} ${source} ${size} ${png}
            DEPENDS ${source} ${tent_render_icon}
            COMMENT "Rendering the ${size}×${size} icon"
            VERBATIM)
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        list(APPEND tent_icon_files ${png})
    endforeach()
    add_custom_target(tent-icons ALL DEPENDS ${tent_icon_files})
    install(FILES ${TENT_ICON_SOURCE}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${TENT_APP_ID}.svg)
endif()

# The manual pages and the changelog, compressed as Debian installs them: gzip -9 with no
# name or time in the header, so that a rebuild gives the same bytes. The changelog is
# written from the metainfo's releases, the one place the release notes are kept.
find_program(TENT_GZIP gzip REQUIRED)
set(CPACK_PACKAGE_CONTACT "The tent-lesson developers <tentlesson@users.noreply.github.com>")
set(tent_doc_build ${CMAKE_CURRENT_BINARY_DIR}/doc)
set(tent_doc_files)

function(tent_compressed_copy source output)
    add_custom_command(
        OUTPUT ${output}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
        COMMAND ${TENT_GZIP} -9nf ${output}
        DEPENDS ${source}
        VERBATIM)
endfunction()

# The English page, and the Japanese one in the folder of its language.
foreach(folder IN ITEMS . ja)
    set(built ${tent_doc_build}/man/${folder}/tent-lesson.1)
    file(MAKE_DIRECTORY ${tent_doc_build}/man/${folder})
    tent_compressed_copy(${tent_data}/man/${folder}/tent-lesson.1 ${built})
    cmake_path(NORMAL_PATH built)
    cmake_path(SET destination NORMALIZE ${CMAKE_INSTALL_MANDIR}/${folder}/man1)
    install(FILES ${built}.gz DESTINATION ${destination})
    list(APPEND tent_doc_files ${built}.gz)
endforeach()

add_custom_command(
    OUTPUT ${tent_doc_build}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DMETAINFO=${tent_data}/${TENT_APP_ID}.metainfo.xml
            -DPACKAGE=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION}
            -DMAINTAINER=${CPACK_PACKAGE_CONTACT} -DOUTPUT=${tent_doc_build}/changelog
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianChangelog.cmake
    COMMAND ${TENT_GZIP} -9nf ${tent_doc_build}/changelog
    DEPENDS ${tent_data}/${TENT_APP_ID}.metainfo.xml
            ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianChangelog.cmake
    COMMENT "Writing the changelog from the metainfo's releases"
    VERBATIM)
list(APPEND tent_doc_files ${tent_doc_build}/changelog.gz)
add_custom_target(tent-docs ALL DEPENDS ${tent_doc_files})

# The copyright file in Debian's machine-readable format carries the licence text.
install(FILES ${tent_data}/copyright ${tent_doc_build}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: tent-lesson_<version>_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tent-lesson)
set(CPACK_PACKAGE_VENDOR "The tent-lesson developers")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TENT_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maths lesson animation: children walk into tents")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A teaching animation for a lesson on linear equations (１次方程式の利用).\n"
    "Eighteen children walk, one by one, into tents. With three to a tent six\n"
    "children are left over (3x + 6); with five to a tent the last tent keeps two\n"
    "places empty (5x − 2). Two number lines count along.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends come from dpkg-shlibdeps, which reads the libraries the program links from its
# ELF header: libc6, libstdc++6, the Qt libraries, libqt6svg6 among them (it also holds
# Qt's SVG image-format and icon-engine plugins). What Qt loads at run time it cannot see,
# so that is named by hand: the Japanese font the captions are set in (IPAPGothic) and
# Qt's own Japanese strings (the speed box's context menu, for one). The xcb platform
# plugin is in libqt6gui6; a Wayland session runs the program through XWayland without
# qt6-wayland, natively with it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# Checked when cpack runs: without dpkg-shlibdeps CPack would only warn and leave Depends
# without the libraries. It also strips the program as Debian does.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianPackageCheck.cmake)
set(CPACK_TENT_STRIP ${CMAKE_STRIP})
include(CPack)

if(BUILD_TESTING)
    add_subdirectory(tests/install)
endif()
