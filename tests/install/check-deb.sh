#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Debian package of the build tree into a scratch folder and checks its control
# fields and contents.
#   check-deb.sh CPACK BUILD_DIR WORK_DIR APP_ID
# Exits 77 (skipped) when the Debian tools it needs are not installed.
set -eu
cpack=$1
build=$2
work=$3
id=$4

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages dpkg, dpkg-dev); no package was made"
        exit 77
    fi
done

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/tent-lesson_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    echo "no package named $(basename "$deb"); made:"
    ls "$work"
    exit 1
fi

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

[ "$(dpkg-deb -f "$deb" Package)" = tent-lesson ] || fail "the package is not named tent-lesson"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package version is not $version"

# Depends, one package name a line, without versions.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//')
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
# Found by dpkg-shlibdeps in the program's ELF header; named by hand, for what Qt loads
# at run time.
for name in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libc6 \
            qt6-qpa-plugins fonts-ipafont-gothic; do
    echo "$depends" | grep -qx "$name" || fail "Depends lacks $name"
done

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in ./usr/bin/tent-lesson \
            "./usr/share/applications/$id.desktop" \
            "./usr/share/metainfo/$id.metainfo.xml" \
            "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
            "./usr/share/icons/hicolor/16x16/apps/$id.png" \
            "./usr/share/icons/hicolor/32x32/apps/$id.png" \
            "./usr/share/icons/hicolor/48x48/apps/$id.png" \
            "./usr/share/icons/hicolor/128x128/apps/$id.png"; do
    echo "$contents" | grep -qxF "$path" || fail "the package lacks $path"
done

# Installed as root: every file belongs to root, and the program is executable.
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
    fail "files not owned by root/root"
dpkg-deb -c "$deb" | grep -q '^-rwxr-xr-x .* \./usr/bin/tent-lesson$' ||
    fail "/usr/bin/tent-lesson is not executable"

[ "$status" -eq 0 ] && echo "$(basename "$deb"): control fields and contents as expected"
exit "$status"
