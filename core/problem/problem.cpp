// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "problem.h"

#include <charconv>

namespace problem {

Solved solve(const Problem& p)
{
    const auto fault = [](Fault f) { return Solved{f}; };
    if (p.a < kLeastRoom || p.a > kMostRoom || p.c < kLeastRoom || p.c > kMostRoom)
        return fault(Fault::RoomOutOfRange);
    if (p.a >= p.c)
        return fault(Fault::RowsNotInOrder);
    if (p.b > kMostLeftOver || p.d > kMostLeftOver)
        return fault(Fault::TooManyLeftOver);
    if (-p.b >= p.a || -p.d >= p.c)
        return fault(Fault::TooManyEmpty);
    // ax + b = cx + d: x = (b − d) / (c − a), with c > a.
    if ((p.b - p.d) % (p.c - p.a) != 0)
        return fault(Fault::TentsNotWhole);
    const int x = (p.b - p.d) / (p.c - p.a);
    if (x < kLeastTents)
        return fault(Fault::TooFewTents);
    if (x > kMostTents)
        return fault(Fault::TooManyTents);
    const int children = p.a * x + p.b;
    if (children > kMostChildren)
        return fault(Fault::TooManyChildren);
    return {Fault::None, x, children};
}

std::string reason(Fault f)
{
    switch (f) {
    case Fault::None:
        return {};
    case Fault::RoomOutOfRange:
        return "１つのテントに入る人数は２人から７人までです";
    case Fault::RowsNotInOrder:
        return "下の段のテントには、上の段より多く入るようにしてください";
    case Fault::TooManyLeftOver:
        return "入れない子どもは９人までです";
    case Fault::TooManyEmpty:
        return "空きは、テント１つに入る人数より少なくしてください";
    case Fault::TentsNotWhole:
        return "テントの数が整数になりません";
    case Fault::TooFewTents:
        return "テントが２つより少なくなります";
    case Fault::TooManyTents:
        return "テントが多すぎます（９つまで）";
    case Fault::TooManyChildren:
        return "子どもが多すぎます（" + fullWidth(kMostChildren) + "人まで）";
    }
    return {};
}

namespace {

// What filling one row leaves, said after 「…人ずつ入れると、」.
std::string leaves(int room, int rest)
{
    if (rest > 0)
        return fullWidth(rest) + "人が入れません。";
    if (rest < 0)
        return "最後のテントには" + fullWidth(room + rest) + "人しか入らず、" + fullWidth(-rest) +
               "人分の空きができます。";
    return "テントがちょうどいっぱいになります。";
}

} // namespace

std::string sentence(const Problem& p)
{
    return "１つのテントに" + fullWidth(p.a) + "人ずつ入れると、" + leaves(p.a, p.b) +
           fullWidth(p.c) + "人ずつ入れると、" + leaves(p.c, p.d);
}

std::string expression(int room, int rest)
{
    const std::string x = std::to_string(room) + "x";
    if (rest > 0)
        return x + " + " + std::to_string(rest);
    if (rest < 0)
        return x + " − " + std::to_string(-rest);
    return x;
}

std::string equation(const Problem& p)
{
    return expression(p.a, p.b) + " = " + expression(p.c, p.d);
}

std::string outcome(int room, int rest)
{
    const std::string board = "（" + expression(room, rest) + "）。";
    if (rest > 0)
        return "入れなかった" + fullWidth(rest) + "人は右に並び、赤い丸に変わります" + board;
    if (rest < 0)
        return "最後のテントに" + fullWidth(-rest) + "人分の空きが残ります" + board;
    return "テントがちょうどいっぱいになります" + board;
}

std::string written(const Problem& p)
{
    return std::to_string(p.a) + "," + std::to_string(p.b) + "," + std::to_string(p.c) + "," +
           std::to_string(p.d);
}

bool read(std::string_view text, Problem& p)
{
    int n[4];
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        while (i > 0 && at < end && *at == ' ')
            ++at;
        // from_chars takes no plus sign; a link's "+3" is read as 3.
        if (at < end && *at == '+' && at + 1 < end && *(at + 1) != '-')
            ++at;
        const auto [next, error] = std::from_chars(at, end, n[i]);
        if (error != std::errc{})
            return false;
        at = next;
        if (i < 3) {
            if (at == end || *at != ',')
                return false;
            ++at;
        }
    }
    if (at != end)
        return false;
    p = {n[0], n[1], n[2], n[3]};
    return true;
}

std::string fullWidth(int n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "−" : "";
    for (char c : digits) {
        // U+FF10 … U+FF19 in UTF-8: EF BC 90 … EF BC 99.
        out += "\xEF\xBC";
        out += char(0x90 + (c - '0'));
    }
    return out;
}

} // namespace problem
