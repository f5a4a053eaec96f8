// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The page's scripts as the browser is to get them: without their comments (but the
// licence's) and their lines' indentation, which are for the reader of the source and were a
// third of what the page sends. Read by acorn (Debian's node-acorn, which emscripten's
// optimiser takes too), so that a comment is told from a string, a template or a regular
// expression that looks like one; a template's own lines keep every character.
//   node trim.mjs FILE.js…   (each file trimmed in place)
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const acorn = createRequire(import.meta.url)('acorn');

const read = (source, onComment) => acorn.tokenizer(source, {
  ecmaVersion: 'latest', sourceType: 'script', allowHashBang: true, onComment,
});

function trim(source) {
  // The comments out: a block comment that spans lines leaves a line end, so that no
  // statement runs on into the next one (a line end may end a statement).
  const comments = [];
  // The licence's lines stay, as the copies of the program must carry them.
  const note = (block, text, start, end) => {
    if (!text.startsWith(' SPDX-')) comments.push({ block, start, end });
  };
  for (const _ of read(source, note));
  let out = '';
  let at = 0;
  for (const c of comments) {
    out += source.slice(at, c.start);
    at = c.end;
    if (c.block) out += source.slice(c.start, c.end).includes('\n') ? '\n' : ' ';
  }
  out += source.slice(at);
  // Each line's indentation and trailing blanks out, and empty lines, but where they are
  // a template's text.
  const templates = [...read(out)].filter((k) => k.type === acorn.tokTypes.template)
    .map((k) => [k.start, k.end]);
  const within = (p) => templates.some(([s, e]) => p >= s && p < e);
  const lines = [];
  let pos = 0;
  for (const line of out.split('\n')) {
    const start = pos, end = pos + line.length;
    pos = end + 1;
    let kept = within(start) ? line : line.trimStart();
    if (!within(end)) kept = kept.trimEnd();
    if (kept || within(start)) lines.push(kept);
  }
  return lines.join('\n') + '\n';
}

for (const file of process.argv.slice(2)) {
  const source = readFileSync(file, 'utf8');
  const trimmed = trim(source);
  // The trimmed script must read as the same tokens.
  const words = (s) => [...read(s)]
    .map((k) => `${k.type.label}:${k.value ?? ''}`);
  const before = words(source), after = words(trimmed);
  if (before.length !== after.length || before.some((w, i) => w !== after[i])) {
    console.error(`trim.mjs: ${file} does not read the same once trimmed`);
    process.exit(1);
  }
  writeFileSync(file, trimmed);
}
