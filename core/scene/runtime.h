// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "scene/coroutine.h"

#include <cstdint>

namespace scene {

// The few services of the front end that the lesson needs beyond the element model: a
// millisecond clock, resuming a suspended run from the front end's own event loop, and the
// end of the program. Pause and Walk see only this, so tests can drive them with a
// scripted clock.
class Runtime
{
public:
    virtual ~Runtime() = default;

    // Milliseconds from an arbitrary origin, as a 32-bit count that wraps.
    virtual std::uint32_t tickCount() = 0;

    // Resumes `run` from the event loop once about ms milliseconds have passed: a precise
    // timer, never late by more than its own granularity, and allowed to come a little
    // early, so the caller reads the clock and waits again for the rest. One resume is
    // pending at most; cancelResume() drops it. The event loop is the front end's; the
    // lesson never runs one of its own.
    virtual void resumeAfter(std::uint32_t ms, coro::coroutine_handle<> run) = 0;
    virtual void cancelResume() = 0;

    // Ends the program: closes the window and leaves the event loop with status 0. A run
    // that is suspended then is never resumed into a write: it is dropped with the lesson,
    // or, resumed, it learns of the end through ending() and returns at once.
    virtual void end() = 0;
    virtual bool ending() const = 0;
};

} // namespace scene
