# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Sourced by the test scripts that cannot run without a tool of their own.
#   skip REASON...
# says why the test did not run and ends it as skipped (status 77, ctest's SKIP_RETURN_CODE).
# Where everything a test needs was promised to be installed (TENT_NO_SKIP, which
# ./bootstrap.sh test sets), a skip would hide a missing install step: the test fails.
skip() {
    if [ -n "${TENT_NO_SKIP:-}" ]; then
        echo "FAILED, not skipped: $* (everything a test needs should be installed here)"
        exit 1
    fi
    echo "SKIPPED: $*"
    exit 77
}
