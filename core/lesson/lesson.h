// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The event handlers of the window, named after their element and event. They keep no
// data of their own between events: all state lives in the elements. A run handler is a
// coroutine: it suspends in every step pause and the runtime resumes it from the front
// end's event loop.

#include "animation/pace.h"
#include "animation/task.h"
#include "scene/model.h"
#include "scene/runtime.h"

#include <cstdint>

namespace lesson {

// One press of a run button, from its first write to its last.
using Run = animation::Task<void>;

class Lesson
{
public:
    // Connects the handlers to the form's events.
    Lesson(scene::Form& form, scene::Runtime& runtime);
    // A run still suspended is dropped with the lesson: it writes nothing more.
    ~Lesson();
    Lesson(const Lesson&) = delete;
    Lesson& operator=(const Lesson&) = delete;

    void Form_Load();
    void Command1_Click(); // "スタート" / "入り直し"
    void Command2_Click(); // "終了"
    Run Command3_Click();  // "３人ずつ"
    Run Command4_Click();  // "５人ずつ"
    void Check1_Click(std::int16_t Index);
    void Check2_Click(std::int16_t Index);

    // The pace of the run that plays: the front ends' hold and step go here, and the view
    // follows its held state.
    animation::Pace& pace() { return pace_; }

private:
    // Runs a pressed run up to its first step pause; the runtime resumes it from there.
    void start(Run run);
    scene::Form& form;
    scene::Runtime& runtime;
    animation::Pace pace_;
    Run run_;
};

} // namespace lesson
