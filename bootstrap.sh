#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Sets a Debian 12 machine up for tent-lesson, builds it, then starts it, tests it,
# packages it or makes a release.
#   ./bootstrap.sh run    install what is missing, build the program (tent-lesson, and
#                         tent-draw-ahead, the build's tool that draws its title picture),
#                         start it
#   ./bootstrap.sh web    install what is missing, build the web edition (build-web/):
#                         build-web/tent-lesson.html and the folder build-web/tent-lesson/
#   ./bootstrap.sh test   install what is missing and the Build-Depends of debian/control,
#                         build the web edition, then run the whole test suite three ways:
#                         1. the normal build (build/), every test, the web edition's in
#                            three engines included
#                         2. the program's and the core's tests again, built by clang with
#                            AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
#                         3. the speed box's reader under libFuzzer (build-fuzz/), for
#                            TENT_FUZZ_SECONDS seconds (60 unless set)
#                         A test that would be skipped fails instead (TENT_NO_SKIP=1).
#   ./bootstrap.sh package [DIR]
#                         install the Build-Depends of debian/control, then build the Debian
#                         packages tent-lesson and tent-lesson-web with dpkg-buildpackage
#                         from a copy of this tree in DIR (build-deb/ unless given)
#   ./bootstrap.sh release [DIR]
#                         the same from the last commit, with SOURCE_DATE_EPOCH its date,
#                         in DIR (build-release/ unless given), then fill dist/ with the two
#                         packages, the one-file web edition, the folder edition as a .zip
#                         and SHA256SUMS
# Needs no display: the end-to-end tests start X servers of their own.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
    run | test | web | package | release) ;;
    *) echo "usage: $0 run|test|web|package|release [DIR]" >&2; exit 2 ;;
esac

# What building and running needs: fast_float reads the speed box's number; Qt's own
# Japanese strings are in qt6-translations-l10n; gettext's msgfmt checks the catalogues
# and Python compiles them into the program, with the widths of IPAPGothic's characters
# read by fontTools.
packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n
          libgl-dev fonts-ipafont-gothic libfast-float-dev gettext python3 python3-fonttools)
# Packaging: dpkg-buildpackage (dpkg-dev) reads debian/control, whose Build-Depends are
# installed below; a release takes its date and its files from git.
case "$mode" in package | release) packages=(dpkg-dev git) ;; esac
if [ "$mode" = test ]; then
    # End-to-end: Xvfb, xdotool, xwininfo and xprop, ImageMagick's import, xclip to read
    # typed text back, Python for the driver, libX11 and libXtst (reached from Python) for
    # the close request and timed clicks; a session bus, the AT-SPI buses and pyatspi to
    # read the window as a screen reader does, and Orca with speech-dispatcher (its dummy
    # module, which speaks nothing aloud) to hear what a screen reader says of it. Sanitizers and fuzzing: clang and its runtime
    # libraries; the core is also built against libc++, the standard library of macOS. The
    # installed files: the freedesktop validators, lintian, and man to render the manual
    # pages. Two releases: dpkg-buildpackage and debhelper, git for the release's commit.
    # The format: clang-format. A locale with a decimal comma, made by the test that needs it
    # from the locales package's sources.
    packages+=(xvfb xdotool x11-utils imagemagick xclip python3 libx11-6 libx11-dev libxtst6
               dbus at-spi2-core python3-pyatspi orca speech-dispatcher
               clang libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
               desktop-file-utils appstream lintian man-db dpkg-dev debhelper git
               clang-format locales)
    # Under this mode everything a test needs is installed: a test that would skip fails
    # instead, and says what was missing, so that a missing install step cannot pass.
    export TENT_NO_SKIP=1
fi

