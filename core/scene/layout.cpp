// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "layout.h"

#include "fit.h"

#include "text/catalogue.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

// clang-format off
// The scene box is 12375 × 5655 twips. The rows of tents stand left, one above the other,
// each with its number line below it; the crowd of children waits on the right.
constexpr int kRowLeft = 600;       // the first tent, and 0 on both number lines
constexpr int kRowRight = 9480;     // nothing of a row reaches further, the crowd's margin
constexpr int kSceneWidth = 12375;
constexpr int kTentGap = 120;       // between two drawn tents, and either side of "・・・"
constexpr int kBerthSize = 375, kBerthPitch = 400;
constexpr int kSpotGap = 25;        // from the last tent to the first leftover spot
constexpr int kChildWidth = 615, kChildHeight = 975;
// The crowd stands no lower than the lower number line, and the children walk no lower
// either, so that the scene's bottom corners stay free for the held badge.
constexpr int kCrowdBottom = 4680;
// A child stands over its spot: its Left this far left of the spot's, its Top this far up.
constexpr int kOverSpotX = 35, kOverSpotY = 360;

// What differs between the rows: the upper one's small tents, the lower one's large.
struct RowStyle {
    Picture tent;
    int tentTop, tentHeight;
    int berthPerRoom;               // a tent's width for each child it holds
    int berthDrop;                  // from the tent's top to its berths'
    float ellipsisPoints;
    int ellipsisTop, ellipsisWidth, ellipsisHeight;
    int tickTop, tickBottom, barY;  // the number line
    int progressBarY;               // the red progress bar, just above the count bar
    bool ellipsisLevel;             // the children walk to "・・・" at one height
    int secondSpotLine;             // from the first line of leftover spots to the second
};
constexpr RowStyle kStyles[2] = {
    {Picture::SmallTent, 360, 720, 400, 345, 27.75f, 600, 855, 555, 1560, 2040, 1800, 1750, true, 400},
    {Picture::LargeTent, 2640, 1245, 417, 840, 36.0f, 3000, 1080, 720, 4200, 4680, 4440, 4400, false, -400},
};
// clang-format on

// Twips as whole pixels, rounded up: a picture's box is its drawing's pixel size.
int wholePixels(int twips)
{
    return (twips + kTwipsPerPixel - 1) / kTwipsPerPixel * kTwipsPerPixel;
}

ElementInfo sceneElement(Kind kind, std::string_view name, int index, std::array<int, 4> g)
{
    ElementInfo e;
    e.kind = kind;
    e.name = name;
    e.index = std::int16_t(index);
    e.container = Container::SceneBox;
    e.geometry = g;
    return e;
}

// A row's horizontal plan: where each drawn tent, the ellipsis label and each spot stand.
struct Plan {
    int drawn = 0;      // tents drawn
    int beforeEllipsis; // drawn tents left of "・・・"; all of them when there is none
    bool ellipsis = false;
    int tentWidth = 0;
    std::vector<int> tentLeft;
    int ellipsisLeft = 0;
    std::vector<std::array<int, 2>> spots; // left, top
    int right = 0; // the furthest anything of the row reaches, progress included
};

Plan planRow(const RowStyle& style, int room, int rest, int tents, int drawnBefore, bool ellipsis)
{
    Plan plan;
    plan.tentWidth = wholePixels(room * style.berthPerRoom);
    plan.ellipsis = ellipsis;
    plan.beforeEllipsis = drawnBefore;
    plan.drawn = ellipsis ? drawnBefore + 1 : tents;
    int x = kRowLeft;
    for (int t = 0; t < plan.drawn; ++t) {
        if (ellipsis && t == drawnBefore) {
            plan.ellipsisLeft = x;
            x += style.ellipsisWidth + kTentGap;
        }
        plan.tentLeft.push_back(x);
        x += plan.tentWidth + (t + 1 < plan.drawn ? kTentGap : 0);
    }
    const int lastRight = x;
    // The children left over stand in one line right of the last tent, or in two when one
    // would reach the crowd; the second line between the first and the number line in the
    // upper row, above the first in the lower, where the children walking there stay clear
    // of the scene's edges.
    const int over = std::max(rest, 0);
    const int berthTop = style.tentTop + style.berthDrop;
    const int fit = std::max(1, (kRowRight - lastRight - kSpotGap) / kBerthPitch);
    const int perLine = over <= fit ? over : (over + 1) / 2;
    for (int j = 0; j < over; ++j)
        plan.spots.push_back({lastRight + kSpotGap + (j % perLine) * kBerthPitch,
                              berthTop + (j / perLine) * style.secondSpotLine});
    plan.right = lastRight + over * kBerthPitch; // the progress tick's last place
    for (const auto& s : plan.spots)
        plan.right = std::max(plan.right, s[0] + kBerthSize);
    return plan;
}

