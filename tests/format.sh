#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Every C++ source of the project is formatted as .clang-format says: clang-format
# --dry-run -Werror names each line that `clang-format -i` would change.
#   format.sh SOURCE_DIR
# Exits 77 (skipped, see skip.sh) when clang-format (Debian package clang-format) is not
# installed.
set -eu
. "$(dirname "$0")/skip.sh"
cd "$1"
format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$format" ]; then
    skip "clang-format is not installed (Debian package clang-format); nothing was checked"
fi
# The sources git knows, new ones included; without git, every source outside the build
# folders and the test driver's node modules.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
        while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
    files=$(find . \( -path './build*' -o -path ./dist -o -name node_modules \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
count=$(echo "$files" | grep -c . || true)
if [ "$count" -eq 0 ]; then
    echo "no C++ source found in $PWD"
    exit 1
fi
# shellcheck disable=SC2086 # one name a word: the project's file names hold no blanks
"$format" --dry-run -Werror $files
echo "$count C++ sources formatted as .clang-format says ($("$format" --version))"
