// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "setting.h"

namespace problem {

// clang-format off
const std::array<Field, 4> kFields{{
    {"上の段：１つのテントに入る人数", kLeastRoom, kMostRoom, "人"},
    {"上の段：入れない人数（空きはマイナス）", -(kMostRoom - 1), kMostLeftOver, "人"},
    {"下の段：１つのテントに入る人数", kLeastRoom, kMostRoom, "人"},
    {"下の段：入れない人数（空きはマイナス）", -(kMostRoom - 1), kMostLeftOver, "人"},
}};

const Texts kTexts{
    .title = "問題の設定",
    .menuItem = "問題の設定…",
    .intro = "上の段と下の段で、１つのテントに入る人数と、入りきらずに残る人数を決めます。最後のテントに空きができるときは、空きの数をマイナスで書きます。",
    .accept = "この問題にする",
    .cancel = "キャンセル",
    .showAnswer = "答えを見る",
    .hideAnswer = "答えを隠す",
    .invalid = "この数では授業ができません：",
    .badSource = "指定された問題は使えないので、はじめの問題にしました：",
    .unreadable = "４つの整数として読めません",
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
        v.reason = std::string(kTexts.invalid) + reason(solved.fault) + "。";
        return v;
    }
    v.sentence = sentence(p);
    v.answer = "x = " + std::to_string(solved.tents) + "：テントは" + fullWidth(solved.tents) +
               "つ、子どもは" + fullWidth(solved.children) + "人（" + equation(p) + "）";
    return v;
}

std::string notPlayed(const Problem& p)
{
    return std::string(kTexts.badSource) + reason(solve(p).fault) + "。";
}

std::string notRead()
{
    return std::string(kTexts.badSource) + std::string(kTexts.unreadable) + "。";
}

} // namespace problem