// As many tents as fit: every one while there are at most three, else the first two, the
// "・・・" and the last, else the first, the "・・・" and the last.
Plan bestPlan(const RowStyle& style, int room, int rest, int tents)
{
    std::vector<Plan> tried;
    if (tents <= 3)
        tried.push_back(planRow(style, room, rest, tents, tents, false));
    if (tents >= 4)
        tried.push_back(planRow(style, room, rest, tents, 2, true));
    tried.push_back(planRow(style, room, rest, tents, 1, true));
    for (const Plan& p : tried)
        if (p.right <= kRowRight)
            return p;
    return tried.back();
}

// Where the count has got to after `n` children: each drawn tent's room spread over its
// width, the hidden tents' children over the space of "・・・", those left over at the
// berths' pitch.
std::vector<float> progressOf(const Plan& plan, int room, int tents, int children)
{
    std::vector<float> at;
    const int hiddenTents = tents - plan.drawn;
    const float perChild = float(plan.tentWidth) / float(room);
    for (int k = 0; k < children; ++k) {
        const int tent = std::min(k / room, tents - 1);
        const int n = k - tent * room + 1; // this child's place in its tent, 1 first
        if (tent >= tents || k >= tents * room) {
            const int beyond = k - tents * room + 1;
            at.push_back(float(plan.tentLeft.back() + plan.tentWidth + beyond * kBerthPitch));
        } else if (!plan.ellipsis || tent < plan.beforeEllipsis) {
            at.push_back(float(plan.tentLeft[std::size_t(tent)]) + float(n) * perChild);
        } else if (tent < plan.beforeEllipsis + hiddenTents) {
            const float from =
                float(plan.tentLeft[std::size_t(plan.beforeEllipsis - 1)] + plan.tentWidth);
            const float to = float(plan.tentLeft.back());
            const int i = k - plan.beforeEllipsis * room + 1;
            at.push_back(from + float(i) * (to - from) / float(hiddenTents * room));
        } else {
            at.push_back(float(plan.tentLeft.back()) + float(n) * perChild);
        }
    }
    return at;
}

// The run of a row: the drawn tents left of "・・・", the tents it stands for, the last
// tent, the children left over; a phase for each that has children.
std::vector<Phase> phasesOf(const Row& row, const Plan& plan, bool ellipsisLevel, int tents,
                            int children)
{
    std::vector<Phase> phases;
    const auto add = [&](int first, int last, Target target, int offset, bool level, bool fixed,
                         bool stays) {
        if (last >= first)
            phases.push_back({std::int16_t(first), std::int16_t(last), target, std::int16_t(offset),
                              level, fixed, stays});
    };
    const int room = row.room;
    const int placed = std::min(children, tents * room); // in a berth or at "・・・"
    if (plan.ellipsis) {
        const int before = plan.beforeEllipsis * room;
        const int lastTent = (tents - 1) * room;
        add(0, before - 1, Target::Berth, row.firstBerth, false, false, false);
        add(before, lastTent - 1, Target::Ellipsis, row.ellipsis, ellipsisLevel, true, false);
        add(lastTent, placed - 1, Target::Berth,
            row.firstBerth + (plan.drawn - 1) * room - lastTent, false, false, false);
    } else {
        add(0, placed - 1, Target::Berth, row.firstBerth, false, false, false);
    }
    add(placed, children - 1, Target::WaitingSpot, row.firstSpot - placed, true, false, true);
    return phases;
}

// The drawing of child k: its own among the first eighteen, then the drawings again in the
// same order. The crowd is at most six wide, so child k and child k + 18 are three lines
// apart or more: no two alike stand side by side, and none walk one after the other.
std::int16_t drawingOf(int k) { return std::int16_t(k % kChildDrawings); }

