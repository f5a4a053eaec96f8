#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# What a release made (tests/install/release.sh): the Debian packages' control fields and
# contents, the program's hardening, lintian on the upload, and dist/.
#   check-packages.sh RELEASE_FOLDER APP_ID
set -eu
. "$(dirname "$0")/../skip.sh"
folder=$1
id=$2
here=$(cd "$(dirname "$0")" && pwd)

for tool in dpkg-deb dpkg-parsechangelog readelf python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        skip "$tool is not installed; nothing was checked"
    fi
done

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

version=$(cd "$folder" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
packages="$folder/build-release"
deb="$packages/tent-lesson_${version}_$arch.deb"
web="$packages/tent-lesson-web_${version}_all.deb"
for f in "$deb" "$web" "$packages/tent-lesson_${version}_$arch.changes"; do
    [ -f "$f" ] || { echo "FAIL: no $(basename "$f") in $packages"; ls "$packages"; exit 1; }
done

# Depends and Recommends, one package name a line, without versions.
names() { dpkg-deb -f "$1" "$2" | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sed '/^$/d'; }
depends=$(names "$deb" Depends)
recommends=$(names "$deb" Recommends)
echo "tent-lesson Depends: $(dpkg-deb -f "$deb" Depends)"
echo "tent-lesson Recommends: $(dpkg-deb -f "$deb" Recommends)"
# Found by dpkg-shlibdeps in the program's ELF header; the captions' font, which Qt loads at
# run time; and Qt's own Japanese strings, without which the help's 閉じる and the speed
# box's context menu would be English in a Japanese lesson where recommends are not
# installed.
for name in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libc6 libstdc++6 \
            fonts-ipafont-gothic qt6-translations-l10n; do
    echo "$depends" | grep -qx "$name" || fail "Depends lacks $name"
done
for name in qt6-wayland; do
    echo "$recommends" | grep -qx "$name" || fail "Recommends lacks $name"
    echo "$depends" | grep -qx "$name" && fail "Depends names $name, which is only recommended"
done
# qt6-qpa-plugins holds only the VNC and TUIO plugins; xcb is in libqt6gui6.
echo "$depends" | grep -qx qt6-qpa-plugins && fail "Depends names qt6-qpa-plugins, which the program does not use"
[ "$(dpkg-deb -f "$web" Architecture)" = all ] || fail "tent-lesson-web is not Architecture: all"
[ -z "$(dpkg-deb -f "$web" Depends | sed 's/^ *//')" ] ||
    fail "tent-lesson-web depends on $(dpkg-deb -f "$web" Depends): a copy of a page needs nothing"

contents() { dpkg-deb -c "$1" | awk '{ print $NF }'; }
expect() { # PACKAGE PATH...
    package=$1
    shift
    listed=$(contents "$package")
    for path in "$@"; do
        echo "$listed" | grep -qxF "$path" || fail "$(basename "$package") lacks $path"
    done
}
expect "$deb" ./usr/bin/tent-lesson \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "./usr/share/icons/hicolor/16x16/apps/$id.png" "./usr/share/icons/hicolor/32x32/apps/$id.png" \
    "./usr/share/icons/hicolor/48x48/apps/$id.png" "./usr/share/icons/hicolor/128x128/apps/$id.png" \
    "./usr/share/icons/hicolor/256x256/apps/$id.png" \
    ./usr/share/man/man1/tent-lesson.1.gz ./usr/share/man/ja/man1/tent-lesson.1.gz \
    ./usr/share/doc/tent-lesson/copyright ./usr/share/doc/tent-lesson/changelog.gz
expect "$web" ./usr/share/tent-lesson-web/tent-lesson.html \
    ./usr/share/tent-lesson-web/tent-lesson/index.html \
    ./usr/share/tent-lesson-web/tent-lesson/tent-lesson.wasm \
    ./usr/share/doc/tent-lesson-web/copyright ./usr/share/doc/tent-lesson-web/changelog.gz
# The web package holds the pages and its papers, nothing for another architecture.
others=$(contents "$web" | grep -v -e '/$' -e '^\./usr/share/tent-lesson-web/' \
    -e '^\./usr/share/doc/tent-lesson-web/' -e '^\./usr/share/lintian/overrides/tent-lesson-web$' || true)
[ -z "$others" ] || fail "tent-lesson-web holds files outside its folders: $others"

# Installed as root: every file belongs to root, and the program is executable.
for package in "$deb" "$web"; do
    dpkg-deb -c "$package" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
        fail "$(basename "$package"): files not owned by root/root"
done
dpkg-deb -c "$deb" | grep '^-rwxr-xr-x .* \./usr/bin/tent-lesson$' >/dev/null ||
    fail "/usr/bin/tent-lesson is not executable"

unpacked="$folder/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
doc="$unpacked/usr/share/doc/tent-lesson"
newest=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1) ||
    fail "dpkg-parsechangelog cannot read changelog.gz: $newest"
