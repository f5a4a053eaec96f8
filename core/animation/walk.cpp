// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "walk.h"

#include "pause.h"

#include <algorithm>

namespace animation {

namespace {

// A walk whose step is 0 (a child standing at its target's Left) would never pass its
// target; it takes the eleven passes of an exact walk instead, changing only the height.
constexpr int kPassesOfAnExactWalk = 11;

} // namespace

Task<bool> Walk(scene::Form& form, Pace& pace, std::int16_t k, float TX, float TY, float R,
                Rule rule, Delay delay, Ending ending)
{
    scene::Image& child = form.Image3[k];
    const float dx = child.Left() - TX;
    // Top − TY + R is one difference, rounded once to a float: in double the sum of three
    // scene positions is exact, where two float operations would round twice.
    const float dy = float(double(child.Top()) - double(TY) + double(R));
    const float L0 = child.Left();
    const float T0 = child.Top();
    const float step = (dx * -1.0f) / 10.0f;
    const float increment = dy / 10.0f;

    int passes = 0;
    for (float x = L0; step < 0 ? x >= TX : x <= TX; x += step) {
        child.setLeft(x);
        const float base = rule == Rule::Drift ? child.Top() : TY;
        child.setTop(base - increment);
        if (!co_await Pause(pace, delay))
            co_return false;
        ++passes;
        // Also ends a walk whose step is too small to move x at all.
        if ((step == 0.0f || x + step == x) && passes >= kPassesOfAnExactWalk)
            break;
    }

    if (ending == Ending::RestoreAndHide) {
        child.setLeft(L0);
        child.setTop(T0);
    }
    child.setVisible(false);
    co_return true;
}

std::array<float, 4> walkReach(float L0, float T0, float TX, float TY, float R, Rule rule)
{
    const float increment = float(double(T0) - double(TY) + double(R)) / 10.0f;
    // At most eleven passes, each by one increment (Drift), or all at the one height (Level).
    const float far =
        rule == Rule::Drift ? T0 - (kPassesOfAnExactWalk + 1) * increment : TY - increment;
    return {std::min(L0, TX), std::min(T0, far), std::max(L0, TX), std::max(T0, far)};
}

} // namespace animation
