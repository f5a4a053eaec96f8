// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "accessible.h"

#include "naming.h"

#include <algorithm>
#include <climits>

namespace scene {

namespace {

// clang-format off
// The check boxes share their captions ("数直線", "移動") between the rows; their names say
// whose run they belong to: Check1 stands beside "３人ずつ", Check2 beside "５人ずつ". Each
// name holds its caption, so that a pupil who says what is seen finds the box.
constexpr Accessible kTable[] = {
    {"Form1",     Role::Window,   "", ""},
    {"Command1",  Role::Button,   "", "テントと子どもたちを出す。入り直しでは子どもたちを元の場所に戻す"},
    {"Command2",  Role::Button,   "", "授業を終える"},
    {"Command3",  Role::Button,   "", "子どもたちが３人ずつ小さいテントに入る"},
    {"Command4",  Role::Button,   "", "子どもたちが５人ずつ大きいテントに入る"},
    {"Check1(0)", Role::CheckBox, "３人ずつの数直線", "３人ずつの段に数直線を出す"},
    {"Check1(1)", Role::CheckBox, "３人ずつの移動", "子どもが入るたびに、３人ずつの数直線の赤い目盛りを進める"},
    {"Check2(0)", Role::CheckBox, "５人ずつの数直線", "５人ずつの段に数直線を出す"},
    {"Check2(1)", Role::CheckBox, "５人ずつの移動", "子どもが入るたびに、５人ずつの数直線の赤い目盛りを進める"},
    {"Combo1",      Role::ComboBox, "速度", "一歩ごとの待ち時間（百分の一秒）。大きいほどゆっくり"},
    {"Combo1.list", Role::List,     "速度の一覧", ""},
    {"Combo1.drop", Role::Button,   "速度の一覧を開く", ""},
    {"gamen",     Role::Scene,    "テントの場面", "上の段に３人用の小さいテント、下の段に５人用の大きいテント、右に１８人の子どもたち。「・・・」は、かいていないテントの代わり"},
    {"Image1",    Role::Picture,  "テントと子どもたちの絵", "授業の表紙"},
    {"tents.three",      Role::Picture, "３人ずつのテント", "小さいテントが４つ。３つ目は「・・・」。右はあまった子どもの場所"},
    {"tents.five",       Role::Picture, "５人ずつのテント", "大きいテントが４つ。３つ目は「・・・」"},
    {"children",         Role::Picture, "１８人の子ども", "テントに入るのを待つ子どもたち"},
    {"numberline.three", Role::Picture, "数直線（３人ずつ）", "青い線はテントの場所の数 3x、赤い目盛りは入った人数"},
    {"numberline.five",  Role::Picture, "数直線（５人ずつ）", "青い線はテントの場所の数 5x、赤い目盛りは入った人数"},
};
// clang-format on

} // namespace

const std::span<const Accessible> kAccessible{kTable};

// The numbers are the pupils' own, as the board writes them: 3x + 6, テントは4つ.
const Sentences kSentences{
    .shown = "テントと18人の子どもが出ました。",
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

// In the order of the scene box from top to bottom and left to right, as a screen reader
// walks it; a number line only while its count bar shows.
const std::array<ScenePicture, 5> kScenePictures{{
    {"tents.three", {{{"Image2", 0, 2}, {"Shape1", 0, 8}, {"Shape2", 0, 5}, {"Label2", 0, 0}}}},
    {"numberline.three", {{{"Line1", 0, 2}, {"Line2", 0, 0}, {"Line2", 2, 2}}}, "Line2", 0},
    {"tents.five", {{{"Image2", 3, 5}, {"Shape1", 9, 23}, {"Label2", 1, 1}}}},
    {"numberline.five", {{{"Line1", 3, 5}, {"Line2", 1, 1}, {"Line2", 3, 3}}}, "Line2", 1},
    {"children", {{{"Image3", 0, 17}}}},
}};

const Accessible* accessibleOf(std::string_view part)
{
    for (const Accessible& a : kAccessible)
        if (a.part == part)
            return &a;
    return nullptr;
}

const Accessible* accessibleOf(int element) { return accessibleOf(nameOf(element)); }

bool isMember(const ScenePicture& p, int element)
{
    const ElementInfo& e = kElements.at(std::size_t(element));
    return std::any_of(p.members.begin(), p.members.end(), [&](const MemberRange& m) {
        return !m.name.empty() && e.name == m.name && e.index >= m.first && e.index <= m.last;
    });
}

std::array<int, 4> boxOf(const ScenePicture& p)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int id = 0; id < kElementCount; ++id) {
        if (!isMember(p, id))
            continue;
        const ElementInfo& e = kElements[std::size_t(id)];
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
    for (int id = 0; id < kElementCount; ++id)
        if (isMember(p, id) && form.state(id).visible)
            return true;
    return false;
}

} // namespace scene
