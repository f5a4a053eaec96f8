// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "scene/model.h"
#include "scene/runtime.h"

#include <functional>
#include <string>

namespace web {

// The runtime seam in a browser tab. The program runs on the tab's one thread and never
// waits: a run suspended in a step pause is resumed by setTimeout, and the page hands each
// input to the program the moment it happens, as the desktop edition's event loop hands
// Qt's events to its widgets.
class WebRuntime final : public scene::Runtime
{
public:
    explicit WebRuntime(scene::Form& form);
    std::uint32_t tickCount() override;
    void resumeAfter(std::uint32_t ms, coro::coroutine_handle<> run) override;
    void cancelResume() override;
    void end() override;
    bool ending() const override { return ending_; }

    // One input of the page: a click on element, a text typed into the speed box, or, with
    // `step` +1 for Down and -1 for Up, a step through the speed box's list.
    void deliver(int element, const std::string& text, int step);
    // The waiting pause is due: its run goes on.
    void wake();

    // Called once by end(); the page takes the lesson away here.
    std::function<void()> onEnd;

private:
    scene::Form& form_;
    bool ending_ = false;
    coro::coroutine_handle<> run_;
};

} // namespace web
