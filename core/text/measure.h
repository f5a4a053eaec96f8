// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// How wide a caption is drawn in the lesson's face, from the face's own advance widths
// (tools/glyph-advances.py writes them at build time for every character the catalogues
// use): what the core needs to fit a translated caption into its box.

#include <cstdint>
#include <span>
#include <string_view>

namespace text {

// The width in pixels of a UTF-8 text at a pixel size, as both editions draw it.
double textWidth(std::string_view utf8, double pixels);

namespace data {
struct Advance {
    char32_t character;
    std::uint16_t units;
};
extern const int kUnitsPerEm;
extern const int kMissingAdvance;
extern const std::span<const Advance> kAdvances; // by character
} // namespace data

} // namespace text
