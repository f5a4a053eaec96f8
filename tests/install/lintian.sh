#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Runs lintian, Debian's package checker, on a package, with every tag shown.
#   lintian.sh DEB            no error and no warning
#   lintian.sh DEB --silent   no tag at all, informational and pedantic ones included
#                             (the hardened package build: no hardening-* tag may show)
# DEB may be a folder holding one package. Exits 77 (skipped) when lintian is not
# installed. No tag is overridden.
set -eu
deb=$1
strict=${2:-}
if [ -d "$deb" ]; then
    set -- "$deb"/*.deb
    if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
        echo "not one package in $deb: $*"
        exit 1
    fi
    deb=$1
fi

if ! command -v lintian >/dev/null 2>&1; then
    echo "SKIPPED: lintian is not installed (Debian package lintian); nothing was checked"
    exit 77
fi

# Its one complaint about running as root (as CI does) is not a tag; tags start "X: ".
tags=$(lintian --display-info --pedantic --display-experimental --tag-display-limit 0 \
    "$deb" 2>&1 | grep -E '^[A-Z]: ' || true)
echo "lintian $(lintian --version | sed 's/^Lintian v//') on $(basename "$deb"):"
echo "${tags:-(no tags)}"

case "$strict" in
--silent) bad=$tags ;;
"") bad=$(echo "$tags" | grep -E '^[EW]: ' || true) ;;
*) echo "usage: $0 DEB [--silent]" >&2; exit 2 ;;
esac
[ -z "$bad" ]
