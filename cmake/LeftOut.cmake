# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# tent_left_out(TEXT...): a part of the suite that this machine cannot run is left out, with
# a warning that says why. Where everything the suite needs was promised to be installed
# (TENT_NO_SKIP in the environment, which ./bootstrap.sh test sets), a part left out would
# hide a missing install step: the configuration fails instead.
function(tent_left_out)
    string(JOIN "" text ${ARGN})
    if(NOT "$ENV{TENT_NO_SKIP}" STREQUAL "")
        message(FATAL_ERROR "${text} (everything the suite needs should be installed here)")
    endif()
    message(WARNING "${text}")
endfunction()
