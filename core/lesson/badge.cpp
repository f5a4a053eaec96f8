// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "badge.h"

#include "scene/description.h"

#include <algorithm>

namespace lesson {

namespace {

// A line's box: around both ends, widened by its pen on every side.
Box lineBox(const scene::ElementInfo& e)
{
    const auto& g = e.geometry;
    const int pen = e.borderWidth * scene::kTwipsPerPixel;
    const int left = std::min(g[0], g[2]) - pen, top = std::min(g[1], g[3]) - pen;
    return {left, top, std::max(g[0], g[2]) + pen - left, std::max(g[1], g[3]) + pen - top};
}

bool meet(const Box& a, const Box& b)
{
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

Box freeCorner(const scene::Scene& s)
{
    std::vector<Box> taken = runReach(s);
    for (const scene::ElementInfo& e : s.elements)
        if (e.container == scene::Container::SceneBox)
            taken.push_back(e.kind == scene::Kind::Line ? lineBox(e) : e.geometry);

    const auto& scene = s.elements[std::size_t(s.find("gamen"))].geometry;
    const int m = kHeldBadgeMargin;
    const int right = scene[2] - m - kHeldBadgeWidth, bottom = scene[3] - m - kHeldBadgeHeight;
    const std::array<Box, 4> corners{{
        {right, m, kHeldBadgeWidth, kHeldBadgeHeight},
        {right, bottom, kHeldBadgeWidth, kHeldBadgeHeight},
        {m, bottom, kHeldBadgeWidth, kHeldBadgeHeight},
        {m, m, kHeldBadgeWidth, kHeldBadgeHeight},
    }};
    for (const Box& c : corners) {
        const Box clear{c[0] - m, c[1] - m, c[2] + 2 * m, c[3] + 2 * m};
        if (std::none_of(taken.begin(), taken.end(), [&](const Box& t) { return meet(t, clear); }))
            return c;
    }
    // A scene with no free corner: over its top right one, as the badge always stood.
    return corners.front();
}

} // namespace

Box heldBadgePlace(const scene::Scene& scene)
{
    // Worked out from every walk of both runs once for each problem: its scene and runs
    // never change.
    static std::vector<std::pair<problem::Problem, Box>> known;
    for (const auto& [p, place] : known)
        if (p == scene.problem)
            return place;
    return known.emplace_back(scene.problem, freeCorner(scene)).second;
}

} // namespace lesson
