// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "scene/model.h"
#include "scene/runtime.h"
#include "text/catalogue.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace animation {

// The length of each step pause: the speed box's delay, read afresh before every pause, or
// a fixed 10 ms.
enum class Delay : std::uint8_t { SpeedBox, Fixed10 };

// What every edition shows over a corner of the scene while a run is held, translated
// (text::tr) where it shows. It is the view's own, never an element of the scene, and the
// lesson never writes it.
inline constexpr text::Text kHeldBadge = text::N_("一時停止中");

// The run context: everything a step pause needs besides the clock's reading. It reads the
// speed box, holds the teacher's hold, and keeps the one step pause that is suspended, so
// that hold and step are a change to it alone and the walk passes none of it on.
//
// A pass is what a run writes between two step pauses. Held, a run writes nothing; step
// plays exactly the next pass at once and holds again; resume goes on with a whole usual
// step pause, then the next pass.
class Pace
{
public:
    Pace(scene::Runtime& runtime, const scene::ComboBox& speedBox);
    Pace(const Pace&) = delete;
    Pace& operator=(const Pace&) = delete;

    scene::Runtime& runtime() const { return runtime_; }
    // The length of a step pause that begins now, in ms.
    std::int32_t delay(Delay d) const;

    // A run plays from begin() to finish(); outside it hold and step do nothing.
    void begin();
    void finish();
    bool running() const { return running_; }
    bool held() const { return held_; }

    // The teacher's commands, from keys or buttons of a front end.
    void hold();
    void resume();
    void toggleHold();
    void step();

    // What the teacher or the run did: a run began or finished, was held, resumed, or
    // stepped on by one pass (told before the pass plays, held or not before).
    enum class Change : std::uint8_t { Began, Finished, Held, Resumed, Stepped };
    // Told after each change: the view shows the held badge and its controls from
    // running() and held(), and the announcer says what the change was.
    std::function<void(Change)> changed;

    // What ended a suspended step pause.
    enum class Wake : std::uint8_t { Time, Step, Resume };
    struct Wait {
        Pace& pace;
        std::uint32_t ms;
        bool timed;
        bool await_ready() const noexcept { return false; }
        void await_suspend(coro::coroutine_handle<> pause);
        Wake await_resume() noexcept;
    };
    // Suspends the step pause until about ms have passed, or the teacher holds, steps or
    // resumes.
    Wait waitFor(std::uint32_t ms) { return {*this, ms, true}; }
    // Suspends a held step pause until the teacher steps or resumes.
    Wait waitForTeacher() { return {*this, 0, false}; }

private:
    void wake(Wake why);
    void tell(Change what) const;
    scene::Runtime& runtime_;
    const scene::ComboBox& speedBox_;
    bool running_ = false;
    bool held_ = false;
    coro::coroutine_handle<> waiting_;
    Wake woken_ = Wake::Time;
};

} // namespace animation
