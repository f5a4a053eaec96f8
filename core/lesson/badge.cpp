// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "badge.h"

#include "scene/description.h"

#include <algorithm>

namespace lesson {

namespace {

using scene::kElements;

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

Box freeCorner()
{
    std::vector<Box> taken = runReach();
    for (const scene::ElementInfo& e : kElements)
        if (e.container == scene::Container::SceneBox)
            taken.push_back(e.kind == scene::Kind::Line ? lineBox(e) : e.geometry);

    const auto& scene = kElements[std::size_t(scene::find("gamen"))].geometry;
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

Box heldBadgePlace()
{
    // Worked out from every walk of both runs once: the scene and its runs never change.
    static const Box place = freeCorner();
    return place;
}

} // namespace lesson
