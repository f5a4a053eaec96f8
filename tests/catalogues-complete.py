#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Every catalogue of po/ translates every text of the template and keeps its placeholders.

    catalogues-complete.py SOURCE_DIR

For each po/xx.po: msgfmt --check accepts it; no message is fuzzy; it holds every message of
po/tent-lesson.pot and, besides obsolete ones, no other (msgcmp both ways); every message is
translated, in every plural form; and each form holds the same placeholders ({1}, {},
{version}) as the text it translates. Japanese, the language the texts are written in, may
leave a text untranslated, as msgen leaves its plural ones: the program then shows the text
itself. The translations are read from the .mo that msgfmt compiles, with Python's gettext,
as the build reads them (tools/po-table.py). Exits 1 on any fault, listing each."""

import gettext
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The language the texts are written in: each text is its own translation.
WRITTEN_IN = 'ja'
PLACEHOLDER = re.compile(r'\{[0-9a-z_]*\}')


def compiled(po, mo, check=True):
    """The catalogue msgfmt (--check) makes of po, and its messages: {key: [forms]}, a key
    being 'context\\x04text' or the text."""
    subprocess.run(['msgfmt'] + (['--check'] if check else []) + ['--output-file', mo, po],
                   check=True, capture_output=True, text=True)
    with open(mo, 'rb') as f:
        catalog = gettext.GNUTranslations(f)._catalog
    messages = {}
    for key, value in catalog.items():
        if isinstance(key, tuple):
            forms = messages.setdefault(key[0], [])
            forms.extend([''] * (key[1] + 1 - len(forms)))
            forms[key[1]] = value
        elif key:
            messages[key] = [value]
    return messages


def message_ids(catalogue):
    """The msgid of each message of a catalogue's text but the header's (the empty one)."""
    ids, current = [], None
    for line in catalogue.splitlines():
        if line.startswith('msgid '):
            current = line[len('msgid '):]
        elif line.startswith('"') and current is not None:
            current += line
        elif current is not None:
            text = ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', current))
            if text:
                ids.append(text)
            current = None
    return ids


def shown(key):
    context, _, text = key.rpartition('\x04')
    return f'{text!r}' + (f' ({context})' if context else '')


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text)))


def faults_of(po, template, texts, work):
    faults = []
    fuzzy = subprocess.run(['msgattrib', '--only-fuzzy', '--no-obsolete', '--no-wrap', po],
                           check=True, capture_output=True, text=True).stdout
    for text in message_ids(fuzzy):
        faults.append(f'a fuzzy message: {text!r}')
    # msgcmp DEF REF: every message of REF is in DEF.
    for def_, ref, what in ((po, template, 'lacks texts of the template'),
                            (template, po, 'holds texts the template has not')):
        cmp = subprocess.run(['msgcmp', '--use-untranslated', '--use-fuzzy', def_, ref],
                             capture_output=True, text=True)
        if cmp.returncode != 0:
            faults.append(f'{what}:\n{cmp.stderr.strip()}')
    language = os.path.splitext(os.path.basename(po))[0]
    try:
        messages = compiled(po, os.path.join(work, language + '.mo'))
    except subprocess.CalledProcessError as e:
        return faults + [f'msgfmt --check refuses it:\n{e.stderr.strip()}']
    for key, own in texts.items():
        forms = messages.get(key)
        if forms is None:
            if language != WRITTEN_IN:
                faults.append(f'untranslated: {shown(key)}')
            continue
        wanted = placeholders(own[0])
        for form in forms:
            if not form:
                faults.append(f'a plural form untranslated: {shown(key)}')
            elif placeholders(form) != wanted:
                faults.append(f'placeholders {placeholders(form)} where the text has {wanted}: '
                              f'{shown(key)} → {form!r}')
    return faults


def main(source):
    po_dir = os.path.join(source, 'po')
    template = os.path.join(po_dir, 'tent-lesson.pot')
    catalogues = sorted(glob.glob(os.path.join(po_dir, '*.po')))
    if not catalogues:
        sys.exit(f'no catalogue in {po_dir}')
    work = tempfile.mkdtemp()
    try:
        # The template with each text as its own translation: its texts, as the .mo keys them.
        # Its header is a form to fill in, which msgfmt --check would refuse.
        own = os.path.join(work, 'template.po')
        subprocess.run(['msgen', '--output-file', own, template], check=True)
        with open(own, encoding='utf-8') as f:
            filled = f.read().replace('nplurals=INTEGER; plural=EXPRESSION;',
                                      'nplurals=2; plural=(n != 1);')
        with open(own, 'w', encoding='utf-8') as f:
            f.write(filled)
        texts = compiled(own, os.path.join(work, 'template.mo'), check=False)
        failed = False
        for po in catalogues:
            name = os.path.relpath(po, source)
            faults = faults_of(po, template, texts, work)
            for fault in faults:
                print(f'{name}: {fault}')
            if not faults:
                print(f'{name}: all {len(texts)} texts, their placeholders kept')
            failed = failed or bool(faults)
    finally:
        shutil.rmtree(work)
    return 1 if failed else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: catalogues-complete.py SOURCE_DIR')
    sys.exit(main(sys.argv[1]))
