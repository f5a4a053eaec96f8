#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# The installed manual pages render without a warning from groff, and man finds the
# English and the Japanese one by language, as their SEE ALSO sections tell.
#   man-pages.sh PREFIX            (an installed tree: PREFIX/share/man)
# Exits 77 (skipped, see ../skip.sh) when man (Debian package man-db) is not
# installed.
set -eu
. "$(dirname "$0")/../skip.sh"
prefix=$1
mandir="$prefix/share/man"

if ! command -v man >/dev/null 2>&1; then
    skip "man is not installed (Debian package man-db); no page was rendered"
fi

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# Rendered as lintian renders them: every groff warning on, on an 80-column terminal.
# Japanese has no spaces to break lines at, so a sentence too long for a line shows here.
for page in "$mandir/man1/tent-lesson.1" "$mandir/ja/man1/tent-lesson.1"; do
    if [ ! -f "$page" ]; then
        fail "no manual page $page"
        continue
    fi
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
        fail "man cannot render $page"
    [ -z "$warnings" ] || fail "$page: $warnings"
done

# By name and language, through MANPATH, from the NAME section on.
page() { LC_ALL=C.UTF-8 MANPATH="$mandir" MANWIDTH=80 man -L "$1" tent-lesson 2>&1 | tr -s ' '; }
english=$(page en)
japanese=$(page ja)
echo "$english" | sed -n '/^NAME/,/^$/p' | grep -q 'tent-lesson - lesson animation' ||
    fail "the English page's NAME is not 'tent-lesson - …': $(echo "$english" | head -n 5)"
echo "$japanese" | sed -n '/^名前/,/^$/p' | grep -q 'tent-lesson - １次方程式の利用' ||
    fail "the Japanese page's 名前 is not 'tent-lesson - １次方程式の利用…': $(echo "$japanese" | head -n 5)"
# Both name the controls by the captions on the screen, and describe the same keys and options.
for caption in スタート 入り直し ３人ずつ ５人ずつ 数直線 移動 速度 終了 問題の設定 この問題にする; do
    echo "$english" | grep -qF "$caption" || fail "the English page does not name the control $caption"
    echo "$japanese" | grep -qF "$caption" || fail "the Japanese page does not name the control $caption"
done
for key in F1 Ctrl+= Ctrl+0 F11 Escape Tab Enter F2 F8 F9 Shift+F10 --problem --help --version; do
    echo "$english" | grep -qF -e "$key" || fail "the English page does not name $key"
    echo "$japanese" | grep -qF -e "$key" || fail "the Japanese page does not name $key"
done

[ "$status" -eq 0 ] && echo "manual pages render cleanly, in English and in Japanese"
exit "$status"
