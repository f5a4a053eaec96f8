// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The event handlers of the window, named after their element and event. They keep no
// data of their own between events: all state lives in the elements.

#include "scene/model.h"
#include "scene/runtime.h"

#include <cstdint>

namespace lesson {

class Lesson
{
public:
    // Connects the handlers to the form's events.
    Lesson(scene::Form& form, scene::Runtime& runtime);

    void Form_Load();
    void Command1_Click(); // "スタート" / "入り直し"
    void Command2_Click(); // "終了"
    void Command3_Click(); // "３人ずつ"
    void Command4_Click(); // "５人ずつ"
    void Check1_Click(std::int16_t Index);
    void Check2_Click(std::int16_t Index);

private:
    scene::Form& form;
    scene::Runtime& runtime;
};

} // namespace lesson
