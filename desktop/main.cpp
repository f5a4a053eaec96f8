// SPDX-License-Identifier: MIT
#include "desktop/formview.h"
#include "desktop/pictures.h"
#include "desktop/qtruntime.h"
#include "lesson/lesson.h"
#include "scene/model.h"

#include <QApplication>

#ifdef TENT_FIRST_PAINT_HOOK
#include "bench/desktop/firstpaint.h"
#endif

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
    view.closeRequested = [&] { runtime.end(); };
    runtime.onEnd = [&] { view.hide(); };

    form.Load();
#ifdef TENT_FIRST_PAINT_HOOK
    bench::FirstPaint::watch(view); // the launch benchmark's copy of the program only
#endif
    view.show();
    return QApplication::exec();
}
