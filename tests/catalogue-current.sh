#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# The committed template holds exactly the texts the sources mark: tools/extract-texts.sh,
# run into a temporary file, gives the same messages (each context, text and plural text) as
# po/tent-lesson.pot. A text added, changed or removed in the sources without
# tools/update-catalogues.sh fails here, with the difference.
#   catalogue-current.sh SOURCE_DIR
set -eu
. "$(dirname "$0")/skip.sh"
for tool in xgettext msgcat; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (Debian package gettext)"
done
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sh "$src/tools/extract-texts.sh" "$tmp/sources.pot"

# The messages of a catalogue, sorted, without locations, comments or translations: the
# msgctxt, msgid and msgid_plural of each (a text with line breaks on several lines), the
# header left out.
messages() {
    msgcat --no-wrap --no-location --sort-output --output-file="$2.po" "$1"
    awk '/^(msgctxt|msgid|msgid_plural) / { entry = entry $0 "\n"; keep = 1; next }
         /^"/ { if (keep) entry = entry $0 "\n"; next }
         /^msgstr/ { if (entry != "msgid \"\"\n") printf "%s", entry; entry = ""; keep = 0 }' \
        "$2.po" >"$2"
}
messages "$tmp/sources.pot" "$tmp/sources"
messages "$src/po/tent-lesson.pot" "$tmp/committed"
if ! diff -u --label po/tent-lesson.pot --label 'the sources' "$tmp/committed" "$tmp/sources"; then
    echo "po/tent-lesson.pot is not what the sources mark: run tools/update-catalogues.sh"
    exit 1
fi
echo "po/tent-lesson.pot holds the $(grep -c '^msgid ' "$tmp/sources") texts the sources mark"
