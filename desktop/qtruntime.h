// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "scene/runtime.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace scene {

// The runtime seam on Qt: a run suspended in a step pause is resumed by a precise timer
// from QApplication's own event loop, which is never run from inside the lesson.
class QtRuntime final : public Runtime
{
public:
    QtRuntime();
    std::uint32_t tickCount() override;
    void resumeAfter(std::uint32_t ms, coro::coroutine_handle<> run) override;
    void cancelResume() override;
    void end() override;
    bool ending() const override { return ending_; }

    // Called once by end(), before the event loop is asked to stop; the view hides the
    // window here.
    std::function<void()> onEnd;

private:
    QElapsedTimer clock_;
    QTimer wake_;
    coro::coroutine_handle<> run_;
    bool ending_ = false;
};

} // namespace scene
