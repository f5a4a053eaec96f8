// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "fit.h"

#include "text/measure.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace scene {

namespace {

constexpr int kButtonFrame = 3 * kTwipsPerPixel;  // each side
constexpr int kCheckSquare = 20 * kTwipsPerPixel; // the square and its gap before the text
// Between a widened box and the next element of its row.
constexpr int kGap = 4 * kTwipsPerPixel;
// A font is made smaller in steps of one pixel (0.75 points), to no less than this part of
// its size.
constexpr float kStep = 0.75f;
constexpr float kLeast = 0.5f;

bool hasCaption(const ElementInfo& e)
{
    return !e.text.empty() && (e.kind == Kind::CommandButton || e.kind == Kind::CheckBox ||
                               (e.kind == Kind::Label && e.autoSize));
}

// The lesson's face has no bold: a browser or Qt thickens it, and Firefox widens every
// character by up to this part of the size as it does.
constexpr double kThickened = 1.0 / 32;

// How wide a caption is drawn: its advances, and for bold, the thickening of each character.
double drawnWidth(std::string_view caption, const Font& font)
{
    const double px = captionPixels(font, 1.0);
    double w = text::textWidth(caption, px);
    if (font.weight >= 600)
        for (unsigned char c : caption)
            if ((c & 0xC0) != 0x80) // the first byte of each UTF-8 character
                w += px * kThickened;
    return w;
}

// The widest of the captions the element shows, now and later.
double widthOf(const ElementInfo& e)
{
    return std::max(drawnWidth(e.text, e.font), drawnWidth(e.laterText, e.font));
}

// Where a box may reach: the left of the next element in its row (one whose height it
// shares by more than a pixel), or the window's edge.
int reachOf(const std::vector<ElementInfo>& window, const ElementInfo& e)
{
    int reach = kWindow.clientWidth;
    const auto& g = e.geometry;
    for (const ElementInfo& o : window) {
        const auto& h = o.geometry;
        if (&o == &e || o.container != Container::Window || h[0] <= g[0])
            continue;
        const int shared = std::min(g[1] + g[3], h[1] + h[3]) - std::max(g[1], h[1]);
        if (shared > kTwipsPerPixel)
            reach = std::min(reach, h[0]);
    }
    return reach - kGap;
}

} // namespace

int captionRoom(const ElementInfo& e)
{
    const int frame = e.kind == Kind::CommandButton ? 2 * kButtonFrame
                      : e.kind == Kind::CheckBox    ? kCheckSquare
                                                    : 0;
    return (e.geometry[2] - frame) / kTwipsPerPixel;
}

void fitCaptions(std::vector<ElementInfo>& window)
{
    for (ElementInfo& e : window) {
        if (!hasCaption(e) || widthOf(e) <= captionRoom(e))
            continue;
        // As wide as the caption needs, in whole pixels, or as the row allows.
        const int needed = e.geometry[2] - captionRoom(e) * kTwipsPerPixel +
                           int(std::ceil(widthOf(e))) * kTwipsPerPixel;
        e.geometry[2] = std::min(needed, reachOf(window, e) - e.geometry[0]);
        const float least = e.font.points * kLeast;
        while (widthOf(e) > captionRoom(e) && e.font.points - kStep >= least)
            e.font.points -= kStep;
    }
}

} // namespace scene
