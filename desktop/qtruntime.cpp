// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "qtruntime.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace scene {

QtRuntime::QtRuntime()
{
    clock_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

std::uint32_t QtRuntime::tickCount()
{
    // Truncation to 32 bits is the wrap the lesson's arithmetic expects.
    return static_cast<std::uint32_t>(clock_.elapsed());
}

void QtRuntime::processEvents(std::uint32_t maxWaitMs)
{
    if (maxWaitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Qt's precise timers fire late by about a thousandth of their interval. Waking that
    // much early and letting the caller wait out the rest keeps a long pause from
    // overshooting by more than a fraction of a millisecond.
    const std::uint32_t early = maxWaitMs > 20 ? maxWaitMs / 500 + 1 : 0;
    wake_.start(int(std::min<std::uint32_t>(maxWaitMs - early, INT_MAX)));
    // Returns after it has handled at least one event: a window event, or the timer.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake_.stop();
}

void QtRuntime::end()
{
    if (ending_)
        return;
    ending_ = true;
    if (onEnd)
        onEnd();
    QCoreApplication::exit(0);
}

} // namespace scene
