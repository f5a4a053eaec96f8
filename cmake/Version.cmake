# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# The version being built is the newest entry of debian/changelog, the one record of the
# releases: TENT_VERSION, for project().
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog tent_changelog_top LIMIT_COUNT 1)
if(NOT tent_changelog_top MATCHES "^tent-lesson \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "debian/changelog does not begin with an entry of tent-lesson "
                        "(MAJOR.MINOR.PATCH): ${tent_changelog_top}")
endif()
set(TENT_VERSION ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
