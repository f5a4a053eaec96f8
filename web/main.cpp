// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "bridge.h"
#include "webruntime.h"

#include "lesson/lesson.h"
#include "scene/model.h"

#include <emscripten/val.h>

int main()
{
    // The page asks for the write log with "?writes" in its address.
    const bool logWrites =
        emscripten::val::global("location")["search"].call<bool>("includes", std::string("writes"));
    scene::Form form;
    web::WebRuntime runtime(form);
    lesson::Lesson lesson(form, runtime);
    web::Bridge bridge(form, logWrites);
    runtime.onEnd = [&] { bridge.end(); };

    form.Load();
    bridge.show();
    runtime.run();
    return 0;
}
