#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Two releases of one commit, made in two folders, are the same byte for byte: the web
# files, the .zip and the Debian packages (dist/), and the source package.
#   compare-releases.sh FOLDER_A FOLDER_B
set -eu
a=$1
b=$2
status=0
for f in "$a"/dist/* "$a"/build-release/*.dsc "$a"/build-release/*.tar.*; do
    name=${f#"$a"/}
    if [ ! -f "$b/$name" ]; then
        echo "FAIL: $name is only in $a"
        status=1
        continue
    fi
    sum_a=$(sha256sum <"$f" | cut -d' ' -f1)
    sum_b=$(sha256sum <"$b/$name" | cut -d' ' -f1)
    if [ "$sum_a" = "$sum_b" ]; then
        echo "same      $sum_a  $name"
    else
        echo "DIFFERENT $sum_a  $sum_b  $name"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "both releases are byte for byte the same"
exit "$status"
