// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "desktop/application.h"
#include "desktop/formview.h"
#include "desktop/qtruntime.h"
#include "lesson/lesson.h"
#include "scene/model.h"

#ifdef TENT_FIRST_PAINT_HOOK
#include "bench/desktop/firstpaint.h"
#endif

int main(int, char* argv[])
{
    const auto app = scene::makeApplication(argv[0]);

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
