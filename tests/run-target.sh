#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# What `./bootstrap.sh run` builds before the window appears, `cmake --build --target
# tent-lesson`, links the program, the two libraries it is made of and the build step that
# draws its title picture (tent-draw-ahead), and nothing else: no test, benchmark or icon
# renderer. The catalogues that msgfmt checks and compiles into the core (*.mo) are made
# on the way.
#   run-target.sh BUILD_DIR
# Exits 77 (skipped, see skip.sh) when the build tree is not Ninja's.
set -eu
. "$(dirname "$0")/skip.sh"
build=$1
if [ ! -f "$build/build.ninja" ]; then
    skip "$build is not a Ninja build tree"
fi
ninja=$(command -v ninja || command -v ninja-build)
# Every command that writes a program or an archive: the linker's -o and ar's qc.
made=$("$ninja" -C "$build" -t commands tent-lesson | grep -oE '(^| )(-o|qc) [^ ]+' |
    awk '{ print $2 }' | grep -vE '\.(o|obj|cpp|h|mo)$' | sed 's|^.*/||' | sort -u | tr '\n' ' ')
echo "the tent-lesson target makes: $made"
[ "$made" = "libtent-core.a libtent-desktop.a tent-draw-ahead tent-lesson " ]
