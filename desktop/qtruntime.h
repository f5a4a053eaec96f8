// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "scene/runtime.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace scene {

class QtRuntime final : public Runtime
{
public:
    QtRuntime();
    std::uint32_t tickCount() override;
    void processEvents(std::uint32_t maxWaitMs) override;
    void end() override;
    bool ending() const override { return ending_; }

    // Called once by end(), before the event loop is asked to stop; the view hides the
    // window here.
    std::function<void()> onEnd;

private:
    QElapsedTimer clock_;
    // Its only job is to wake a sleeping processEvents when the wait is over.
    QTimer wake_;
    bool ending_ = false;
};

} // namespace scene
