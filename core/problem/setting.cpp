// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "setting.h"

#include "text/catalogue.h"
#include "text/format.h"

#include <algorithm>

namespace problem {

using text::N_;
using text::NC_;
using text::tr;

// clang-format off
const std::array<Field, 4> kFields{{
    {N_("上の段：１つのテントに入る人数"), kLeastRoom, kMostRoom, NC_("unit", "人")},
    {N_("上の段：入れない人数（空きはマイナス）"), -(kMostRoom - 1), kMostLeftOver, NC_("unit", "人")},
    {N_("下の段：１つのテントに入る人数"), kLeastRoom, kMostRoom, NC_("unit", "人")},
    {N_("下の段：入れない人数（空きはマイナス）"), -(kMostRoom - 1), kMostLeftOver, NC_("unit", "人")},
}};

const Texts kTexts{
    .title = N_("問題の設定"),
    .menuItem = N_("問題の設定…"),
    .intro = N_("上の段と下の段で、１つのテントに入る人数と、入りきらずに残る人数を決めます。最後のテントに空きができるときは、空きの数をマイナスで書きます。"),
    .accept = N_("この問題にする"),
    .cancel = N_("キャンセル"),
    .showAnswer = N_("答えを見る"),
    .hideAnswer = N_("答えを隠す"),
    // TRANSLATORS: {1} is why, one of the reasons such as 「テントの数が整数になりません」.
    .invalid = N_("この数では授業ができません：{1}。"),
    // TRANSLATORS: {1} is why, one of the reasons such as 「テントの数が整数になりません」.
    .badSource = N_("指定された問題は使えないので、はじめの問題にしました：{1}。"),
    .unreadable = N_("４つの整数として読めません"),
    .tool = N_("問題"),
    .toolDescription = N_("「問題の設定」を開き、授業の文章題の数を決めます（動いている間は使えません）"),
};
// clang-format on

std::array<int, 4> numbersOf(const Problem& p) { return {p.a, p.b, p.c, p.d}; }

Problem problemOf(const std::array<int, 4>& n) { return {n[0], n[1], n[2], n[3]}; }

Preview preview(const Problem& p)
{
    const Solved solved = solve(p);
    Preview v;
    v.playable = bool(solved);
    if (!solved) {
        v.reason = text::fill(tr(kTexts.invalid), {std::string_view(reason(solved.fault))});
        return v;
    }
    v.sentence = sentence(p);
    const auto n = [](int v) { return text::captionNumber(v); };
    // TRANSLATORS: {1} is x, {2} the same as the number of tents, {3} the number of
    // children, {4} the equation, "3x + 6 = 5x − 2".
    v.answer = text::fill(tr(N_("x = {1}：テントは{2}つ、子どもは{3}人（{4}）")),
                          {std::string_view(std::to_string(solved.tents)), n(solved.tents),
                           n(solved.children), equation(p)});
    return v;
}

Preview previewUnread()
{
    Preview v;
    v.reason = text::fill(tr(kTexts.invalid), {tr(kTexts.unreadable)});
    return v;
}

Preview preview(std::string_view written)
{
    Problem p;
    return read(written, p) ? preview(p) : previewUnread();
}

std::string notPlayed(const Problem& p)
{
    return text::fill(tr(kTexts.badSource), {std::string_view(reason(solve(p).fault))});
}

std::string notRead() { return text::fill(tr(kTexts.badSource), {tr(kTexts.unreadable)}); }

Asked ask(std::string_view written)
{
    Problem p;
    if (!read(written, p))
        return {kDefault, notRead()};
    if (!solve(p))
        return {kDefault, notPlayed(p)};
    return {p, {}};
}

// clang-format off
const std::array<Option, 4> kOptions{{
    {"", "problem", "a,b,c,d", N_("この文章題で始めます。a と c は上の段と下の段の１つのテントに入る人数、b と d は入れない人数（最後のテントの空きはマイナス）です。")},
    // TRANSLATORS: {1} is the list of the languages there are, "en, ja".
    {"", "lang", "CODE", N_("この言語で授業を表示します（{1}）。なければシステムの言語です。")},
    {"h", "help", "", N_("この使い方を表示して終わります。")},
    {"v", "version", "", N_("バージョンを表示して終わります。")},
}};
// clang-format on

const Option& optionOf(OptionId id) { return kOptions.at(std::size_t(id)); }

std::string commandLineHelp()
{
    // The options' names and values are ASCII: padding them to one width lines up what
    // each does.
    const auto named = [](const Option& o) {
        std::string s = o.shortName.empty() ? "    " : "-" + std::string(o.shortName) + ", ";
        s += "--" + std::string(o.longName);
        if (!o.valueName.empty())
            s += " " + std::string(o.valueName);
        return s;
    };
    std::string languageList;
    for (std::string_view code : text::languages())
        languageList += (languageList.empty() ? "" : ", ") + std::string(code);
    std::size_t width = 0;
    for (const Option& o : kOptions)
        width = std::max(width, named(o).size());
    const std::string_view head =
        // TRANSLATORS: {1} is the program's name, {2} the default problem as --problem
        // writes it.
        tr(N_("使い方: {1} [オプション]\n"
              "１次方程式の利用の授業アニメーションです。"
              "子どもたちがテントに入り、文章題 ax + b = cx + d を演じます。"
              "オプションがなければ、はじめの問題（{2}）で始めます。\n"
              "\n"
              "オプション:"));
    std::string out = text::fill(head, {std::string_view("tent-lesson"), written(kDefault)}) + "\n";
    for (const Option& o : kOptions) {
        const std::string n = named(o);
        out += "  " + n + std::string(width - n.size() + 2, ' ') +
               text::fill(tr(o.does), {std::string_view(languageList)}) + "\n";
    }
    return out;
}

std::string ignoredArgument(std::string_view argument)
{
    // TRANSLATORS: {1} is the argument as it was typed, {2} the command that shows the help.
    return text::fill(tr(N_("「{1}」は使えない引数なので無視しました。使い方は {2} "
                            "で表示します。")),
                      {argument, std::string_view("tent-lesson --help")});
}

std::string unknownLanguage(std::string_view code)
{
    return text::fill(tr(N_("{1} の言語はないので、システムの言語で表示します。")), {code});
}

} // namespace problem
