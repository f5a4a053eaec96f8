// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "program.h"

#include "application.h"
#include "formview.h"
#include "qtruntime.h"

#include "lesson/lesson.h"
#include "scene/model.h"

namespace scene {

int runLesson(const char* programPath, const std::function<void(QWidget&)>& beforeShow)
{
    const auto app = makeApplication(programPath);

    // Locals are destroyed in reverse order, so the view and the lesson go before the form and
    // runtime they were given.
    Form form;
    QtRuntime runtime;
    lesson::Lesson lesson(form, runtime);
    FormView view(form);
    view.followPace(lesson.pace());
    // end() drops a pending resume, hides the view through onEnd, then makes exec() return 0; a
    // repeated call does nothing.
    view.closeRequested = [&] { runtime.end(); };
    runtime.onEnd = [&] { view.hide(); };

    form.Load();
    if (beforeShow)
        beforeShow(view);
    view.show();
    return QApplication::exec();
}

} // namespace scene
