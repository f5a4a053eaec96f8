#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# After a text was added or changed in the sources: extracts the template anew and merges
# it into every catalogue of po/, where a translator finds the new texts untranslated (the
# old wording of a changed one kept as obsolete). Japanese, the language the texts are written in, takes each
# new text as its own translation.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
sh "$here/tools/extract-texts.sh"
for po in "$here"/po/*.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file \
        "$po" "$here/po/tent-lesson.pot"
done
msgen --add-location=file --output-file="$here/po/ja.po" "$here/po/ja.po"
