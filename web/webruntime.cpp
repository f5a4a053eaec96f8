// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "webruntime.h"

#include "animation/speed.h"

#include <emscripten.h>
#include <emscripten/bind.h>

#include <cmath>
#include <utility>

namespace web {

namespace {

WebRuntime* live = nullptr;

void input(int element, const std::string& text, int step)
{
    if (live)
        live->deliver(element, text, step);
}

void wake()
{
    if (live)
        live->wake();
}

EMSCRIPTEN_BINDINGS(tent_input)
{
    emscripten::function("input", &input);
    emscripten::function("wake", &wake);
}

// Calls the program's wake() once performance.now() has reached `due`, and not before, with
// one timer a pause. setTimeout counts whole milliseconds from when it is armed, so it is
// armed for the whole milliseconds that leave the timer's usual lateness (the least seen of
// late) short of the due: the wake then comes just after the due, in the same millisecond
// where the lateness allows, and the run's next pause starts in it. Where it still comes
// early, one short retry from a message's task waits out the rest: such a task is not
// nested in the run's chain of timers, where anything under 4 ms would wait 4 ms. The
// waiting is done here in the page, so that the program is entered once a pause.
EM_JS(void, wake_at, (double due), {
    let w = Module.tentWake;
    if (!w) {
        const channel = new MessageChannel();
        w = Module.tentWake = {due : 0, timer : 0, port : channel.port2, late : [], ahead : 0};
        w.arm = function(ms, first)
        {
            w.first = first;
            w.armed = performance.now() + ms;
            w.timer = setTimeout(w.fire, ms);
        };
        w.fire = function()
        {
            w.timer = 0;
            if (!w.due)
                return;
            const now = performance.now();
            if (w.first) {
                w.late.push(now - w.armed);
                if (w.late.length > 8)
                    w.late.shift();
                w.ahead = Math.max(0, Math.min.apply(null, w.late));
            }
            if (now < w.due)
                return w.port.postMessage(0);
            w.due = 0;
            Module.wake();
        };
        channel.port1.onmessage = function()
        {
            if (!w.due || w.timer)
                return;
            const left = w.due - performance.now();
            if (left > 0)
                return w.arm(Math.ceil(left), false);
            w.due = 0;
            Module.wake();
        };
        // A page that failed mid-lesson never enters the program again: its run stopped
        // half-way, where resuming it would go on from a state nobody can trust.
        w.stop = function()
        {
            clearTimeout(w.timer);
            w.timer = 0;
            w.due = 0;
            w.stopped = true;
        };
        document.addEventListener('tent-failed', w.stop);
    }
    if (w.stopped)
        return;
    clearTimeout(w.timer);
    w.timer = 0;
    w.due = due;
    // Under 4 ms, a timer armed in the run's chain would be held to 4: such a pause is
    // armed from a message's task.
    const ms = Math.ceil(due - performance.now() - w.ahead);
    if (ms < 4)
        return w.port.postMessage(0);
    w.arm(ms, true);
});

EM_JS(void, wake_cancel, (), {
    const w = Module.tentWake;
    if (w) {
        clearTimeout(w.timer);
        w.timer = 0;
        w.due = 0;
    }
});

} // namespace

WebRuntime::WebRuntime(scene::Form& form) : form_(form) { live = this; }

std::uint32_t WebRuntime::tickCount()
{
    // performance.now(): milliseconds since the page opened, with fractions. Truncation to
    // 32 bits is the wrap the lesson's arithmetic expects.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

void WebRuntime::resumeAfter(std::uint32_t ms, coro::coroutine_handle<> run)
{
    cancelResume();
    run_ = run;
    // The pause ends once the clock reads its start reading plus ms: the whole millisecond
    // it waits for, which performance.now() shows with fractions in some browsers. The run
    // is resumed at that moment and not before, so the pause never has to wait again.
    wake_at(std::floor(emscripten_get_now()) + double(ms));
}

void WebRuntime::cancelResume()
{
    wake_cancel();
    run_ = {};
}

void WebRuntime::wake()
{
    if (auto run = std::exchange(run_, {}); run && !ending_)
        run.resume();
}

void WebRuntime::deliver(int element, const std::string& text, int step)
{
    if (ending_)
        return;
    // Input that reaches a control after it was hidden or disabled is dropped, as a toolkit
    // drops it for a widget that is no longer enabled when the event is delivered.
    const scene::State& s = form_.state(element);
    if (!s.visible || !s.enabled)
        return;
    for (scene::CommandButton* b :
         {&form_.Command1, &form_.Command2, &form_.Command3, &form_.Command4})
        if (b->id() == element)
            return b->click();
    for (auto* array : {&form_.Check1, &form_.Check2})
        for (scene::CheckBox& c : *array)
            if (c.id() == element)
                return c.click();
    if (form_.Combo1.id() != element)
        return;
    if (step == 0) {
        form_.Combo1.userSetText(text);
        return;
    }
    // Up or Down in the speed box: the list's own rule, from the text the box holds now.
    if (const int at = animation::speedListStep(form_.Combo1.Text(), step); at >= 0)
        form_.Combo1.userSetText(std::string(scene::kSpeedList[std::size_t(at)]));
}

void WebRuntime::end()
{
    if (ending_)
        return;
    ending_ = true;
    cancelResume();
    if (onEnd)
        onEnd();
}

} // namespace web
