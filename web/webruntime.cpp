// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "webruntime.h"

#include "animation/speed.h"

#include <emscripten.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <string>

using emscripten::val;

namespace web {

namespace {

// Gives the tab back to the browser until the page queues input or ms have passed.
EM_ASYNC_JS(void, waitForInput, (double ms), { await TentView.wait(ms); });

// The idle wait of the event loop; any length serves, since input ends it at once.
constexpr std::uint32_t kIdleWaitMs = 60'000;

} // namespace

std::uint32_t WebRuntime::tickCount()
{
    // performance.now(): milliseconds since the page opened, with fractions. Truncation to
    // 32 bits is the wrap the lesson's arithmetic expects.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

void WebRuntime::processEvents(std::uint32_t maxWaitMs)
{
    const val view = val::global("TentView");
    if (maxWaitMs > 0)
        waitForInput(double(maxWaitMs));
    // One input at a time: a handler run by one of them may itself wait and take the next.
    while (!ending_) {
        const val input = view.call<val>("take");
        if (input.isNull())
            break;
        const val text = input["text"];
        const val step = input["step"];
        deliver(input["id"].as<int>(), text.isUndefined() ? std::string() : text.as<std::string>(),
                step.isUndefined() ? 0 : step.as<int>());
    }
}

void WebRuntime::deliver(int element, const std::string& text, int step)
{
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

void WebRuntime::run()
{
    while (!ending_)
        processEvents(kIdleWaitMs);
}

void WebRuntime::end()
{
    if (ending_)
        return;
    ending_ = true;
    if (onEnd)
        onEnd();
}

} // namespace web
