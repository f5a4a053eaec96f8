// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Where the held badge (animation::kHeldBadge) shows while a run is held: a place of the
// scene box that nothing of the lesson ever covers, in any state of either run, so that the
// badge hides no child, tent or number line the teacher is talking about.

#include "scene/description.h"

#include <array>
#include <vector>

namespace lesson {

// Left, Top, Width, Height in twips of the scene box's drawing area.
using Box = std::array<int, 4>;

// The badge's room at zoom 1: its five characters at 24 pixels in bold, with a border and
// padding on each side, as either edition draws it; 150 × 42 pixels.
constexpr int kHeldBadgeWidth = 2250;
constexpr int kHeldBadgeHeight = 630;
// The badge keeps this much clear of the scene box's edge and of whatever is drawn: 6 pixels.
constexpr int kHeldBadgeMargin = 90;

// Every place a run may draw something that moves, each as a box around all of it: each
// child's walk, from where it stands to where its walk ends (with the height a walk may
// overshoot by), and each row's progress tick and bar from their start to their last place.
// With the described boxes of the scene's elements, this is all that the scene ever shows.
std::vector<Box> runReach(const scene::Scene& scene);

// The first corner of the scene box, in the order top right, bottom right, bottom left,
// top left, where the badge meets nothing that is described or that a run reaches. It is
// the same for the whole of a scene: the badge never moves while a run plays.
Box heldBadgePlace(const scene::Scene& scene);

} // namespace lesson
