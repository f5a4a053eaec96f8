// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "webruntime.h"

#include "animation/speed.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/eventloop.h>

#include <utility>

namespace web {

namespace {

WebRuntime* live = nullptr;

void input(int element, const std::string& text, int step)
{
    if (live)
        live->deliver(element, text, step);
}

EMSCRIPTEN_BINDINGS(tent_input) { emscripten::function("input", &input); }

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
    // setTimeout never fires early by its own clock; the pause reads performance.now() and
    // waits again for whatever rest that clock still sees.
    timer_ = emscripten_set_timeout(&WebRuntime::fire, double(ms), this);
}

void WebRuntime::cancelResume()
{
    if (timer_)
        emscripten_clear_timeout(std::exchange(timer_, 0));
    run_ = {};
}

void WebRuntime::fire(void* self)
{
    auto& rt = *static_cast<WebRuntime*>(self);
    rt.timer_ = 0;
    if (auto run = std::exchange(rt.run_, {}); run && !rt.ending_)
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
