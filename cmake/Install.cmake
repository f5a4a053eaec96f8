# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Installs the program like a desktop application: desktop entry, AppStream metainfo, the
# icon in the hicolor theme and the manual pages. debian/ packages what this installs.

# The one name of the application for the desktop: desktop entry, metainfo and icon.
set(TENT_APP_ID io.github.tentlesson.TentLesson)
set(tent_data ${CMAKE_CURRENT_SOURCE_DIR}/data)

install(FILES ${tent_data}/${TENT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The metainfo's releases come from debian/changelog, the one record of the releases.
set(TENT_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/${TENT_APP_ID}.metainfo.xml)
add_custom_command(
    OUTPUT ${TENT_METAINFO}
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
            -DINPUT=${tent_data}/${TENT_APP_ID}.metainfo.xml.in -DOUTPUT=${TENT_METAINFO}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/MetainfoReleases.cmake
    DEPENDS ${tent_data}/${TENT_APP_ID}.metainfo.xml.in
            ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
            ${CMAKE_CURRENT_SOURCE_DIR}/cmake/MetainfoReleases.cmake
    COMMENT "Writing the metainfo's releases from debian/changelog"
    VERBATIM)
add_custom_target(tent-metainfo ALL DEPENDS ${TENT_METAINFO})
install(FILES ${TENT_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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

# The manual pages, English and Japanese (in the folder of its language).
foreach(folder IN ITEMS . ja)
    cmake_path(SET destination NORMALIZE ${CMAKE_INSTALL_MANDIR}/${folder}/man1)
    install(FILES ${tent_data}/man/${folder}/tent-lesson.1 DESTINATION ${destination})
endforeach()

if(BUILD_TESTING)
    add_subdirectory(tests/install)
endif()
