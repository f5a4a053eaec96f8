// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// For the launch benchmark: with TENT_BENCH_FIRST_PAINT set in the environment, a window
// prints "first-paint <microseconds since the epoch>" on standard output once its first
// paint has been drawn and handed to the window system. Without it, nothing is installed.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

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
                std::printf("first-paint %lld\n", static_cast<long long>(us));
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
