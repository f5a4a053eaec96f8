// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The word problem the lesson acts out: children go into tents, first a children to each
// small tent of the upper row, then c to each large tent of the lower row, and each filling
// leaves something over. Written (a, b; c, d): b and d are signed, +n children without a
// place, −n empty places in the last tent, 0 when the tents are just full. The children
// number ax + b = cx + d, where x is the number of tents of either row.

#include <string>
#include <string_view>

namespace problem {

struct Problem {
    int a, b, c, d;
    friend bool operator==(const Problem&, const Problem&) = default;
};

// The textbook's example: 3x + 6 = 5x − 2, four tents and eighteen children.
constexpr Problem kDefault{3, 6, 5, -2};

// The range the scene is drawn for: every problem inside it fits the window legibly.
constexpr int kLeastRoom = 2, kMostRoom = 7;
constexpr int kLeastTents = 2, kMostTents = 9;
constexpr int kMostChildren = 36;
constexpr int kMostLeftOver = 9;

// Why a problem cannot be played; None when it can.
enum class Fault {
    None,
    RoomOutOfRange,  // a or c outside 2 … 7
    RowsNotInOrder,  // the lower row's tents are not the larger
    TooManyLeftOver, // more than nine children without a place
    TooManyEmpty,    // as many empty places as a tent has, or more: the tent would be empty
    TentsNotWhole,   // ax + b = cx + d has no whole x
    TooFewTents,     // x below 2
    TooManyTents,    // x above 9
    TooManyChildren, // more than a class
};

// A problem worked out: how many tents each row has and how many children there are.
struct Solved {
    Fault fault = Fault::None;
    int tents = 0;
    int children = 0;
    explicit operator bool() const { return fault == Fault::None; }
};
Solved solve(const Problem& p);

// Why, in a sentence for the teacher: 「テントの数が整数になりません」.
std::string reason(Fault f);

// The word problem as the class reads it: 「１つのテントに３人ずつ入れると、６人が入れません。
// ５人ずつ入れると、最後のテントには３人しか入らず、２人分の空きができます。」
std::string sentence(const Problem& p);
// A row's children as the board writes them: "3x + 6", "5x − 2", "4x".
std::string expression(int room, int rest);
// The equation of the problem: "3x + 6 = 5x − 2".
std::string equation(const Problem& p);
// What a row's run shows at its end: 「入れなかった６人は右に並び、赤い丸に変わります（3x + 6）。」
std::string outcome(int room, int rest);

// The problem as the link and the command line write it: "3,6,5,-2".
std::string written(const Problem& p);
// Reads "a,b,c,d" (also with spaces after the commas); false when it is not four numbers.
bool read(std::string_view text, Problem& p);

// A number in full-width digits, as the lesson's captions write them: 18 → "１８".
std::string fullWidth(int n);

} // namespace problem
