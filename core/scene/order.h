// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The orders both front ends follow, read from the description's ranks, and where the
// keyboard focus goes when its control can no longer hold it. A front end asks these and
// decides none of them itself, so that the two editions paint, tab and hand the focus on
// alike.

#include "description.h"
#include "model.h"

#include <span>

namespace scene {

// No element: the answer where the focus has nowhere to go, and the question's `going`
// for a control that is a front end's own (the page's hold and step buttons).
constexpr int kNoElement = -1;

// The elements that take the keyboard focus, in the described order: Tab goes from each to
// the next, and the first (the start button) is where the lesson begins.
std::span<const int> focusOrder();

// The graphical elements of a container, back to front: each is painted over the ones
// before it.
std::span<const int> paintOrder(Container c);

// Where the focus goes when the control that holds it is about to be hidden or disabled
// (`going`, already written so in `form`): to the first control of the focus order where
// it can take it, else to the scene box, where it waits during a run and which takes no
// keys; kNoElement where neither can. Left to a toolkit, the focus would move on to the
// speed box with its text selected, where the next stray key replaces the speed, or drop
// out of the window.
int focusAfterLosing(const Form& form, int going);

// Whether `element`, just enabled, takes the focus from where it waits (on nothing, on the
// scene box, or on a control that can no longer take it): the first control of the focus
// order does, so that at a run's end Space or Enter starts again.
bool takesWaitingFocus(int element);

} // namespace scene
