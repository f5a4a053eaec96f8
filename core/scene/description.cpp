// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "description.h"

#include "layout.h"
#include "text/catalogue.h"
#include "text/format.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace scene {

namespace {

using text::N_;
using text::NC_;
using text::tr;

// A caption in the lesson's language.
std::string S(text::Text t) { return std::string(tr(t)); }

} // namespace

// clang-format off
// The window's own elements, the same for every problem but for the run buttons' captions,
// in the lesson's language.
// `stack` is the painting order within the window (0 in front), `tab` the focus order.
std::vector<ElementInfo> windowElements(const problem::Problem& p)
{
    // Fields left out keep ElementInfo's defaults, so a line without .tab takes no focus and one
    // without .index is a single element (-1). The focus order is not the list's order: it runs
    // Command1, Command2, gamen, and only then Command3.
    return {
    {.kind = Kind::Label, .name = "Label1", .geometry = {240, 120, 3810, 495}, .back = kCyan, .fore = kBlue, .text = S(N_("１次方程式の利用")), .font = {24, 700}, .autoSize = true, .stack = 2},
    {.kind = Kind::CommandButton, .name = "Command1", .geometry = {4200, 120, 1335, 495}, .text = S(N_("スタート")), .laterText = S(N_("入り直し")), .font = {14.25f}, .tab = 1},
    {.kind = Kind::CommandButton, .name = "Command3", .geometry = {6120, 120, 1215, 495}, .text = text::fill(tr(N_("{1}人ずつ")), {text::captionNumber(p.a)}), .font = {12}, .tab = 4},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .geometry = {7440, 120, 855, 255}, .back = kGreen, .fore = kWhite, .text = S(NC_("check box", "数直線")), .tab = 5},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 1, .geometry = {7600, 360, 735, 255}, .back = kGreen, .fore = kWhite, .text = S(NC_("check box", "移動")), .tab = 6},
    {.kind = Kind::CommandButton, .name = "Command4", .geometry = {8640, 120, 1215, 495}, .text = text::fill(tr(N_("{1}人ずつ")), {text::captionNumber(p.c)}), .font = {12}, .tab = 7},
    {.kind = Kind::CheckBox, .name = "Check2", .index = 0, .geometry = {9960, 120, 855, 255}, .back = kGreen, .fore = kWhite, .text = S(NC_("check box", "数直線")), .tab = 8},
    {.kind = Kind::CheckBox, .name = "Check2", .index = 1, .geometry = {10120, 360, 735, 255}, .back = kGreen, .fore = kWhite, .text = S(NC_("check box", "移動")), .tab = 9},
    {.kind = Kind::Label, .name = "Label3", .geometry = {11160, 120, 360, 180}, .back = kGreen, .fore = kWhite, .text = S(NC_("speed box", "速度")), .autoSize = true, .stack = 0},
    {.kind = Kind::ComboBox, .name = "Combo1", .geometry = {11160, 360, 615, 300}, .text = "10", .tab = 10},
    {.kind = Kind::CommandButton, .name = "Command2", .geometry = {12000, 120, 615, 495}, .text = S(N_("終了")), .tab = 2},
    {.kind = Kind::PictureBox, .name = "gamen", .geometry = {240, 840, 12375, 5655}, .back = kWhite, .tab = 3},
    {.kind = Kind::Image, .name = "Image1", .geometry = {480, 840, 11970, 5580}, .picture = Picture::Title, .stack = 1},
    };
}
// clang-format on

int captionPixels(const Font& font, double zoom)
{
    // At 96 pixels and 72 points to the inch, 14.25 points at zoom 1 give 19 pixels. 9 points at
    // zoom 0.04 come to 0.48, which rounds to 0 and is raised to 1.
    return std::max(1, int(std::lround(double(font.points) * 96.0 / 72.0 * zoom)));
}

// Name and index must both match, so "Check1" with the default index of -1 finds nothing: its
// members are 0 and 1.
int Scene::find(std::string_view name, int index) const
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].name == name && elements[i].index == index)
            return int(i);
    }
    return -1;
}

int Scene::countOf(std::string_view name) const
{
    return int(std::count_if(elements.begin(), elements.end(),
                             [name](const ElementInfo& e) { return e.name == name; }));
}

Scene sceneFor(const problem::Problem& p)
{
    Scene s = laidOut(p);
    // setProblem compares this language when it looks for a scene already made.
    s.language = std::string(text::language());
    placeByHand(s);
    return s;
}

namespace {

// A list, because its nodes stay put as scenes are added: `now` and the references handed out
// would dangle if a growing vector moved its scenes.
struct Played {
    std::list<Scene> made;
    const Scene* now = nullptr;
};

Played& played()
{
    static Played p;
    return p;
}

} // namespace

const Scene& current()
{
    Played& p = played();
    // Only the first call can get here with nothing played; setProblem then sets `now`.
    if (!p.now)
        return setProblem(problem::kDefault);
    return *p.now;
}

// A problem without a solution leaves the scene played as it is, or brings in the default when
// there is none yet. kDefault must itself be solvable, or that fallback would call itself without
// end.
const Scene& setProblem(const problem::Problem& problem)
{
    Played& p = played();
    // Never built: the front ends check a problem before they ask for it.
    if (!problem::solve(problem))
        return p.now ? *p.now : setProblem(problem::kDefault);
    // Captions are fixed when a scene is built, so one problem in two languages makes two scenes.
    // A change of language alone does not switch the scene played; this function must be called
    // again.
    const auto it = std::find_if(p.made.begin(), p.made.end(), [&](const Scene& s) {
        return s.problem == problem && s.language == text::language();
    });
    // `now` is set last, so it keeps the former scene if building throws.
    p.now = it != p.made.end() ? &*it : &p.made.emplace_back(sceneFor(problem));
    return *p.now;
}

// A position of -1, as find gives for no match, becomes a huge index, and at() throws
// std::out_of_range.
const ElementInfo& info(int element) { return current().elements.at(std::size_t(element)); }

int find(std::string_view name, int index) { return current().find(name, index); }

} // namespace scene
