#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# `./bootstrap.sh release` as on a fresh clone: the tree as it is (tracked files and new
# ones, not what git ignores) becomes the one commit of a repository of its own in FOLDER,
# dated as the source's last commit, and the release is made there.
#   release.sh SOURCE_DIR FOLDER
# Exits 77 (skipped) when the Build-Depends are not installed; installs nothing.
set -eu
source=$1
folder=$2

for tool in git dpkg-buildpackage; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed; no release was made"
        exit 77
    fi
done

date=$(git -C "$source" log -1 --format=%ct 2>/dev/null || date +%s)
rm -rf "$folder"
mkdir -p "$folder"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read --warning=no-failed-read -cf -) | tar -xf - -C "$folder"
cd "$folder"
git init -q
git add -A
GIT_AUTHOR_DATE="@$date +0000" GIT_COMMITTER_DATE="@$date +0000" \
    git -c user.name=tent-lesson -c user.email=tentlesson@users.noreply.github.com \
    commit -q -m "The tree under test"

status=0
TENT_NO_INSTALL=1 ./bootstrap.sh release >release.log 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat release.log
    exit "$status"
fi
sed -n '/==== dist/,$p' release.log
