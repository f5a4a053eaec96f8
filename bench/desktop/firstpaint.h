// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// For the launch benchmark: with TENT_BENCH_FIRST_PAINT set in the environment, a window
// prints "first-paint <microseconds since the epoch> cpu <microseconds>" on standard output
// once its first paint has been drawn and handed to the window system: the wall clock, and
// the processor time the whole process (every thread, also those that have ended) had used
// by then. Without it, nothing is installed.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace bench {

class FirstPaint final : public QObject
{
public:
    static void watch(QWidget& window)
    {
        if (qEnvironmentVariableIsSet("TENT_BENCH_FIRST_PAINT"))
            window.installEventFilter(new FirstPaint(&window));
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The paint is drawn and flushed in the same pass of the event loop as this event;
        // a zero timer fires once that pass is over.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [] {
                using namespace std::chrono;
                const auto us =
                    duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                const long long cpuUs = cpu.tv_sec * 1000000LL + cpu.tv_nsec / 1000;
                std::printf("first-paint %lld cpu %lld\n", static_cast<long long>(us), cpuUs);
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    explicit FirstPaint(QObject* parent) : QObject(parent) {}
    bool seen_ = false;
};

} // namespace bench
