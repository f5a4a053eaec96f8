// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "qtruntime.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <utility>

namespace scene {

QtRuntime::QtRuntime()
{
    clock_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, [this] {
        if (auto run = std::exchange(run_, {}); run && !ending_)
            run.resume();
    });
}

std::uint32_t QtRuntime::tickCount()
{
    // Truncation to 32 bits is the wrap the lesson's arithmetic expects.
    return static_cast<std::uint32_t>(clock_.elapsed());
}

void QtRuntime::resumeAfter(std::uint32_t ms, coro::coroutine_handle<> run)
{
    // Qt's precise timers fire late by about a thousandth of their interval. Waking that
    // much early and letting the pause wait out the rest keeps a long pause from
    // overshooting by more than a fraction of a millisecond.
    const std::uint32_t early = ms > 20 ? ms / 500 + 1 : 0;
    run_ = run;
    wake_.start(int(std::min<std::uint32_t>(ms - early, INT_MAX)));
}

void QtRuntime::cancelResume()
{
    wake_.stop();
    run_ = {};
}

void QtRuntime::end()
{
    if (ending_)
        return;
    ending_ = true;
    cancelResume();
    if (onEnd)
        onEnd();
    QCoreApplication::exit(0);
}

} // namespace scene
