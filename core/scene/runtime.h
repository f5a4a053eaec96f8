// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include <cstdint>

namespace scene {

// The few services of the toolkit that the lesson logic needs beyond the element model:
// a millisecond clock, a way to let pending window events run, and the end of the program.
// Pause and Walk see only this, so tests can drive them with a scripted clock.
class Runtime
{
public:
    virtual ~Runtime() = default;

    // Milliseconds from an arbitrary origin, as a 32-bit count that wraps.
    virtual std::uint32_t tickCount() = 0;

    // Runs the window events waiting in the queue; when there are none, sleeps until one
    // arrives or maxWaitMs have passed, whichever comes first. Handlers may run inside.
    virtual void processEvents(std::uint32_t maxWaitMs) = 0;

    // Ends the program: closes the window and leaves the event loop with status 0. Code that
    // is suspended inside processEvents learns of it through ending() and must return
    // without touching an element.
    virtual void end() = 0;
    virtual bool ending() const = 0;
};

} // namespace scene