if [ "$mode" = test ] || [ "$mode" = web ]; then
    # The web edition: Debian's emscripten, fontTools to cut the page's font from
    # IPAPGothic, librsvg's rsvg-convert to render the app's icons and pngquant to cut them
    # to a palette. Its tests drive
    # Debian's chromium and firefox-esr with puppeteer-core from npm, and WebKitGTK's
    # MiniBrowser through WebKitWebDriver (webkit2gtk-driver) on an Xvfb with
    # matchbox-window-manager, which gives its window the focus.
    # The desktop's packages are not needed for the web edition alone.
    if [ "$mode" = web ]; then packages=(cmake ninja-build fonts-ipafont-gothic gettext); fi
    packages+=(emscripten libfast-float-dev python3 python3-fonttools librsvg2-bin pngquant)
    if ! command -v node >/dev/null; then packages+=(nodejs); fi
    if [ "$mode" = test ]; then
        # The page's captions are also checked with DejaVu alone and with Noto CJK alone.
        packages+=(fonts-dejavu-core fonts-noto-cjk)
        # chromium-sandbox: where no user namespace can be made (in a chroot, or with them
        # turned off), chromium as a normal user keeps its sandbox through this setuid
        # helper rather than refusing to start.
        packages+=(chromium chromium-sandbox firefox-esr webkit2gtk-driver
                   matchbox-window-manager xvfb x11-utils)
        # The printed page is judged from its PDF, drawn by poppler's pdftoppm.
        packages+=(poppler-utils)
        if ! command -v npm >/dev/null; then packages+=(npm); fi
    fi
fi

