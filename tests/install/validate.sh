#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Runs a freedesktop validator on the program's desktop files.
#   validate.sh desktop FILE.desktop       desktop-file-validate: no message at all
#   validate.sh metainfo FILE.metainfo.xml appstreamcli validate: no issue above pedantic
#   validate.sh tree PREFIX                appstreamcli validate-tree on an installed tree
# Exits 77 (skipped, see ../skip.sh) when the validator is not installed.
set -eu
. "$(dirname "$0")/../skip.sh"
kind=$1
target=$2

need() {
    if ! command -v "$1" >/dev/null 2>&1; then
        skip "$1 is not installed (Debian package $2); nothing was validated"
    fi
}

case "$kind" in
desktop)
    need desktop-file-validate desktop-file-utils
    # It exits 0 on warnings and hints; a clean entry gives no message at all.
    out=$(desktop-file-validate "$target" 2>&1) || { echo "$out"; exit 1; }
    if [ -n "$out" ]; then
        echo "$out"
        exit 1
    fi
    echo "$target: valid"
    ;;
metainfo)
    need appstreamcli appstream
    appstreamcli validate --no-net --strict --explain "$target"
    ;;
tree)
    need appstreamcli appstream
    appstreamcli validate-tree --no-net --strict --explain "$target"
    ;;
*)
    echo "usage: $0 desktop|metainfo|tree FILE" >&2
    exit 2
    ;;
esac
