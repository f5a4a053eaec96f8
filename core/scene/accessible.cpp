// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "accessible.h"

#include "naming.h"

#include <algorithm>
#include <climits>
#include <list>

namespace scene {

namespace {

using problem::fullWidth;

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
    if (first == last)
        return fullWidth(first) + "つ目は「・・・」";
    return fullWidth(first) + "つ目から" + fullWidth(last) + "つ目までは「・・・」";
}

// A row's tents as a screen reader describes them: how many, which the "・・・" stands for,
// and where those left over stand.
std::string tentsOf(const Scene& s, const Row& row, std::string_view size)
{
    std::string d = std::string(size) + "テントが" + fullWidth(s.tents) + "つ";
    if (const std::string hidden = hiddenTents(row); !hidden.empty())
        d += "。" + hidden;
    if (row.leftOver() > 0)
        d += "。右はあまった子どもの場所";
    return d;
}

// clang-format off
// The check boxes share their captions ("数直線", "移動") between the rows; their names say
// whose run they belong to: Check1 stands beside the upper row's button ("３人ずつ"), Check2
// beside the lower's. Each name holds its caption, so that a pupil who says what is seen
// finds the box.
std::vector<Accessible> tableOf(const Scene& s)
{
    const std::string a = fullWidth(s.problem.a), c = fullWidth(s.problem.c);
    const bool hidden = s.rows[kUpper].ellipsis >= 0 || s.rows[kLower].ellipsis >= 0;
    return {
        {"Form1",     Role::Window,   "", ""},
        {"Command1",  Role::Button,   "", "テントと子どもたちを出す。入り直しでは子どもたちを元の場所に戻す"},
        {"Command2",  Role::Button,   "", "授業を終える"},
        {"Command3",  Role::Button,   "", "子どもたちが" + a + "人ずつ小さいテントに入る"},
        {"Command4",  Role::Button,   "", "子どもたちが" + c + "人ずつ大きいテントに入る"},
        {"Check1(0)", Role::CheckBox, a + "人ずつの数直線", a + "人ずつの段に数直線を出す"},
        {"Check1(1)", Role::CheckBox, a + "人ずつの移動", "子どもが入るたびに、" + a + "人ずつの数直線の赤い目盛りを進める"},
        {"Check2(0)", Role::CheckBox, c + "人ずつの数直線", c + "人ずつの段に数直線を出す"},
        {"Check2(1)", Role::CheckBox, c + "人ずつの移動", "子どもが入るたびに、" + c + "人ずつの数直線の赤い目盛りを進める"},
        {"Combo1",      Role::ComboBox, "速度", "一歩ごとの待ち時間（百分の一秒）。大きいほどゆっくり"},
        {"Combo1.list", Role::List,     "速度の一覧", ""},
        {"Combo1.drop", Role::Button,   "速度の一覧を開く", ""},
        {"gamen",     Role::Scene,    "テントの場面", "上の段に" + a + "人用の小さいテント、下の段に" + c + "人用の大きいテント、右に" + fullWidth(s.children) + "人の子どもたち" + (hidden ? "。「・・・」は、かいていないテントの代わり" : "")},
        {"Image1",    Role::Picture,  "テントと子どもたちの絵", "授業の表紙"},
        {"tents.three",      Role::Picture, a + "人ずつのテント", tentsOf(s, s.rows[kUpper], "小さい")},
        {"tents.five",       Role::Picture, c + "人ずつのテント", tentsOf(s, s.rows[kLower], "大きい")},
        {"children",         Role::Picture, fullWidth(s.children) + "人の子ども", "テントに入るのを待つ子どもたち"},
        {"numberline.three", Role::Picture, "数直線（" + a + "人ずつ）", "青い線はテントの場所の数 " + std::to_string(s.problem.a) + "x、赤い目盛りは入った人数"},
        {"numberline.five",  Role::Picture, "数直線（" + c + "人ずつ）", "青い線はテントの場所の数 " + std::to_string(s.problem.c) + "x、赤い目盛りは入った人数"},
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

// The numbers are the pupils' own, as the board writes them: 3x + 6, テントは4つ.
const Sentences kSentences{
    .shown = "テントと{1}人の子どもが出ました。",
    .renamed = "ボタンは「{}」になりました。",
    .restarted = "子どもたちが元の場所に戻りました。",
    .runStarts = "子どもたちが一人ずつテントに入ります。",
    .tentFilled = "{1}つ目のテントに{2}人が入りました。",
    .hiddenFilled = "{1}つ目のテント（・・・）に{2}人が入りました。",
    .placesLeft = "{1}つ目のテントは{2}人で、{3}人分があいています。",
    .endLeftOver = "テントは{1}つ、{2}人があまりました。",
    .endRoomLeft = "テントは{1}つ、{2}人分の場所があまりました。",
    .counted = "子どもは{1}人。",
    .rowPlus = "{2}×{3}+{4}で{1}人",
    .rowMinus = "{2}×{3}−{4}で{1}人",
    .rowsJoin = "、",
    .rowsEnd = "。",
    .held = "一時停止中。",
    .heldPlaced = "テントに{1}人が入っています。",
    .heldLeftOver = "テントに{1}人が入り、{2}人があまっています。",
    .stepped = "1歩進めました。",
    .resumed = "再開。",
    .ended = "授業は終わりました。もう一度始めるには、ページを再読み込みしてください。",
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
