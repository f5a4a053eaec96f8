// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Where tent-lesson's start-up time goes: builds the window as the program's main does and
// prints the time each stage ends, in milliseconds since the process was started (the
// launcher passes its clock in TENT_BENCH_T0, microseconds since the epoch; without it,
// since main was entered). Run it under an X server, as the program itself.
#include "desktop/formview.h"
#include "desktop/pictures.h"
#include "desktop/qtruntime.h"
#include "lesson/lesson.h"
#include "scene/model.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

long long t0 = 0;

void stage(const char* name)
{
    std::printf("%-34s %7.1f ms\n", name, double(nowUs() - t0) / 1000.0);
    std::fflush(stdout);
}

class FirstPaint final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            stage("first paint event");
            QTimer::singleShot(0, [] {
                stage("first paint drawn and flushed");
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const char* launched = std::getenv("TENT_BENCH_T0");
    t0 = launched ? std::atoll(launched) : nowUs();
    stage("main entered");
    QApplication app(argc, argv);
    stage("QApplication made");

    scene::Form form;
    scene::QtRuntime runtime;
    lesson::Lesson lesson(form, runtime);
    stage("form and handlers made");
    scene::FormView view(form);
    stage("view and widgets made");
    form.Load();
    FirstPaint firstPaint;
    view.installEventFilter(&firstPaint);
    view.show();
    stage("window shown");
    return QApplication::exec();
}
