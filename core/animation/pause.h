// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "animation/pace.h"
#include "animation/task.h"

#include <cstdint>

namespace animation {

// The step pause: waits ms milliseconds with the run suspended, so the front end's event
// loop runs on and the window repaints and the quit button and the speed box keep working.
// An ms of 0 or less ends at once without suspending, so no event runs in it. The pause
// ends at the first clock reading at least ms after its start reading, measured modulo 2^32
// so that the wrap of the clock does not disturb it; a timer that comes early is armed
// again for the rest.
//
// Held (Pace), the pause waits for the teacher instead: step ends it at once, resume
// begins a whole pause of the usual length.
//
// Gives false when the program is ending: the caller must then return at once and touch
// no element.
[[nodiscard]] Task<bool> Pause(Pace& pace, std::int32_t ms);
// The same, with its length worked out from `delay` when it begins, and again when a held
// run is resumed.
[[nodiscard]] Task<bool> Pause(Pace& pace, Delay delay);

} // namespace animation
