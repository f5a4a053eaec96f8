// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// What a person reads about the program, outside the lesson's scene: what the lesson shows
// and how to use it in class, the keys, the version, the licence and the notices of the
// other people's work each edition carries. One text for every edition; a front end shows
// the parts of its own edition and turns nothing into words of its own.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scene {

// Which edition a part of the help belongs to: the notices differ with what each carries.
enum class Edition : unsigned { Desktop = 1, Web = 2 };

// The program's version, as its build gives it.
std::string_view version();

struct HelpPart {
    // A short id for front ends and tests to find a part by ("keys", "licence", "qt").
    std::string id;
    std::string heading;
    // Paragraphs, one a line.
    std::string text;
    // Keys and what they do, in the order a teacher meets them; empty but for the keys.
    std::vector<std::pair<std::string, std::string>> keys;
    // A licence's text, shown as it stands (its line breaks kept); empty if none.
    std::string licence;
};

// The help of one edition, in reading order, the version filled in.
std::vector<HelpPart> helpFor(Edition edition);

// What the help says of itself as it opens, to a pupil who listens to it: its parts by
// heading, and how to read on and to close it. The dialog's description in each edition.
std::string helpGuide(Edition edition);

} // namespace scene
