#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# `./bootstrap.sh package` as a packager runs it: the program alone, built with Debian's
# hardening flags and without tests, into a Debian package that lintian passes silently.
#   package-build.sh SOURCE_DIR WORK_DIR
# Exits 77 (skipped) when a tool or package it needs is not installed; installs nothing.
set -eu
source=$1
work=$2
here=$(dirname "$0")

for tool in dpkg-buildflags dpkg-shlibdeps file lintian readelf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed; no package was built"
        exit 77
    fi
done

rm -rf "$work"
mkdir -p "$work"
build="$work/build"
status=0
TENT_NO_INSTALL=1 "$source/bootstrap.sh" package "$build" >"$work/bootstrap.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$work/bootstrap.log"
    exit "$status"
fi

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# Nothing of the tests: no test target, no test, and no program beyond the lesson and the
# icon renderer.
tests=$(ctest --test-dir "$build" -N | sed -n 's/^Total Tests: //p')
[ "$tests" = 0 ] || fail "the package build has $tests tests"
cmake --build "$build" --target help | grep -qx 'test: phony' && fail "the package build has a test target"
programs=$(find "$build" -path "$build/CMakeFiles" -prune -o -path "$build/_CPack_Packages" -prune \
    -o -type f -perm -u+x -print | while read -r f; do
        [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] && basename "$f"
    done | sort | tr '\n' ' ')
[ "$programs" = "tent-lesson tent-render-icon " ] ||
    fail "the package build made the programs: $programs"
echo "programs built: $programs"

# Hardening, as lintian cannot see all of it: a position-independent executable, relro
# and bind-now, the stack protector and fortified calls.
program="$build/tent-lesson"
readelf -h "$program" | grep -q 'Type: *DYN' || fail "tent-lesson is not position-independent"
readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "tent-lesson is not linked with -z now"
readelf -lW "$program" | grep -q GNU_RELRO || fail "tent-lesson has no RELRO segment"
imports=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { print $8 }')
echo "$imports" | grep -q '^__stack_chk_fail@' || fail "tent-lesson has no stack protector"
echo "$imports" | grep -q '^__[a-z_]*_chk@' || fail "tent-lesson calls no fortified function"

deb=$(ls "$build"/tent-lesson_*.deb)
sh "$here/lintian.sh" "$deb" --silent || fail "lintian found something in the hardened package"

[ "$status" -eq 0 ] && echo "$(basename "$deb"): built without tests, hardened, lintian silent"
exit "$status"
