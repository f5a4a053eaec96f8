// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "animation/pace.h"
#include "animation/task.h"
#include "scene/model.h"

#include <array>
#include <cstdint>

namespace animation {

// How a walking child's Top changes: Drift moves it by the same increment at every step,
// Level puts it at one height for the whole walk.
enum class Rule : std::uint8_t { Drift, Level };
// What becomes of the child after its last step.
enum class Ending : std::uint8_t { RestoreAndHide, HideOnly };

// Walks child Image3(k) to the target left TX in counted steps, each followed by a step
// pause of the run's pace: eleven for every walk of the scene, the first of which only
// changes the height.
// TY is the target's Top, R the vertical offset above it (350 for a berth or an ellipsis
// label, 0 for a waiting spot). All arithmetic is in 32-bit floats, as the positions are.
//
// Gives false when the program ended during a pause; nothing was written after it.
[[nodiscard]] Task<bool> Walk(scene::Form& form, Pace& pace, std::int16_t k, float TX, float TY,
                              float R, Rule rule, Delay delay, Ending ending);

// Where such a walk may put the child's Left and Top, from where it stands (L0, T0): the
// least and the greatest of each, {left, top, left, top}. A pass's height may run past
// the target's by part of an increment, and Level puts the child at one height off its
// start, so the answer is a bound, with an increment to spare.
std::array<float, 4> walkReach(float L0, float T0, float TX, float TY, float R, Rule rule);

} // namespace animation
