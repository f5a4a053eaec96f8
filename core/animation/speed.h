// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include <cstdint>
#include <string_view>

namespace animation {

// The leading number of a text in UTF-8: blanks (space, tab, line feed) are skipped
// wherever they stand; then an optional sign, digits with at most one ".", and an optional
// exponent ("E" or "e", optional sign, digits). Reading stops at the first character that
// does not fit; a text without a leading number reads as 0. The decimal point is always
// ".", whatever the system's regional settings. Values beyond the range of a double read
// as ±infinity, values too small for one as 0.
//
// Full-width digits, signs, point, "Ｅ" and the ideographic space, as a Japanese input
// method types them, read like their ASCII forms. Any other character outside ASCII, and
// any byte that is not part of well-formed UTF-8, ends the number like an unknown letter.
double numericValue(std::string_view text);

// The step pause that a speed-box text asks for: its value × 10 milliseconds, rounded to
// the nearest integer with halves to even. A product beyond the signed 32-bit range is
// clamped to it.
std::int32_t delayFromValue(double value);
std::int32_t speedBoxDelay(std::string_view text);

// Which entry of the speed box's list the arrow keys pick from the text it shows: Down
// (`direction` +1) the next entry after the one the text equals, Up (-1) the one before;
// for a text that equals no entry, the first entry from the top whose value is larger
// (Down), or the last whose value is smaller (Up). -1 when there is none.
int speedListStep(std::string_view text, int direction);
// The entry the list opens on: the one the text equals, or else the first from the top
// whose value is at least the text's (the last entry when none is).
int speedListEntryFor(std::string_view text);

} // namespace animation
