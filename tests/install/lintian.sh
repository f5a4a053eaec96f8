#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Runs lintian, Debian's package checker, with every tag shown, pedantic and experimental
# ones included, on an upload (.changes: the source package and every binary package) or
# one package, and fails on any tag at all. The overrides in debian/ are listed ("O:"),
# each with the reason written above it there.
#   lintian.sh FILE.changes|FILE.deb
# Exits 77 (skipped, see ../skip.sh) when lintian is not installed.
set -eu
. "$(dirname "$0")/../skip.sh"
target=$1

if ! command -v lintian >/dev/null 2>&1; then
    skip "lintian is not installed (Debian package lintian); nothing was checked"
fi

# Its one complaint about running as root (as CI does) is not a tag; tags start "X: ", and
# "N: " lines are the overrides' reasons.
out=$(lintian --display-info --pedantic --display-experimental --show-overrides \
    --tag-display-limit 0 "$target" 2>&1) || true
echo "lintian $(lintian --version | sed 's/^Lintian v//') on $(basename "$target"):"
overridden=$(echo "$out" | grep -E '^O: ' || true)
tags=$(echo "$out" | grep -E '^[EWIPXC]: ' || true)
echo "${tags:-(no tags)}"
[ -z "$overridden" ] || printf 'overridden in debian/, with reasons:\n%s\n' "$overridden"
# lintian itself failing (a broken package it cannot unpack) shows as no tag: say so.
if echo "$out" | grep -q -E '^(internal error|error|Cannot)'; then
    echo "$out"
    exit 1
fi
[ -z "$tags" ]
