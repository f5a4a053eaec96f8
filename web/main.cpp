// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "bridge.h"
#include "language.h"
#include "setting.h"
#include "webruntime.h"

#include "lesson/lesson.h"
#include "scene/model.h"

#include <emscripten/val.h>

int main()
{
    // The page asks for the write log with "?writes" in its address.
    const bool logWrites =
        emscripten::val::global("location")["search"].call<bool>("includes", std::string("writes"));
    // Every text from here on is in the language asked for.
    web::speakAskedLanguage();
    // The scene the form is built from is the address's problem's.
    web::playLinkedProblem();
    // They live on after main returns: the browser's event loop runs the lesson from here on,
    // calling in for every input and every resumed step pause.
    static scene::Form form;
    static web::WebRuntime runtime(form);
    static lesson::Lesson lesson(form, runtime);
    static web::Bridge bridge(form, lesson.pace(), logWrites);
    runtime.onEnd = [] { bridge.end(); };

    form.Load();
    bridge.show();
    return 0;
}
