#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Sets a Debian 12 machine up for tent-lesson, builds it, then starts it, tests it or
# packages it.
#   ./bootstrap.sh run    install what is missing, build, start the program
#   ./bootstrap.sh web    install what is missing, build the web edition (build-web/):
#                         build-web/tent-lesson.html and the folder build-web/tent-lesson/
#   ./bootstrap.sh test   install what is missing, build the web edition, then run the whole
#                         test suite three ways:
#                         1. the normal build (build/), every test, the web edition's in
#                            headless chromium included
#                         2. everything again built by clang with AddressSanitizer and
#                            UndefinedBehaviorSanitizer (build-asan/)
#                         3. the speed box's reader under libFuzzer (build-fuzz/), for
#                            TENT_FUZZ_SECONDS seconds (60 unless set)
#   ./bootstrap.sh package [DIR]
#                         install what is missing, then build the program alone with
#                         Debian's hardening flags (in DIR, build-deb/ unless given) and
#                         make the Debian package DIR/tent-lesson_VERSION_ARCH.deb
# Needs no display: the end-to-end tests start X servers of their own.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
    run | test | web | package) ;;
    *) echo "usage: $0 run|test|web|package [DIR]" >&2; exit 2 ;;
esac

# What building and running needs: fast_float reads the speed box's number; Qt's own
# Japanese strings are in qt6-translations-l10n.
packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n
          libgl-dev fonts-ipafont-gothic libfast-float-dev)
# Packaging: dpkg-buildflags and dpkg-shlibdeps (dpkg-dev), and `file`, by which CPack
# finds the program for dpkg-shlibdeps.
[ "$mode" = run ] || packages+=(dpkg-dev file)
if [ "$mode" = test ]; then
    # End-to-end: Xvfb, xdotool, xwininfo and xprop, ImageMagick's import, xclip to read
    # typed text back, Python for the driver, libX11 and libXtst (reached from Python) for
    # the close request and timed clicks. Sanitizers and fuzzing: clang and its runtime
    # libraries; the core is also built against libc++, the standard library of macOS. The
    # installed files: the freedesktop validators, lintian, and man to render the manual
    # pages.
    packages+=(xvfb xdotool x11-utils imagemagick xclip python3 libx11-6 libx11-dev libxtst6
               clang libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
               desktop-file-utils appstream lintian man-db)
fi

if [ "$mode" = test ] || [ "$mode" = web ]; then
    # The web edition: Debian's emscripten, fontTools to cut the page's font from
    # IPAPGothic, and librsvg's rsvg-convert to render the app's icons. Its tests drive
    # Debian's chromium with puppeteer-core from npm.
    # The desktop's packages are not needed for the web edition alone.
    if [ "$mode" = web ]; then packages=(cmake ninja-build fonts-ipafont-gothic); fi
    packages+=(emscripten libfast-float-dev python3 python3-fonttools librsvg2-bin)
    if ! command -v node >/dev/null; then packages+=(nodejs); fi
    if [ "$mode" = test ]; then
        packages+=(chromium)
        if ! command -v npm >/dev/null; then packages+=(npm); fi
    fi
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] && [ -n "${TENT_NO_INSTALL:-}" ]; then
    # A test that runs this script must not install anything: it is skipped instead.
    echo "SKIPPED: not installed: ${missing[*]}"
    exit 77
fi
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
stage() { printf '\n==== %s ====\n' "$*"; }

if [ "$mode" = package ]; then
    dir=${2:-build-deb}
    # Built as Debian builds its packages: the flags of dpkg-buildflags with every hardening
    # feature (stack protector, fortify, relro and bind-now; GCC makes PIE by default), no
    # build type of CMake's own on top, and nothing but the program and what it installs.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
    ldflags=$(dpkg-buildflags --get LDFLAGS)
    stage "Package build ($dir)"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cxxflags" \
        -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
    cmake --build "$dir" -j "$jobs"
    stage "Debian package"
    rm -f "$dir"/tent-lesson_*.deb
    (cd "$dir" && cpack -G DEB)
    deb=$(ls "$dir"/tent-lesson_*.deb)
    case $deb in /*) ;; *) deb=./$deb ;; esac
    printf '\nInstall it with:\n    sudo apt install %s\n' "$deb"
    exit 0
fi

web_tests=()
if [ "$mode" = test ] || [ "$mode" = web ]; then
    stage "Web edition build (emscripten)"
    # emcc's JS optimiser loads acorn from Debian's node modules, which a node of another
    # origin does not search; and emcc's own scripts want Debian's python3.
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
    emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build-web -j "$jobs"
    if [ "$mode" = web ]; then
        ls -l build-web/tent-lesson.html
        echo "Open build-web/tent-lesson.html in a browser, or serve build-web/tent-lesson/."
        exit 0
    fi
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    web_tests=(-DTENT_WEB_BUILD="$PWD/build-web")
fi

stage "Normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${web_tests[@]}"
cmake --build build -j "$jobs"

if [ "$mode" = run ]; then
    exec ./build/tent-lesson
fi

stage "Whole suite, normal build"
ctest --test-dir build --output-on-failure -j "$jobs"

stage "Sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTENT_SANITIZE=ON
cmake --build build-asan -j "$jobs"

stage "Whole suite under the sanitizers"
# A leak, a memory error or undefined behaviour makes the process fail; the suppressions
# cover system libraries only.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TENT_E2E_DEADLINE=180
ctest --test-dir build-asan --output-on-failure -j "$jobs"

stage "Fuzzing the speed box's reader (libFuzzer, ${TENT_FUZZ_SECONDS:-60} s)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTENT_FUZZ=ON -DTENT_FUZZ_SECONDS="${TENT_FUZZ_SECONDS:-60}"
cmake --build build-fuzz -j "$jobs" --target speed_fuzzer
# ctest's summary stays the last line; the fuzzer's figures are in
# build-fuzz/Testing/Temporary/LastTest.log.
ctest --test-dir build-fuzz --output-on-failure -L fuzz
