// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Real step pauses in the Qt event loop: how far past its length each one ends, and how
// much processor time it takes. Prints figures; asserts nothing.

#include "animation/pause.h"
#include "desktop/qtruntime.h"
#include "scene/model.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    scene::QtRuntime runtime;
    scene::Form form;
    animation::Pace pace(runtime, form.Combo1);
    // The program's event loop, as QApplication::exec runs it, until the pause has ended.
    const auto pause = [&](int ms) {
        animation::Task<bool> task = animation::Pause(pace, ms);
        task.start();
        while (!task.done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return task.result();
    };
    std::printf("%8s %6s %16s %16s %16s\n", "pause", "runs", "mean overshoot", "worst overshoot",
                "CPU per pause");
    for (const auto& [ms, runs] : {std::pair{10, 100}, std::pair{100, 20}, std::pair{1000, 3}}) {
        double sum = 0, worst = -1e9;
        const std::clock_t cpu0 = std::clock();
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            if (!pause(ms))
                return 1;
            const double over = double(t.nsecsElapsed()) / 1e6 - ms;
            sum += over;
            worst = std::max(worst, over);
        }
        const double cpuMs = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC / runs;
        std::printf("%6d ms %6d %13.3f ms %13.3f ms %13.3f ms\n", ms, runs, sum / runs, worst,
                    cpuMs);
    }
    return 0;
}
