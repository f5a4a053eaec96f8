#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""The one file's unpacker (web/page/inflate.js) against zlib, in node:

    inflate_check.py NODE INFLATE_JS [PROGRAM_WASM]

Every kind of block zlib makes (stored, fixed and dynamic codes, at each level), empty data,
long runs whose copies overlap, and the program itself, each given back byte for byte; and
data that is not a whole stream (cut short, a block of no type, a length's complement that is
wrong, another size than the one due) refused with an error, never taken for the program."""

import base64
import json
import os
import random
import subprocess
import sys
import zlib


def deflate(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
    packer = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
    return packer.compress(data) + packer.flush()


def b64(data):
    return base64.b64encode(data).decode("ascii")


def main(node, inflate_js, program=None):
    rng = random.Random(7)
    noise = bytes(rng.randrange(256) for _ in range(70000))
    words = b" ".join(rng.choice([b"tent", b"child", b"row", b"x", b"3x + 6", b"\xe3\x83\x86"])
                      for _ in range(20000))
    given = {"empty": b"", "one byte": b"a", "words": words, "noise": noise,
             "runs": b"a" * 100000 + b"bc" * 3000 + b"\0" * 40000}
    if program:
        with open(program, "rb") as f:
            given["the program"] = f.read()
    cases = []
    for name, data in given.items():
        for level in (0, 1, 6, 9):
            cases.append((f"{name}, level {level}", deflate(data, level), data, True))
        # Fixed codes only: zlib's Huffman-free strategy makes them for short data.
        cases.append((f"{name}, fixed codes", deflate(data, 9, zlib.Z_FIXED), data, True))
        cases.append((f"{name}, codes alone", deflate(data, 9, zlib.Z_HUFFMAN_ONLY), data, True))
    packed = deflate(words, 9)
    cases += [("cut short", packed[:len(packed) // 2], words, False),
              ("one byte too many due", packed, words + b"x", False),
              ("one byte too few due", packed, words[:-1], False),
              ("a block of no type", bytes([0b111]) + packed[1:], words, False),
              ("a stored length's complement wrong",
               deflate(b"abc", 0)[:3] + bytes([0]) + deflate(b"abc", 0)[4:], b"abc", False)]
    script = """
const fs = require('fs');
const vm = require('vm');
const context = {};
vm.runInNewContext(fs.readFileSync(process.argv[1], 'utf8') +
                   '\\nthis.TentInflate = TentInflate;', context);
const cases = JSON.parse(fs.readFileSync(0, 'utf8'));
const said = cases.map(([packed, size, want]) => {
  try {
    const out = context.TentInflate.inflate(Buffer.from(packed, 'base64'), size);
    return Buffer.from(out).toString('base64') === want ? 'same' : 'different';
  } catch (e) {
    return 'refused: ' + e.message;
  }
});
console.log(JSON.stringify(said));
"""
    run = subprocess.run([node, "-e", script, inflate_js], capture_output=True, text=True,
                         input=json.dumps([[b64(p), len(d), b64(d)] for _, p, d, _ in cases]))
    if run.returncode:
        sys.exit(f"node failed: {run.stderr}")
    said = json.loads(run.stdout)
    wrong = 0
    for (name, _, _, whole), answer in zip(cases, said):
        fine = answer == "same" if whole else answer.startswith("refused")
        wrong += not fine
        print(f"{'ok' if fine else 'WRONG'}: {name}: {answer}")
    print(f"{len(cases) - wrong} passed, {wrong} failed")
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
