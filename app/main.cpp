// SPDX-License-Identifier: MIT
#include "bench/desktop/firstpaint.h"
#include "lesson/lesson.h"
#include "scene/formview.h"
#include "scene/model.h"
#include "scene/pictures.h"
#include "scene/qtruntime.h"

#include <QApplication>

// Builds the form first, because the lesson and the view are constructed from it and so are
// destroyed before it, then loads it, shows the view and runs the event loop.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tent-lesson"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.tentlesson.TentLesson"));
    QApplication::setWindowIcon(scene::Pictures::icon());

    scene::Form form;
    scene::QtRuntime runtime;
    lesson::Lesson lesson(form, runtime);
    scene::FormView view(form);
    // The close request only ends the runtime; hiding the view is left to onEnd.
    view.closeRequested = [&] { runtime.end(); };
    runtime.onEnd = [&] { view.hide(); };

    form.Load();
    bench::FirstPaint::watch(view); // only with TENT_BENCH_FIRST_PAINT set
    view.show();
    return QApplication::exec();
}