[ "$newest" = "$version" ] || fail "the changelog's newest entry is $newest, not $version"
# The metainfo's newest release is the changelog's, which it is written from.
grep -q "<release version=\"$version\" date=\"$(zcat "$doc/changelog.gz" |
    dpkg-parsechangelog -l - -S Date | xargs -I{} date -u -d {} +%F)\"" \
    "$unpacked/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo's releases do not begin with $version of the changelog's date"
# The copyright file: the program's licence word for word, and each part of another
# package that a binary package carries.
grep -qx 'Copyright: 2026 The tent-lesson authors' "$doc/copyright" ||
    fail "the copyright file does not name the tent-lesson authors"
licence() { sed 's/^ //; s/^\.$//' | sed -n '/^Permission is hereby granted/,$p'; }
expat=$(sed -n '/^License: Expat$/,$p' "$doc/copyright" | licence)
[ "$expat" = "$(licence <"$folder/LICENSE")" ] ||
    fail "the copyright file's Expat licence differs from LICENSE"
for part in "fast_float (Debian's libfast-float-dev)" "Copyright 2010-2022 The Emscripten Authors" \
            "University of Illinois/NCSA Open Source License" "IPAフォントライセンスv1.0" \
            "IPA Font License Agreement v1.0"; do
    grep -qF "$part" "$doc/copyright" || fail "the copyright file lacks '$part'"
done

# Hardening, as lintian cannot see all of it: a position-independent executable, relro
# and bind-now, the stack protector and fortified calls.
program="$unpacked/usr/bin/tent-lesson"
readelf -h "$program" | grep -q 'Type: *DYN' || fail "tent-lesson is not position-independent"
readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "tent-lesson is not linked with -z now"
readelf -lW "$program" | grep -q GNU_RELRO || fail "tent-lesson has no RELRO segment"
imports=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { print $8 }')
echo "$imports" | grep -q '^__stack_chk_fail@' || fail "tent-lesson has no stack protector"
echo "$imports" | grep -q '^__[a-z_]*_chk@' || fail "tent-lesson calls no fortified function"

# dist/: the two packages, the page as one file and as a .zip of the folder, each as the
# package holds it, and their checksums.
dist="$folder/dist"
ls "$dist"
expected=$(printf '%s\n' SHA256SUMS "tent-lesson-$version.html" "tent-lesson-web-${version}.zip" \
    "tent-lesson-web_${version}_all.deb" "tent-lesson_${version}_$arch.deb" | sort)
[ "$(ls "$dist" | sort)" = "$expected" ] || fail "dist/ holds $(ls "$dist" | tr '\n' ' ')"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match dist/"
cmp -s "$dist/tent-lesson_${version}_$arch.deb" "$deb" || fail "dist/ has another tent-lesson package"
webroot="$folder/unpacked-web"
rm -rf "$webroot"
dpkg-deb -x "$web" "$webroot"
cmp -s "$dist/tent-lesson-$version.html" "$webroot/usr/share/tent-lesson-web/tent-lesson.html" ||
    fail "dist/tent-lesson-$version.html is not the package's tent-lesson.html"
python3 - "$dist/tent-lesson-web-$version.zip" "$webroot/usr/share/tent-lesson-web" <<'PY' || fail "the .zip is not the package's folder"
import os, sys, zipfile
archive, root = sys.argv[1:]
with zipfile.ZipFile(archive) as z:
    files = {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}
shipped = {}
for path, _, names in os.walk(os.path.join(root, "tent-lesson")):
    for name in names:
        full = os.path.join(path, name)
        shipped[os.path.relpath(full, root)] = open(full, "rb").read()
if files != shipped:
    print("only in the zip:", sorted(set(files) - set(shipped)))
    print("only in the package:", sorted(set(shipped) - set(files)))
    print("different:", sorted(n for n in set(files) & set(shipped) if files[n] != shipped[n]))
    sys.exit(1)
print(f"the .zip holds the package's {len(files)} files of tent-lesson/")
PY

sh "$here/lintian.sh" "$packages/tent-lesson_${version}_$arch.changes" ||
    fail "lintian found something in the upload"

[ "$status" -eq 0 ] && echo "the release of $version: packages, dist/ and lintian as expected"
exit "$status"
