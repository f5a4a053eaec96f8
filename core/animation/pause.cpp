// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "pause.h"

#include <optional>

namespace animation {

namespace {

// Both Pause overloads run this loop, which suspends through Pace until the clock, a step or a
// resume wakes it, then ends, waits out the remainder or starts over.
Task<bool> pauseFor(Pace& pace, std::optional<Delay> delay, std::int32_t ms)
{
    scene::Runtime& runtime = pace.runtime();
    for (;;) {
        if (pace.held()) {
            const Pace::Wake why = co_await pace.waitForTeacher();
            if (runtime.ending())
                co_return false;
            if (why == Pace::Wake::Step)
                co_return true;
        }
        const std::int32_t length = delay ? pace.delay(*delay) : ms;
        if (length <= 0)
            co_return !runtime.ending();
        const std::uint32_t start = runtime.tickCount();
        std::uint32_t elapsed = 0;
        Pace::Wake why = Pace::Wake::Time;
        while (why == Pace::Wake::Time && elapsed < std::uint32_t(length)) {
            // A hold during this wait cancels its timer but leaves it suspended, so a step or
            // resume must wake it. With length 100 and a wake at 97, the next wait is 3.
            why = co_await pace.waitFor(std::uint32_t(length) - elapsed);
            if (runtime.ending())
                co_return false;
            // A start of 4294967290 and a reading of 4 give 10.
            elapsed = runtime.tickCount() - start; // unsigned: modulo 2^32
        }
        // Resumed after a hold that came in the middle: the whole pause begins again.
        if (why != Pace::Wake::Resume)
            co_return true;
    }
}

} // namespace

Task<bool> Pause(Pace& pace, std::int32_t ms) { return pauseFor(pace, std::nullopt, ms); }

Task<bool> Pause(Pace& pace, Delay delay) { return pauseFor(pace, delay, 0); }

} // namespace animation