# The modes that build the Debian packages, and the test mode, which makes two releases,
# need the Build-Depends of debian/control too: apt-get build-dep reads them from the tree,
# with build-essential, so that what is added there later comes with them.
build_deps=
case "$mode" in test | package | release) build_deps=yes ;; esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
unmet=
if [ -n "$build_deps" ]; then
    # dpkg-checkbuilddeps comes with dpkg-dev, which is then among the missing.
    if ! command -v dpkg-checkbuilddeps >/dev/null; then
        unmet="the Build-Depends of debian/control"
    elif ! unmet=$(dpkg-checkbuilddeps 2>&1); then
        unmet=${unmet#*: }
    else
        unmet=
    fi
fi
if [ ${#missing[@]} -gt 0 ] || [ -n "$unmet" ]; then
    if [ -n "${TENT_NO_INSTALL:-}" ]; then
        # A test that runs this script must not install anything: it is skipped instead,
        # and fails where everything was promised to be installed.
        reason="not installed: ${missing[*]}${missing[*]:+${unmet:+; }}${unmet}"
        if [ -n "${TENT_NO_SKIP:-}" ]; then
            echo "FAILED, not skipped: $reason"
            exit 1
        fi
        echo "SKIPPED: $reason"
        exit 77
    fi
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            # Debian installs no sudo when root has a password: say so before doing anything.
            what="the Build-Depends of debian/control"
            case ${#missing[@]} in
                0) ;;
                1) what="1 package" ;;
                *) what="${#missing[@]} packages" ;;
            esac
            echo "$0: $what must be installed, but you are not root and sudo is not installed: run it as root, or first install sudo and join its group (su -c 'apt-get install sudo && adduser $(id -un) sudo'), log in again and run it again" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -q
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
    if [ -n "$build_deps" ] && ! dpkg-checkbuilddeps >/dev/null 2>&1; then
        echo "Installing the Build-Depends of debian/control"
        DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get build-dep -y -q --no-install-recommends ./
    fi
fi
if [ -n "$build_deps" ]; then
    # What the packages' build will ask for is all there, or the set-up above is wrong.
    dpkg-checkbuilddeps
fi

jobs=$(nproc)
stage() { printf '\n==== %s ====\n' "$*"; }

# Builds the source package and both binary packages with dpkg-buildpackage, as Debian
# builds its own, in a folder of its own: the source package holds exactly the tree
# copied there. Debian's hardening flags come from debian/rules.
debian_build() { # FOLDER: the copied source tree, in the folder that receives the packages
    stage "Debian packages ($1)"
    (cd "$1" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc)
}

if [ "$mode" = package ] || [ "$mode" = release ]; then
    version=$(dpkg-parsechangelog -S Version)
    dir=${2:-build-$([ "$mode" = package ] && echo deb || echo release)}
    rm -rf "$dir"
    mkdir -p "$dir"
    source="$dir/tent-lesson-$version"
    if [ "$mode" = package ]; then
        # The tree as it is, edits included, without what git ignores (the build folders).
        if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
            git ls-files -z --cached --others --exclude-standard |
                tar --null -T - --ignore-failed-read --warning=no-failed-read -cf - |
                tar -xf - --one-top-level="$source"
        else
            mkdir "$source"
            tar --exclude='./build*' --exclude=./dist --exclude=node_modules -cf - . |
                tar -xf - -C "$source"
        fi
        debian_build "$source"
        printf '\nInstall them with:\n    sudo apt install %s\n' \
            "$(cd "$dir" && for deb in tent-lesson_*.deb tent-lesson-web_*.deb; do printf '%s ' "$(realpath "$deb")"; done)"
        exit 0
    fi

    # A release is one commit: its files, and its date for every time stamp in what is
    # built, so that the same commit gives the same files wherever it is built.
    if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
        echo "Note: uncommitted changes are not in the release, which is made of $(git rev-parse --short HEAD)"
    fi
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
    git archive --format=tar --prefix="tent-lesson-$version/" HEAD | tar -xf - -C "$dir"
    debian_build "$source"

    stage "dist/"
    rm -rf dist
    mkdir dist
    cp "$dir"/tent-lesson_"$version"_*.deb "$dir"/tent-lesson-web_"$version"_all.deb dist/
    # The web files as the package holds them.
    dpkg-deb -x "$dir"/tent-lesson-web_"$version"_all.deb "$dir/web"
    web="$dir/web/usr/share/tent-lesson-web"
    cp "$web/tent-lesson.html" "dist/tent-lesson-$version.html"
    python3 tools/zip-folder.py "$web/tent-lesson" "dist/tent-lesson-web-$version.zip"
    (cd dist && sha256sum -- *.deb *.html *.zip >SHA256SUMS)
    ls -l dist
    cat dist/SHA256SUMS
    exit 0
fi

web_tests=()
if [ "$mode" = test ] || [ "$mode" = web ]; then
    stage "Web edition build (emscripten)"
    # emcc's JS optimiser loads acorn from Debian's node modules, which a node of another
    # origin does not search; and emcc's own scripts want Debian's python3.
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
    # The tests' page also speaks the pseudo language en-XA, which the layout tests play in.
    pseudo=OFF
    [ "$mode" = test ] && pseudo=ON
    emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTENT_PSEUDO_LOCALE="$pseudo"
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
if [ "$mode" = run ]; then
    # The program alone: the tests, benchmarks and icons wait for ./bootstrap.sh test.
    cmake --build build -j "$jobs" --target tent-lesson
    exec ./build/tent-lesson
fi
cmake --build build -j "$jobs"

# The sanitizer and fuzzing trees are built while the normal suite runs, at a lower priority,
# from what its cases leave of the processors; their output is shown when their stage comes.
# setsid gives the builds a process group of their own, to stop them all if the suite fails.
sanitizer_builds() {
    CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTENT_SANITIZE=ON
    cmake --build build-asan -j "$jobs"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTENT_FUZZ=ON -DTENT_FUZZ_SECONDS="${TENT_FUZZ_SECONDS:-60}"
    cmake --build build-fuzz -j "$jobs" --target speed_fuzzer
}
export -f sanitizer_builds
export jobs
setsid nice -n 15 bash -c 'set -euo pipefail; sanitizer_builds' >build/sanitizer-builds.log 2>&1 &
builds=$!

stage "Whole suite, normal build"
# Most cases wait on what a window or a page shows rather than compute, so several run on
# each processor (a browser case counts as two); 24 at most, for the browsers' memory.
test_jobs=$((jobs * 4 > 24 ? 24 : jobs * 4))
if ! ctest --test-dir build --output-on-failure -j "$test_jobs"; then
    kill -- -"$builds" 2>/dev/null || true
    exit 1
fi

stage "Sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer), and fuzzing's"
status=0
wait "$builds" || status=$?
cat build/sanitizer-builds.log
[ "$status" -eq 0 ] || exit "$status"

stage "Whole suite under the sanitizers"
# A leak, a memory error or undefined behaviour makes the process fail; the suppressions
# cover system libraries only.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TENT_E2E_DEADLINE=180
ctest --test-dir build-asan --output-on-failure -j "$test_jobs"

stage "Fuzzing the speed box's reader (libFuzzer, ${TENT_FUZZ_SECONDS:-60} s)"
# ctest's summary stays the last line; the fuzzer's figures are in
# build-fuzz/Testing/Temporary/LastTest.log.
ctest --test-dir build-fuzz --output-on-failure -L fuzz
