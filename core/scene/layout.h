// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// How a scene is made from a problem: the window's controls, the rule that lays out the
// scene box for any problem in range, and the layouts made by hand for particular problems,
// which replace the rule's places and counts where there is one.

#include "description.h"

namespace scene {

std::vector<ElementInfo> windowElements(const problem::Problem& p);

// The scene of a problem as the rule lays it out.
Scene laidOut(const problem::Problem& p);

// Puts the scene's elements where a layout made by hand for its problem puts them, and the
// counts of its runs with them; leaves a scene of any other problem as it is.
void placeByHand(Scene& s);

} // namespace scene
