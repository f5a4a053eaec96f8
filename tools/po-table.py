#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Writes the catalogues as the core's tables: po-table.py OUT.cpp CODE=FILE.mo …

Each .mo is what msgfmt --check made of a po/ catalogue; Python's own gettext reads it, with
its contexts, plural forms and the language's plural rule, which is C already and goes into
the table as it stands. The languages keep the order given, the first being Japanese."""

import gettext
import re
import sys

MAX_FORMS = 6


def literal(text):
    out = ['"']
    for ch in text:
        if ch in '\\"':
            out.append('\\' + ch)
        elif ch == '\n':
            out.append('\\n')
        elif ch == '\t':
            out.append('\\t')
        elif ord(ch) < 0x20:
            out.append('\\x%02x""' % ord(ch))
        else:
            out.append(ch)
    out.append('"')
    return ''.join(out)


def entries_of(mo_path):
    with open(mo_path, 'rb') as f:
        t = gettext.GNUTranslations(f)
    rule = t._info.get('plural-forms', 'nplurals=1; plural=0;')
    match = re.search(r'plural\s*=\s*(.*?);?\s*$', rule)
    plural = match.group(1) if match else '0'
    if not re.fullmatch(r'[\sn0-9()?:<>=!&|%+*/-]*', plural):
        sys.exit(f'{mo_path}: a plural rule that is not C: {plural}')
    singles, plurals = {}, {}
    for key, value in t._catalog.items():
        if isinstance(key, tuple):
            plurals.setdefault(key[0], {})[key[1]] = value
        elif key:
            singles[key] = [value]
    for key, forms in plurals.items():
        singles[key] = [forms[i] for i in range(len(forms))]
    rows = []
    for key, forms in singles.items():
        context, _, msgid = key.rpartition('\x04')
        if len(forms) > MAX_FORMS:
            sys.exit(f'{mo_path}: more than {MAX_FORMS} plural forms for {msgid!r}')
        # A text the same as written (every one of Japanese) needs no entry: tr() gives the
        # text as written where it finds none.
        if key not in plurals and forms == [msgid]:
            continue
        rows.append((context, msgid, forms))
    rows.sort(key=lambda r: (r[0].encode('utf-8'), r[1].encode('utf-8')))
    return plural, rows


def main(out, pairs):
    languages = []
    for pair in pairs:
        code, _, mo = pair.partition('=')
        languages.append((code, *entries_of(mo)))
    lines = ['// Written by tools/po-table.py from the catalogues of po/; not edited by hand.',
             '#include "text/catalogue-data.h"', '', 'namespace text::data {', '',
             'namespace {', '']
    for i, (code, plural, rows) in enumerate(languages):
        lines.append(f'// {code}')
        lines.append(f'unsigned long plural{i}([[maybe_unused]] unsigned long n) '
                     f'{{ return (unsigned long)({plural}); }}')
        if rows:
            lines.append(f'constexpr Entry kEntries{i}[] = {{')
            for context, msgid, forms in rows:
                fs = ', '.join(literal(f) for f in forms)
                lines.append(f'    {{{literal(context)}, {literal(msgid)}, {{{fs}}}, {len(forms)}}},')
            lines.append('};')
        lines.append('')
    lines.append('constexpr Language kAll[] = {')
    for i, (code, plural, rows) in enumerate(languages):
        span = f'kEntries{i}' if rows else '{}'
        lines.append(f'    {{{literal(code)}, plural{i}, {span}}},')
    lines.append('};')
    codes = ', '.join(literal(c) for c, _, _ in languages)
    lines.append(f'constexpr std::string_view kAllCodes[] = {{{codes}}};')
    lines += ['', '} // namespace', '', 'const std::span<const Language> kLanguages{kAll};',
              'const std::span<const std::string_view> kCodes{kAllCodes};', '',
              '} // namespace text::data', '']
    with open(out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit('usage: po-table.py OUT.cpp CODE=FILE.mo …')
    main(sys.argv[1], sys.argv[2:])
