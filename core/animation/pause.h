// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "scene/runtime.h"

#include <cstdint>

namespace animation {

// Waits ms milliseconds while the window stays live: pending events are run on the way, so
// the window repaints and the quit button and the speed box keep working. An ms of 0 or
// less returns at once without running any event. The pause ends at the first clock
// reading at least ms after its start reading, measured modulo 2^32 so that the wrap of the
// clock does not disturb it. Between events the thread sleeps instead of spinning.
//
// Returns false when the program is ending: the caller must then return at once and touch
// no element.
[[nodiscard]] bool Pause(scene::Runtime& runtime, std::int32_t ms);

} // namespace animation
