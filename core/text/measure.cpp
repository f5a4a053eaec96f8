// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "measure.h"

#include <algorithm>

namespace text {

namespace {

// The next character of a UTF-8 text, and how many bytes it took.
char32_t decode(std::string_view s, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(s[i])); };
    const char32_t lead = byte(at);
    // The lead byte tells how many bytes follow and which of its bits count: 0xE3 has 2 more and
    // keeps its low 4 bits, 0x3. With 0x81 and 0x82 after it, that makes 0x3042, "あ".
    int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    ++at;
    // The size check ends a character cut off at the end of the text without reading past it.
    for (; more > 0 && at < s.size(); --more)
        c = (c << 6) | (byte(at++) & 0x3F);
    return c;
}

} // namespace

double textWidth(std::string_view utf8, double pixels)
{
    // Widths add up as whole font units and are scaled once at the end, so no rounding builds up
    // per character.
    long units = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = decode(utf8, at);
        const auto it =
            std::lower_bound(data::kAdvances.begin(), data::kAdvances.end(), c,
                             [](const data::Advance& a, char32_t v) { return a.character < v; });
        // A character without an advance of its own still takes room.
        units +=
            it != data::kAdvances.end() && it->character == c ? it->units : data::kMissingAdvance;
    }
    return double(units) * pixels / double(data::kUnitsPerEm);
}

} // namespace text
