// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "pace.h"

#include "speed.h"

namespace animation {

Pace::Pace(scene::Runtime& runtime, const scene::ComboBox& speedBox)
    : runtime_(runtime), speedBox_(speedBox)
{}

std::int32_t Pace::delay(Delay d) const
{
    return d == Delay::Fixed10 ? 10 : speedBoxDelay(speedBox_.Text());
}

void Pace::begin()
{
    running_ = true;
    held_ = false;
    tell(Change::Began);
}

void Pace::finish()
{
    running_ = false;
    held_ = false;
    tell(Change::Finished);
}

void Pace::hold()
{
    if (!running_ || held_)
        return;
    held_ = true;
    // The pause stays suspended, with no timer: nothing more is written until the teacher
    // steps or resumes, however long the pause was meant to be.
    if (waiting_)
        runtime_.cancelResume();
    tell(Change::Held);
}

void Pace::resume()
{
    if (!running_ || !held_)
        return;
    held_ = false;
    tell(Change::Resumed);
    wake(Wake::Resume);
}

void Pace::toggleHold()
{
    if (held_)
        resume();
    else
        hold();
}

void Pace::step()
{
    if (!running_)
        return;
    held_ = true;
    tell(Change::Stepped);
    wake(Wake::Step);
}

void Pace::wake(Wake why)
{
    if (!waiting_ || runtime_.ending())
        return;
    runtime_.cancelResume();
    woken_ = why;
    waiting_.resume();
}

void Pace::tell(Change what) const
{
    if (changed)
        changed(what);
}

void Pace::Wait::await_suspend(coro::coroutine_handle<> pause)
{
    pace.waiting_ = pause;
    pace.woken_ = Wake::Time;
    // A scripted clock may resume the pause inside this call: nothing of this awaiter is
    // touched after it.
    if (timed)
        pace.runtime_.resumeAfter(ms, pause);
}

Pace::Wake Pace::Wait::await_resume() noexcept
{
    pace.waiting_ = {};
    return pace.woken_;
}

} // namespace animation
