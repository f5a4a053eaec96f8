// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "accessible.h"

#include "naming.h"
#include "text/catalogue.h"
#include "text/format.h"

#include <algorithm>
#include <climits>
#include <list>

namespace scene {

namespace {

using text::N_;
using text::NC_;
using text::NP_;
using text::tr;
using text::trn;

std::string said(text::Text t) { return std::string(tr(t)); }

// The tents a row's "・・・" stands for, as a pupil counts them: 「３つ目」, 「３つ目から５つ目」.
std::string hiddenTents(const Row& row)
{
    int first = -1, last = -1;
    for (int t = 0; t < int(row.story.size()); ++t) {
        if (row.story[std::size_t(t)].drawn())
            continue;
        if (first < 0)
            first = t + 1;
        last = t + 1;
    }
    if (first < 0)
        return {};
    const std::string from = text::captionNumber(first), to = text::captionNumber(last);
    if (first == last)
        return text::fill(tr(N_("{1}つ目は「・・・」")), {from});
    return text::fill(tr(N_("{1}つ目から{2}つ目までは「・・・」")), {from, to});
}

// A row's tents as a screen reader describes them: how many, which the "・・・" stands for,
// and where those left over stand.
std::string tentsOf(const Scene& s, const Row& row, bool upper)
{
    const std::string x = text::captionNumber(s.tents);
    std::string d =
        upper ? text::fill(trn("小さいテントが{1}つ", "小さいテントが{1}つ", s.tents), {x})
              : text::fill(trn("大きいテントが{1}つ", "大きいテントが{1}つ", s.tents), {x});
    // TRANSLATORS: between two sentences of a description.
    const std::string_view next = tr(NC_("between sentences", "。"));
    if (const std::string hidden = hiddenTents(row); !hidden.empty())
        d += std::string(next) + hidden;
    if (row.leftOver() > 0)
        d += std::string(next) + said(N_("右はあまった子どもの場所"));
    return d;
}

// clang-format off
// The check boxes share their captions ("数直線", "移動") between the rows; their names say
// whose run they belong to: Check1 stands beside the upper row's button ("３人ずつ"), Check2
// beside the lower's. Each name holds its caption, so that a pupil who says what is seen
// finds the box.
std::vector<Accessible> tableOf(const Scene& s)
{
    const std::string a = text::captionNumber(s.problem.a), c = text::captionNumber(s.problem.c);
    const std::string n = text::captionNumber(s.children);
    const auto with = [](text::Text t, std::string_view v) { return text::fill(tr(t), {v}); };
    const bool hidden = s.rows[kUpper].ellipsis >= 0 || s.rows[kLower].ellipsis >= 0;
    const std::string scene = text::fill(
        hidden ? trn("上の段に{1}人用の小さいテント、下の段に{2}人用の大きいテント、右に{3}人の子どもたち。「・・・」は、かいていないテントの代わり",
                     "上の段に{1}人用の小さいテント、下の段に{2}人用の大きいテント、右に{3}人の子どもたち。「・・・」は、かいていないテントの代わり", std::size_t(s.children))
               : trn("上の段に{1}人用の小さいテント、下の段に{2}人用の大きいテント、右に{3}人の子どもたち",
                     "上の段に{1}人用の小さいテント、下の段に{2}人用の大きいテント、右に{3}人の子どもたち", std::size_t(s.children)),
        {a, c, n});
    // TRANSLATORS: {1} is a number as the board writes it; "x" is the number of tents.
    const auto line = [](int room) { return text::fill(tr(N_("青い線はテントの場所の数 {1}x、赤い目盛りは入った人数")), {room}); };
    return {
        {"Form1",     Role::Window,   "", ""},
        {"Command1",  Role::Button,   "", said(N_("テントと子どもたちを出す。入り直しでは子どもたちを元の場所に戻す"))},
        {"Command2",  Role::Button,   "", said(N_("授業を終える"))},
        {"Command3",  Role::Button,   "", with(N_("子どもたちが{1}人ずつ小さいテントに入る"), a)},
        {"Command4",  Role::Button,   "", with(N_("子どもたちが{1}人ずつ大きいテントに入る"), c)},
        {"Check1(0)", Role::CheckBox, with(N_("{1}人ずつの数直線"), a), with(N_("{1}人ずつの段に数直線を出す"), a)},
        {"Check1(1)", Role::CheckBox, with(N_("{1}人ずつの移動"), a), with(N_("子どもが入るたびに、{1}人ずつの数直線の赤い目盛りを進める"), a)},
        {"Check2(0)", Role::CheckBox, with(N_("{1}人ずつの数直線"), c), with(N_("{1}人ずつの段に数直線を出す"), c)},
        {"Check2(1)", Role::CheckBox, with(N_("{1}人ずつの移動"), c), with(N_("子どもが入るたびに、{1}人ずつの数直線の赤い目盛りを進める"), c)},
        {"Combo1",      Role::ComboBox, said(NC_("speed box", "速度")), said(N_("一歩ごとの待ち時間（百分の一秒）。大きいほどゆっくり"))},
        {"Combo1.list", Role::List,     said(N_("速度の一覧")), ""},
        {"Combo1.drop", Role::Button,   said(N_("速度の一覧を開く")), ""},
        {"gamen",     Role::Scene,    said(N_("テントの場面")), scene},
        {"Image1",    Role::Picture,  said(N_("テントと子どもたちの絵")), said(N_("授業の表紙"))},
        {"tents.three",      Role::Picture, with(N_("{1}人ずつのテント"), a), tentsOf(s, s.rows[kUpper], true)},
        {"tents.five",       Role::Picture, with(N_("{1}人ずつのテント"), c), tentsOf(s, s.rows[kLower], false)},
        {"children",         Role::Picture, text::fill(trn("{1}人の子ども", "{1}人の子ども", std::size_t(s.children)), {n}), said(N_("テントに入るのを待つ子どもたち"))},
        {"numberline.three", Role::Picture, with(NC_("picture", "数直線（{1}人ずつ）"), a), line(s.problem.a)},
        {"numberline.five",  Role::Picture, with(NC_("picture", "数直線（{1}人ずつ）"), c), line(s.problem.c)},
    };
}
// clang-format on

MemberRange range(std::string_view name, int first, int count)
{
    if (count <= 0)
        return {};
    return {name, std::int16_t(first), std::int16_t(first + count - 1)};
}

// In the order of the scene box from top to bottom and left to right, as a screen reader
// walks it; a number line only while its count bar shows.
std::array<ScenePicture, kScenePictureCount> picturesOf(const Scene& s)
{
    const auto tents = [](const Row& r) {
        return std::array<MemberRange, 4>{range("Image2", r.firstTent, r.drawnTents),
                                          range("Shape1", r.firstBerth, r.berths),
                                          range("Shape2", r.firstSpot, r.spots),
                                          range("Label2", r.ellipsis, r.ellipsis >= 0 ? 1 : 0)};
    };
    const auto line = [](const Row& r, std::string_view part) {
        const NumberLine& l = r.line;
        return ScenePicture{part,
                            {{range("Line1", std::min(l.leftEnd, l.progressTick), 3),
                              range("Line2", l.countBar, 1), range("Line2", l.progressBar, 1)}},
                            "Line2",
                            l.countBar};
    };
    return {{
        {"tents.three", tents(s.rows[kUpper])},
        line(s.rows[kUpper], "numberline.three"),
        {"tents.five", tents(s.rows[kLower])},
        line(s.rows[kLower], "numberline.five"),
        {"children", {{range("Image3", 0, s.children)}}},
    }};
}

struct Tables {
    const Scene* of;
    std::vector<Accessible> accessible;
    std::array<ScenePicture, kScenePictureCount> pictures;
};

// Made once for each scene played; a scene lives as long as the program.
const Tables& tables()
{
    static std::list<Tables> known;
    const Scene& s = current();
    for (const Tables& t : known)
        if (t.of == &s)
            return t;
    return known.emplace_back(Tables{&s, tableOf(s), picturesOf(s)});
}

} // namespace

std::span<const Accessible> accessibleTable() { return tables().accessible; }

const std::array<ScenePicture, kScenePictureCount>& scenePictures() { return tables().pictures; }

// The numbers are the pupils' own, as the board writes them: 3x + 6, テントは4つ. The
// sentences that count take the form for their last number (trn).
const Sentences kSentences{
    .shown = NP_("テントと{1}人の子どもが出ました。", "テントと{1}人の子どもが出ました。"),
    .renamed = N_("ボタンは「{}」になりました。"),
    .restarted = N_("子どもたちが元の場所に戻りました。"),
    .runStarts = N_("子どもたちが一人ずつテントに入ります。"),
    .tentFilled =
        NP_("{1}つ目のテントに{2}人が入りました。", "{1}つ目のテントに{2}人が入りました。"),
    .hiddenFilled = NP_("{1}つ目のテント（・・・）に{2}人が入りました。",
                        "{1}つ目のテント（・・・）に{2}人が入りました。"),
    .placesLeft = NP_("{1}つ目のテントは{2}人で、{3}人分があいています。",
                      "{1}つ目のテントは{2}人で、{3}人分があいています。"),
    .endLeftOver =
        NP_("テントは{1}つ、{2}人があまりました。", "テントは{1}つ、{2}人があまりました。"),
    .endRoomLeft = NP_("テントは{1}つ、{2}人分の場所があまりました。",
                       "テントは{1}つ、{2}人分の場所があまりました。"),
    .counted = NP_("子どもは{1}人。", "子どもは{1}人。"),
    .rowPlus = NP_("{2}×{3}+{4}で{1}人", "{2}×{3}+{4}で{1}人"),
    .rowMinus = NP_("{2}×{3}−{4}で{1}人", "{2}×{3}−{4}で{1}人"),
    .rowsJoin = NC_("between rows of the count", "、"),
    .rowsEnd = NC_("after the count", "。"),
    .held = N_("一時停止中。"),
    .heldPlaced = NP_("テントに{1}人が入っています。", "テントに{1}人が入っています。"),
    .heldLeftOver = NP_("テントに{1}人が入り、{2}人があまっています。",
                        "テントに{1}人が入り、{2}人があまっています。"),
    .stepped = N_("1歩進めました。"),
    .resumed = N_("再開。"),
    .ended = N_("授業は終わりました。もう一度始めるには、ページを再読み込みしてください。"),
};

const Accessible* accessibleOf(std::string_view part)
{
    for (const Accessible& a : accessibleTable())
        if (a.part == part)
            return &a;
    return nullptr;
}

const Accessible* accessibleOf(int element) { return accessibleOf(nameOf(element)); }

bool isMember(const ScenePicture& p, int element)
{
    const ElementInfo& e = info(element);
    return std::any_of(p.members.begin(), p.members.end(), [&](const MemberRange& m) {
        return !m.name.empty() && e.name == m.name && e.index >= m.first && e.index <= m.last;
    });
}

std::array<int, 4> boxOf(const ScenePicture& p)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int id = 0; id < elementCount(); ++id) {
        if (!isMember(p, id))
            continue;
        const ElementInfo& e = info(id);
        const auto& g = e.geometry;
        // A line's geometry is its two ends; a box's is its corner and size.
        const int x2 = e.kind == Kind::Line ? g[2] : g[0] + g[2];
        const int y2 = e.kind == Kind::Line ? g[3] : g[1] + g[3];
        left = std::min({left, g[0], x2});
        top = std::min({top, g[1], y2});
        right = std::max({right, g[0], x2});
        bottom = std::max({bottom, g[1], y2});
    }
    return {left, top, right - left, bottom - top};
}

bool isShown(const Form& form, const ScenePicture& p)
{
    if (!p.shownWith.empty())
        return form.state(find(p.shownWith, p.shownWithIndex)).visible;
    for (int id = 0; id < elementCount(); ++id)
        if (isMember(p, id) && form.state(id).visible)
            return true;
    return false;
}

} // namespace scene
