// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
'use strict';

// Unpacks the one file's program, which it carries deflated (RFC 1951, with no header),
// before the page goes on: the program is compiled and started while the page is parsed,
// so that the page's first frame is the lesson's. The browser's own DecompressionStream
// unpacks only asynchronously, and the page painted an empty green frame meanwhile.
const TentInflate = (() => {
  // The bases and extra bits of the lengths and distances (RFC 1951, 3.2.5).
  const LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
                       67, 83, 99, 115, 131, 163, 195, 227, 258];
  const LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
                        5, 5, 5, 5, 0];
  const DISTANCE_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385,
                         513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385,
                         24577];
  const DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10,
                          10, 11, 11, 12, 12, 13, 13];
  // The order in which a block gives the lengths of its code-length code.
  const LENGTH_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  // A canonical Huffman code from its code lengths, as a table of every pattern of its
  // longest code's bits, as they come (first bit lowest): the symbol and its code's length.
  function code(lengths) {
    const longest = Math.max(1, ...lengths);
    const counts = new Array(16).fill(0);
    for (const l of lengths) counts[l]++;
    counts[0] = 0;
    const next = new Array(16).fill(0);
    for (let l = 1, c = 0; l < 16; ++l) next[l] = c = (c + counts[l - 1]) << 1;
    const table = new Int32Array(1 << longest);
    lengths.forEach((l, symbol) => {
      if (!l) return;
      let reversed = 0;
      for (let i = 0, c = next[l]++; i < l; ++i, c >>= 1) reversed = (reversed << 1) | (c & 1);
      for (let i = reversed; i < table.length; i += 1 << l) table[i] = (symbol << 4) | l;
    });
    return { table, longest };
  }

  let fixed = null; // the codes of RFC 1951, 3.2.6, made once

  // The `size` bytes that `input` (a Uint8Array) deflates; throws where it is not that.
  function inflate(input, size) {
    const out = new Uint8Array(size);
    let at = 0, held = 0, count = 0, pos = 0;
    const need = (n) => {
      for (; count < n; count += 8) {
        if (at >= input.length + 4) throw new Error('inflate: the data ends early');
        held |= (input[at++] | 0) << count;
      }
    };
    const bits = (n) => {
      need(n);
      const v = held & ((1 << n) - 1);
      held >>>= n;
      count -= n;
      return v;
    };
    const decode = ({ table, longest }) => {
      need(longest);
      const entry = table[held & ((1 << longest) - 1)];
      const l = entry & 15;
      if (!l) throw new Error('inflate: no such code');
      held >>>= l;
      count -= l;
      return entry >> 4;
    };
    for (let last = 0; !last;) {
      last = bits(1);
      const type = bits(2);
      if (type === 0) {
        // Stored: from the next byte, its length, the length's complement and the bytes.
        held >>>= count & 7;
        count -= count & 7;
        const length = bits(16);
        if ((length ^ bits(16)) !== 0xffff) throw new Error('inflate: a stored length is wrong');
        for (let i = 0; i < length; ++i) out[pos++] = bits(8);
        continue;
      }
      let literals, distances;
      if (type === 1) {
        if (!fixed) {
          const l = new Array(288).fill(8, 0, 144).fill(9, 144, 256).fill(7, 256, 280)
            .fill(8, 280, 288);
          fixed = [code(l), code(new Array(30).fill(5))];
        }
        [literals, distances] = fixed;
      } else if (type === 2) {
        const literalCount = bits(5) + 257, distanceCount = bits(5) + 1;
        const lengthCount = bits(4) + 4;
        const lengthLengths = new Array(19).fill(0);
        for (let i = 0; i < lengthCount; ++i) lengthLengths[LENGTH_ORDER[i]] = bits(3);
        const lengthCode = code(lengthLengths);
        const lengths = [];
        while (lengths.length < literalCount + distanceCount) {
          const symbol = decode(lengthCode);
          if (symbol < 16) lengths.push(symbol);
          else if (symbol === 16) {
            if (!lengths.length) throw new Error('inflate: a repeat with nothing before it');
            const repeated = lengths[lengths.length - 1];
            for (let n = 3 + bits(2); n > 0; --n) lengths.push(repeated);
          } else {
            for (let n = symbol === 17 ? 3 + bits(3) : 11 + bits(7); n > 0; --n) lengths.push(0);
          }
        }
        if (lengths.length !== literalCount + distanceCount) {
          throw new Error('inflate: the code lengths overrun');
        }
        literals = code(lengths.slice(0, literalCount));
        distances = code(lengths.slice(literalCount));
      } else {
        throw new Error('inflate: no such block type');
      }
      // The bytes' loop, where the time goes: its bits taken in place, not by a call each,
      // which a script engine's first tier runs several times as slowly.
      const table = literals.table, longest = literals.longest, mask = (1 << longest) - 1;
      for (;;) {
        for (; count < longest; count += 8) held |= (input[at++] | 0) << count;
        const entry = table[held & mask];
        const l = entry & 15;
        if (!l || at > input.length + 4) throw new Error('inflate: no such code');
        held >>>= l;
        count -= l;
        let symbol = entry >> 4;
        if (symbol < 256) {
          out[pos++] = symbol;
        } else if (symbol === 256) {
          break;
        } else {
          symbol -= 257;
          if (symbol >= 29) throw new Error('inflate: no such length');
          const length = LENGTH_BASE[symbol] + bits(LENGTH_EXTRA[symbol]);
          const d = decode(distances);
          if (d >= 30) throw new Error('inflate: no such distance');
          const distance = DISTANCE_BASE[d] + bits(DISTANCE_EXTRA[d]);
          if (distance > pos) throw new Error('inflate: a distance before the start');
          for (const end = pos + length; pos < end; ++pos) out[pos] = out[pos - distance];
        }
      }
    }
    if (pos !== size) throw new Error(`inflate: ${pos} bytes where ${size} were due`);
    return out;
  }

  return { inflate };
})();
