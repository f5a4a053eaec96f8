#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Makes de_DE.UTF-8, a locale with a decimal comma, in a folder of the build tree, for the
# test that reads the speed box under it: a machine need not have generated one, and the
# suite changes nothing of the system's.
#   make-locale.sh FOLDER
# Exits 77 (skipped, see skip.sh) when localedef or the locales' sources (Debian package
# locales) are not installed.
set -eu
. "$(dirname "$0")/skip.sh"
folder=$1
if ! command -v localedef >/dev/null 2>&1 || [ ! -f /usr/share/i18n/locales/de_DE ]; then
    skip "no localedef or no sources of de_DE (Debian package locales); no locale was made"
fi
rm -rf "$folder"
mkdir -p "$folder"
localedef -i de_DE -f UTF-8 "$folder/de_DE.UTF-8"
echo "made $folder/de_DE.UTF-8"
