#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Extracts every text of the lesson from the core's sources into a catalogue template:
#   tools/extract-texts.sh [OUT.pot]     (po/tent-lesson.pot by default)
# Texts are marked N_("…") or NC_("context", "…") in tables and tr("…") where they are used;
# trn("one", "many", n) and NP_("one", "many") have plural forms. A comment "// TRANSLATORS: …" just before a text
# goes to the translator with it.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/po/tent-lesson.pot}
cd "$here"
find core -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "${out}.files"
xgettext --language=C++ --from-code=UTF-8 --sort-by-file --add-location=file \
    --add-comments=TRANSLATORS: --keyword= --keyword=N_ --keyword=NC_:1c,2 --keyword=tr:1 \
    --keyword=tr:1c,2 --keyword=trn:1,2 --keyword=NP_:1,2 --package-name=tent-lesson \
    --msgid-bugs-address=https://github.com/tentlesson/tent-lesson/issues \
    --files-from="${out}.files" --output="$out"
rm -f "${out}.files"
# The date of the extraction would make every run differ.
sed -i '/^"POT-Creation-Date: /d' "$out"
