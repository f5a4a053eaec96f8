// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// What the dialog 「問題の設定」 shows, in both editions alike: its four numbers with their
// labels and ranges, the live preview of the problem they make, the answer shown only on
// request (the class is to find it), and the notice of a link or command line whose
// problem cannot be played. A front end lays these out; it words nothing itself.

#include "problem.h"
#include "text/catalogue.h"

#include <array>
#include <string>
#include <string_view>

namespace problem {

// One of the four numbers: a, b, c, d in that order.
struct Field {
    text::Text label;
    int least, most;
    text::Text unit; // after the number: 「人」
};
extern const std::array<Field, 4> kFields;

// The numbers of a problem in the order of kFields, and back.
std::array<int, 4> numbersOf(const Problem& p);
Problem problemOf(const std::array<int, 4>& n);

// The dialog's texts, each read with text::tr().
struct Texts {
    text::Text title;           // 問題の設定
    text::Text menuItem;        // 問題の設定… (opens the dialog)
    text::Text intro;           // what the numbers mean
    text::Text accept;          // この問題にする
    text::Text cancel;          // キャンセル
    text::Text showAnswer;      // 答えを見る
    text::Text hideAnswer;      // 答えを隠す
    text::Text invalid;         // この数では授業ができません：{1}。, {1} the reason
    text::Text badSource;       // a link or command line's problem that cannot be played, why
    text::Text unreadable;      // … or that is not four whole numbers
    text::Text tool;            // 問題: the web edition's tool that opens the dialog
    text::Text toolDescription; // what the tool does, for a screen reader
};
extern const Texts kTexts;

// What the dialog shows of the numbers as they stand.
struct Preview {
    bool playable = false;
    std::string sentence; // the word problem; empty when it cannot be played
    std::string reason;   // why not, in kTexts.invalid; empty when it can
    std::string answer; // 「x = 4：テントは４つ、子どもは１８人」; empty when it cannot
};
Preview preview(const Problem& p);
// What it shows while a field holds no number yet: nothing, or a lone minus sign.
Preview previewUnread();
// What it shows of the numbers as the fields hold them, written as a link writes them
// ("4,3,6,-1"): the problem's preview, or previewUnread() where they are not four whole
// numbers (a field of the page holds no text at all for what is no number).
Preview preview(std::string_view written);

// The notice for a problem asked for from outside (a link's ?a=…, --problem) that cannot be
// played: why, and that the default is played instead.
std::string notPlayed(const Problem& p);
// The same for numbers that could not be read.
std::string notRead();

// A problem asked for from outside, as written ("4,3,6,-1"): the problem to play, and the
// notice for the teacher (notPlayed, notRead) when that is the default instead.
struct Asked {
    Problem problem = kDefault;
    std::string notice; // empty when the problem asked for is played
};
Asked ask(std::string_view written);

// The desktop program's command line, as `tent-lesson --help` lists it: each option's names,
// the value it takes and what it does. The front end reads its options from here, so that
// what the help lists and what the program takes cannot part.
struct Option {
    std::string_view shortName; // "h"; empty where there is none
    std::string_view longName;  // "help"
    std::string_view valueName; // "a,b,c,d"; empty for an option that takes no value
    text::Text does;
};
enum class OptionId { Problem, Language, Help, Version };
extern const std::array<Option, 4> kOptions; // in the order of OptionId
const Option& optionOf(OptionId id);

// What --help prints: how the program is started, what it is, and each option.
std::string commandLineHelp();
// Said of an argument the program does not take (Qt's own -reverse, a mistyped option, a
// file name): the lesson opens as without it, so a launcher's extra word never keeps a
// class waiting.
std::string ignoredArgument(std::string_view argument);
// What standard error says of a --lang the lesson has no catalogue for.
std::string unknownLanguage(std::string_view code);

} // namespace problem
