#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# `./bootstrap.sh release` as on a fresh clone.
#   release.sh copy SOURCE_DIR FOLDER   the tree as it is (tracked files and new ones, not
#                                       what git ignores) becomes the one commit of a
#                                       repository of its own in FOLDER, dated as the
#                                       source's last commit
#   release.sh clone REPOSITORY FOLDER  a clone of such a repository: the same commit
# and the release is made in FOLDER. Exits 77 (skipped, see ../skip.sh) when the
# Build-Depends are not installed; installs nothing.
set -eu
. "$(dirname "$0")/../skip.sh"
how=$1
source=$2
folder=$3

for tool in git dpkg-buildpackage; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        skip "$tool is not installed; no release was made"
    fi
done

rm -rf "$folder"
mkdir -p "$(dirname "$folder")"
case "$how" in
copy)
    date=$(git -C "$source" log -1 --format=%ct 2>/dev/null || date +%s)
    mkdir "$folder"
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read --warning=no-failed-read -cf -) | tar -xf - -C "$folder"
    cd "$folder"
    git init -q
    git add -A
    GIT_AUTHOR_DATE="@$date +0000" GIT_COMMITTER_DATE="@$date +0000" \
        git -c user.name=tent-lesson -c user.email=tentlesson@users.noreply.github.com \
        commit -q -m "The tree under test"
    ;;
clone)
    git clone -q "$source" "$folder"
    cd "$folder"
    ;;
*)
    echo "usage: $0 copy|clone SOURCE FOLDER" >&2
    exit 2
    ;;
esac

status=0
TENT_NO_INSTALL=1 ./bootstrap.sh release >release.log 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat release.log
    exit "$status"
fi
sed -n '/==== dist/,$p' release.log
