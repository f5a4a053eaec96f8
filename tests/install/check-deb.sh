#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Makes the Debian package of the build tree into a scratch folder and checks its control
# fields and contents.
#   check-deb.sh CPACK SOURCE_DIR BUILD_DIR WORK_DIR APP_ID
# Exits 77 (skipped) when the Debian tools it needs are not installed.
set -eu
cpack=$1
source=$2
build=$3
work=$4
id=$5

for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages dpkg, dpkg-dev, file); no package was made"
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

# Depends and Recommends, one package name a line, without versions.
names() { dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sed '/^$/d'; }
depends=$(names Depends)
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
# Found by dpkg-shlibdeps in the program's ELF header; named by hand, for what Qt loads
# at run time: the captions' font and Qt's Japanese strings.
for name in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libc6 libstdc++6 \
            fonts-ipafont-gothic qt6-translations-l10n; do
    echo "$depends" | grep -qx "$name" || fail "Depends lacks $name"
done
twice=$(echo "$depends" | sort | uniq -d)
[ -z "$twice" ] || fail "Depends names $twice more than once"
# qt6-qpa-plugins holds only the VNC and TUIO plugins; xcb is in libqt6gui6.
echo "$depends" | grep -qx qt6-qpa-plugins && fail "Depends names qt6-qpa-plugins, which the program does not use"
names Recommends | grep -qx qt6-wayland || fail "Recommends lacks qt6-wayland"

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in ./usr/bin/tent-lesson \
            "./usr/share/applications/$id.desktop" \
            "./usr/share/metainfo/$id.metainfo.xml" \
            "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
            "./usr/share/icons/hicolor/16x16/apps/$id.png" \
            "./usr/share/icons/hicolor/32x32/apps/$id.png" \
            "./usr/share/icons/hicolor/48x48/apps/$id.png" \
            "./usr/share/icons/hicolor/128x128/apps/$id.png" \
            "./usr/share/icons/hicolor/256x256/apps/$id.png" \
            ./usr/share/man/man1/tent-lesson.1.gz \
            ./usr/share/man/ja/man1/tent-lesson.1.gz \
            ./usr/share/doc/tent-lesson/copyright \
            ./usr/share/doc/tent-lesson/changelog.gz; do
    echo "$contents" | grep -qxF "$path" || fail "the package lacks $path"
done

# Installed as root: every file belongs to root, and the program is executable.
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
    fail "files not owned by root/root"
dpkg-deb -c "$deb" | grep '^-rwxr-xr-x .* \./usr/bin/tent-lesson$' >/dev/null ||
    fail "/usr/bin/tent-lesson is not executable"

# The changelog: the package's own version on top, in a form dpkg reads.
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
doc="$unpacked/usr/share/doc/tent-lesson"
if [ -f "$doc/changelog.gz" ]; then
    newest=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1) ||
        fail "dpkg-parsechangelog cannot read changelog.gz: $newest"
    [ "$newest" = "$version" ] || fail "the changelog's newest entry is $newest, not $version"
fi
# The copyright file carries the licence of LICENSE word for word, and its holder.
if [ -f "$doc/copyright" ]; then
    grep -qx 'Copyright: 2026 The tent-lesson authors' "$doc/copyright" ||
        fail "the copyright file does not name the tent-lesson authors"
    # The text from its first words on, without the continuation lines' indent and dots.
    licence() { sed 's/^ //; s/^\.$//' | sed -n '/^Permission is hereby granted/,$p'; }
    expat=$(sed -n '/^License: Expat$/,$p' "$doc/copyright" | licence)
    [ "$expat" = "$(licence <"$source/LICENSE")" ] ||
        fail "the copyright file's Expat licence differs from LICENSE"
fi

# Without dpkg-shlibdeps the package would lack the libraries in Depends: cpack stops and
# says what to install.
mkdir -p "$work/no-shlibdeps/bin" "$work/no-shlibdeps/out"
for tool in file dpkg dpkg-deb; do
    ln -sf "$(command -v "$tool")" "$work/no-shlibdeps/bin/$tool"
done
if PATH="$work/no-shlibdeps/bin" "$cpack" -G DEB --config "$build/CPackConfig.cmake" \
        -B "$work/no-shlibdeps/out" >"$work/no-shlibdeps/cpack.log" 2>&1; then
    fail "cpack made a package without dpkg-shlibdeps"
elif ! grep -q 'dpkg-shlibdeps is not installed' "$work/no-shlibdeps/cpack.log"; then
    cat "$work/no-shlibdeps/cpack.log"
    fail "cpack failed without dpkg-shlibdeps, but did not say that it is missing"
fi
ls "$work/no-shlibdeps/out"/*.deb >/dev/null 2>&1 && fail "a package was left without dpkg-shlibdeps"

[ "$status" -eq 0 ] && echo "$(basename "$deb"): control fields and contents as expected"
exit "$status"