// The crowd: a grid at the right of the scene, clear of both rows, about as wide as deep,
// the children of each column overlapping when there are many, a lower child in front of
// the one above, so that every child's head shows.
void placeCrowd(std::vector<ElementInfo>& children, int left)
{
    const int right = kSceneWidth - 120;
    const int n = int(children.size());
    const int width = right - left;
    // A block about as many children wide as deep, as a class stands, unless the room is
    // narrow.
    const int fit = std::max(1, (width - kChildWidth) / (kChildWidth + 45) + 1);
    const int columns = std::clamp(int(std::ceil(std::sqrt(double(n)))), 1, fit);
    const int lines = (n + columns - 1) / columns;
    const int across =
        columns > 1 ? std::min(kChildWidth + 120, (width - kChildWidth) / (columns - 1)) : 0;
    const int down =
        lines > 1 ? std::min(kChildHeight + 60, (kCrowdBottom - kChildHeight) / (lines - 1)) : 0;
    // Against the right edge, where the children wait in the example too.
    const int first = right - (columns - 1) * across - kChildWidth;
    for (int k = 0; k < n; ++k) {
        ElementInfo& c = children[std::size_t(k)];
        c.geometry = {first + (k % columns) * across, (k / columns) * down, kChildWidth,
                      kChildHeight};
    }
}

} // namespace

