// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The catalogues of po/ as the build compiles them (tools/po-table.py writes the tables):
// each language's translated texts, sorted by context and Japanese wording, with the rule
// that picks a plural form.

#include <array>
#include <span>
#include <string_view>

namespace text::data {

struct Entry {
    std::string_view context, id;
    // The translation, or its plural forms in the language's order.
    std::array<std::string_view, 6> forms;
    unsigned long count; // forms used
};

struct Language {
    std::string_view code;
    unsigned long (*plural)(unsigned long n);
    std::span<const Entry> entries;
};

// Every catalogue, Japanese first.
extern const std::span<const Language> kLanguages;
extern const std::span<const std::string_view> kCodes;

} // namespace text::data
