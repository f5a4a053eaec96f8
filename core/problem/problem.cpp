// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "problem.h"

#include "text/catalogue.h"
#include "text/format.h"

#include <charconv>

namespace problem {

using text::N_;
using text::tr;
using text::trn;

// Checks whether a problem can be played and puts it into words. solve() gives the tents and
// children or the first fault it meets, and reason() words that fault. The sentence functions
// share one convention for a row, a room and a signed rest, and branch on the sign of the rest.
// What the class reads goes through the translation catalogue, while written() and read() exchange
// the plain comma-separated form; read() checks only the form, so its result still has to go
// through solve().
Solved solve(const Problem& p)
{
    // Leaves tents and children at 0, so they mean something only when there is no fault.
    const auto fault = [](Fault f) { return Solved{f}; };
    if (p.a < kLeastRoom || p.a > kMostRoom || p.c < kLeastRoom || p.c > kMostRoom)
        return fault(Fault::RoomOutOfRange);
    // Must come before the division: equal rooms would make the divisor p.c - p.a zero, and a
    // smaller c would make it negative.
    if (p.a >= p.c)
        return fault(Fault::RowsNotInOrder);
    if (p.b > kMostLeftOver || p.d > kMostLeftOver)
        return fault(Fault::TooManyLeftOver);
    if (-p.b >= p.a || -p.d >= p.c)
        return fault(Fault::TooManyEmpty);
    // ax + b = cx + d: x = (b − d) / (c − a), with c > a.
    if ((p.b - p.d) % (p.c - p.a) != 0)
        return fault(Fault::TentsNotWhole);
    // Exact, since a remainder was refused above: (3, 6; 5, -2) gives (6 + 2) / (5 - 3) = 4.
    const int x = (p.b - p.d) / (p.c - p.a);
    // Also catches b = d, where x is 0, and b < d, where it is negative.
    if (x < kLeastTents)
        return fault(Fault::TooFewTents);
    if (x > kMostTents)
        return fault(Fault::TooManyTents);
    // Either row gives the same number once x is whole: 3 * 4 + 6 and 5 * 4 - 2 are both 18.
    const int children = p.a * x + p.b;
    if (children > kMostChildren)
        return fault(Fault::TooManyChildren);
    return {Fault::None, x, children};
}

std::string reason(Fault f)
{
    const auto n = [](int v) { return text::captionNumber(v); };
    switch (f) {
    case Fault::None:
        return {};
    case Fault::RoomOutOfRange:
        return text::fill(tr(N_("１つのテントに入る人数は{1}人から{2}人までです")),
                          {n(kLeastRoom), n(kMostRoom)});
    case Fault::RowsNotInOrder:
        return std::string(tr(N_("下の段のテントには、上の段より多く入るようにしてください")));
    case Fault::TooManyLeftOver:
        return text::fill(tr(N_("入れない子どもは{1}人までです")), {n(kMostLeftOver)});
    case Fault::TooManyEmpty:
        return std::string(tr(N_("空きは、テント１つに入る人数より少なくしてください")));
    case Fault::TentsNotWhole:
        return std::string(tr(N_("テントの数が整数になりません")));
    case Fault::TooFewTents:
        return text::fill(tr(N_("テントが{1}つより少なくなります")), {n(kLeastTents)});
    case Fault::TooManyTents:
        return text::fill(tr(N_("テントが多すぎます（{1}つまで）")), {n(kMostTents)});
    case Fault::TooManyChildren:
        return text::fill(tr(N_("子どもが多すぎます（{1}人まで）")), {n(kMostChildren)});
    }
    // Reached only by a value outside the enumerators. Having no default case lets a compiler warn
    // when a new Fault has no sentence.
    return {};
}

namespace {

// What filling one row leaves, said after 「…人ずつ入れると、」.
std::string leaves(int room, int rest)
{
    const auto n = [](int v) { return text::captionNumber(v); };
    if (rest > 0)
        return text::fill(trn("{1}人が入れません。", "{1}人が入れません。", (unsigned long)(rest)),
                          {n(rest)});
    // The rest is negative, so room + rest counts those in the last tent: 5 and -2 give 3 inside
    // and 2 places free.
    if (rest < 0)
        return text::fill(trn("最後のテントには{1}人しか入らず、{2}人分の空きができます。",
                              "最後のテントには{1}人しか入らず、{2}人分の空きができます。",
                              (unsigned long)(-rest)),
                          {n(room + rest), n(-rest)});
    return std::string(tr(N_("テントがちょうどいっぱいになります。")));
}

} // namespace

std::string sentence(const Problem& p)
{
    const auto n = [](int v) { return text::captionNumber(v); };
    // Each {2} takes a complete sentence from leaves(), so the row templates end where that
    // sentence begins.
    return text::fill(tr(N_("１つのテントに{1}人ずつ入れると、{2}")), {n(p.a), leaves(p.a, p.b)}) +
           text::fill(tr(N_("{1}人ずつ入れると、{2}")), {n(p.c), leaves(p.c, p.d)});
}

std::string expression(int room, int rest)
{
    const std::string x = std::to_string(room) + "x";
    if (rest > 0)
        return x + " + " + std::to_string(rest);
    // Uses the typographic minus with the bare amount, for display; read() takes only the ASCII
    // hyphen that written() produces.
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
    const std::string board = expression(room, rest);
    // Only the amount is shown, as the sentence chosen below already says whether it is children
    // or places.
    const std::string n = text::captionNumber(rest < 0 ? -rest : rest);
    if (rest > 0)
        return text::fill(trn("入れなかった{1}人は右に並び、赤い丸に変わります（{2}）。",
                              "入れなかった{1}人は右に並び、赤い丸に変わります（{2}）。",
                              (unsigned long)(rest)),
                          {n, board});
    if (rest < 0)
        return text::fill(trn("最後のテントに{1}人分の空きが残ります（{2}）。",
                              "最後のテントに{1}人分の空きが残ります（{2}）。",
                              (unsigned long)(-rest)),
                          {n, board});
    return text::fill(tr(N_("テントがちょうどいっぱいになります（{1}）。")), {board});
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
        // Spaces are skipped only after a comma, so one before the first number or before a comma
        // makes the reading fail.
        while (i > 0 && at < end && *at == ' ')
            ++at;
        // from_chars takes no plus sign; a link's "+3" is read as 3.
        if (at < end && *at == '+' && at + 1 < end && *(at + 1) != '-')
            ++at;
        const auto [next, error] = std::from_chars(at, end, n[i]);
        // Fails on a missing number and also on one too large for an int.
        if (error != std::errc{})
            return false;
        at = next;
        if (i < 3) {
            if (at == end || *at != ',')
                return false;
            ++at;
        }
    }
    // Anything after the fourth number, even a space, is refused.
    if (at != end)
        return false;
    // Assigned only once all four are read, so p keeps its old value on failure.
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
        // The ten digits fit in the last byte without a carry: '8' gives 0x98.
        out += char(0x90 + (c - '0'));
    }
    return out;
}

} // namespace problem
