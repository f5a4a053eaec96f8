// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "scene/model.h"
#include "scene/runtime.h"

#include <functional>

namespace web {

// The runtime seam in a browser tab. The program runs on the tab's one thread, and a wait
// gives the tab back to the browser (through Asyncify) until the page queues user input or
// the wait is over; the input queued since is then handed to the elements from inside the
// wait, as the desktop edition's event processing hands Qt's events to its widgets.
class WebRuntime final : public scene::Runtime
{
public:
    explicit WebRuntime(scene::Form& form) : form_(form) {}
    std::uint32_t tickCount() override;
    void processEvents(std::uint32_t maxWaitMs) override;
    void end() override;
    bool ending() const override { return ending_; }

    // Waits for input and hands it on until the program ends.
    void run();

    // Called once by end(); the page takes the lesson away here.
    std::function<void()> onEnd;

private:
    // `step` is +1 for Down and -1 for Up in the speed box, 0 for any other input.
    void deliver(int element, const std::string& text, int step);
    scene::Form& form_;
    bool ending_ = false;
};

} // namespace web
