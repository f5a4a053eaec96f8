# SPDX-License-Identifier: MIT
# Installs the program like a desktop application — desktop entry, AppStream metainfo and
# the icon in the hicolor theme — and describes the Debian package that `cpack -G DEB`
# makes from the installed files.

# The one name of the application for the desktop: desktop entry, metainfo and icon.
set(TENT_APP_ID io.github.tentlesson.TentLesson)
set(TENT_HOMEPAGE https://tentlesson.github.io/)
set(tent_data ${CMAKE_CURRENT_SOURCE_DIR}/data)

install(FILES ${tent_data}/${TENT_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tent_data}/${TENT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the scalable drawing as it is, and PNGs rendered from it at build time. The
# small sizes have drawings of their own, simplified to stay legible at 16 and 32 pixels.
set(TENT_ICON_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/pictures/icon.svg
    CACHE FILEPATH "The program's icon, a scalable SVG drawing")
set(TENT_ICON_SIZES 16 32 48 128)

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

# The Debian package: tent-lesson_<version>_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tent-lesson)
set(CPACK_PACKAGE_VENDOR "The tent-lesson developers")
set(CPACK_PACKAGE_CONTACT "The tent-lesson developers <tentlesson@users.noreply.github.com>")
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
# The Qt libraries the program links (Qt Svg among them: the pictures are drawn with
# QSvgRenderer) come from dpkg-shlibdeps. It cannot see what Qt loads at run time, so
# these are named by hand: the platform plugins beyond xcb (which Debian ships in
# libqt6gui6), Qt Svg's image-format and icon-engine plugins, and the proportional
# Japanese font the captions are set in (IPAPGothic).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-ipafont-gothic")
include(CPack)

if(BUILD_TESTING)
    add_subdirectory(tests/install)
endif()