Scene laidOut(const problem::Problem& p)
{
    const problem::Solved solved = problem::solve(p);
    Scene s;
    s.problem = p;
    s.tents = solved.tents;
    s.children = solved.children;
    s.elements = windowElements(p);
    fitCaptions(s.elements);

    const int rooms[2] = {p.a, p.c}, rests[2] = {p.b, p.d};
    Plan plans[2];
    for (int r = 0; r < 2; ++r)
        plans[r] = bestPlan(kStyles[r], rooms[r], rests[r], s.tents);

    // The model's order: tents, berths, spots, "・・・" labels, number lines, children.
    std::int16_t tents = 0, berths = 0, spots = 0, labels = 0;
    for (int r = 0; r < 2; ++r) {
        Row& row = s.rows[std::size_t(r)];
        row.room = rooms[r];
        row.rest = rests[r];
        row.firstTent = tents;
        row.drawnTents = std::int16_t(plans[r].drawn);
        for (int t = 0; t < plans[r].drawn; ++t) {
            ElementInfo e = sceneElement(Kind::Image, "Image2", tents++,
                                         {plans[r].tentLeft[std::size_t(t)], kStyles[r].tentTop,
                                          plans[r].tentWidth, kStyles[r].tentHeight});
            e.picture = kStyles[r].tent;
            s.elements.push_back(e);
        }
    }
    for (int r = 0; r < 2; ++r) {
        Row& row = s.rows[std::size_t(r)];
        const Plan& plan = plans[r];
        row.firstBerth = berths;
        row.berths = std::int16_t(plan.drawn * row.room);
        row.filledBerths = std::int16_t(row.berths - row.emptyPlaces());
        const int inset = (plan.tentWidth - (row.room - 1) * kBerthPitch - kBerthSize) / 2;
        for (int t = 0; t < plan.drawn; ++t) {
            for (int j = 0; j < row.room; ++j) {
                ElementInfo e = sceneElement(
                    Kind::Shape, "Shape1", berths++,
                    {plan.tentLeft[std::size_t(t)] + inset + j * kBerthPitch,
                     kStyles[r].tentTop + kStyles[r].berthDrop, kBerthSize, kBerthSize});
                e.border = kBlue;
                e.fill = kRed;
                e.borderWidth = 3;
                e.fillStyle = 1;
                s.elements.push_back(e);
            }
        }
    }
    for (int r = 0; r < 2; ++r) {
        Row& row = s.rows[std::size_t(r)];
        row.firstSpot = spots;
        row.spots = std::int16_t(plans[r].spots.size());
        for (const auto& at : plans[r].spots) {
            ElementInfo e = sceneElement(Kind::Shape, "Shape2", spots++,
                                         {at[0], at[1], kBerthSize, kBerthSize});
            e.border = kRed;
            e.fill = kRed;
            e.fillStyle = 0;
            s.elements.push_back(e);
            row.spotAim.push_back({float(at[0] - kOverSpotX), float(at[1] - kOverSpotY)});
        }
    }
    for (int r = 0; r < 2; ++r) {
        if (!plans[r].ellipsis)
            continue;
        Row& row = s.rows[std::size_t(r)];
        row.ellipsis = labels;
        const RowStyle& style = kStyles[r];
        ElementInfo e = sceneElement(
            Kind::Label, "Label2", labels++,
            {plans[r].ellipsisLeft, style.ellipsisTop, style.ellipsisWidth, style.ellipsisHeight});
        e.back = kWhite;
        // TRANSLATORS: stands for the tents that are not drawn, between the drawn ones.
        e.text = text::tr(text::NC_("tents not drawn", "・・・"));
        e.font = {style.ellipsisPoints};
        e.autoSize = true;
        s.elements.push_back(e);
    }

    // Each number line: its left and right end ticks, its count bar (blue), the progress
    // tick and bar (red), in the model's order of the two rows' lines.
    for (int r = 0; r < 2; ++r) {
        Row& row = s.rows[std::size_t(r)];
        const RowStyle& st = kStyles[r];
        const int right = plans[r].tentLeft.back() + plans[r].tentWidth;
        const auto i16 = [](int i) { return std::int16_t(i); };
        row.line = {i16(3 * r),     i16(3 * r + 1), i16(r),
                    i16(3 * r + 2), i16(2 + r),     float(st.progressBarY)};
        const auto line = [&](std::string_view name, int index, std::array<int, 4> g, Colour c) {
            ElementInfo e = sceneElement(Kind::Line, name, index, g);
            e.border = c;
            e.borderWidth = 3;
            s.elements.push_back(e);
        };
        line("Line1", row.line.leftEnd, {kRowLeft, st.tickTop, kRowLeft, st.tickBottom}, kBlue);
        line("Line1", row.line.rightEnd, {right, st.tickTop, right, st.tickBottom}, kBlue);
        line("Line2", row.line.countBar, {kRowLeft, st.barY, right, st.barY}, kBlue);
        line("Line1", row.line.progressTick, {kRowLeft, st.tickTop, kRowLeft, st.tickBottom}, kRed);
        line("Line2", row.line.progressBar,
             {kRowLeft, st.progressBarY, kRowLeft + 15, st.progressBarY + 15}, kRed);
    }

    // The children, and what the runs make of them.
    std::vector<ElementInfo> children;
    for (int k = 0; k < s.children; ++k) {
        ElementInfo e = sceneElement(Kind::Image, "Image3", k, {});
        e.picture = Picture::Child;
        e.drawing = drawingOf(k);
        children.push_back(e);
    }
    placeCrowd(children, std::max(plans[0].right, plans[1].right) + 240);
    s.elements.insert(s.elements.end(), children.begin(), children.end());
    for (int r = 0; r < 2; ++r) {
        Row& row = s.rows[std::size_t(r)];
        row.progress = progressOf(plans[r], row.room, s.tents, s.children);
        row.phases = phasesOf(row, plans[r], kStyles[r].ellipsisLevel, s.tents, s.children);
        // The story's tents: the drawn ones with their berths, the hidden ones without.
        std::int16_t berth = row.firstBerth;
        for (int t = 0; t < s.tents; ++t) {
            const bool drawn =
                !plans[r].ellipsis || t < plans[r].beforeEllipsis || t == s.tents - 1;
            StoryTent tent;
            if (drawn) {
                tent.firstBerth = berth;
                tent.lastBerth = std::int16_t(berth + row.room - 1);
                berth = std::int16_t(berth + row.room);
            }
            row.story.push_back(tent);
        }
    }

    // Painting order within the scene box, front first: the leftover markers, the red
    // progress bars, the children (lower ones in front), the progress ticks and "・・・",
    // the blue lines, the berths, the tents.
    std::vector<int> order;
    const auto rank = [&](std::string_view name, bool reversed) {
        std::vector<int> ids;
        for (std::size_t i = 0; i < s.elements.size(); ++i)
            if (s.elements[i].name == name)
                ids.push_back(int(i));
        if (reversed)
            std::reverse(ids.begin(), ids.end());
        order.insert(order.end(), ids.begin(), ids.end());
    };
    rank("Shape2", true);
    for (int r = 1; r >= 0; --r)
        order.push_back(s.find("Line2", s.rows[std::size_t(r)].line.progressBar));
    std::vector<int> crowd;
    for (std::size_t i = 0; i < s.elements.size(); ++i)
        if (s.elements[i].name == "Image3")
            crowd.push_back(int(i));
    std::stable_sort(crowd.begin(), crowd.end(), [&](int x, int y) {
        return s.elements[std::size_t(x)].geometry[1] > s.elements[std::size_t(y)].geometry[1];
    });
    order.insert(order.end(), crowd.begin(), crowd.end());
    for (int r = 1; r >= 0; --r)
        order.push_back(s.find("Line1", s.rows[std::size_t(r)].line.progressTick));
    rank("Label2", true);
    for (int r = 1; r >= 0; --r) {
        const NumberLine& l = s.rows[std::size_t(r)].line;
        order.push_back(s.find("Line1", l.rightEnd));
        order.push_back(s.find("Line2", l.countBar));
        order.push_back(s.find("Line1", l.leftEnd));
    }
    rank("Shape1", true);
    rank("Image2", true);
    for (std::size_t i = 0; i < order.size(); ++i)
        s.elements[std::size_t(order[i])].stack = int(i);
    return s;
}

} // namespace scene
