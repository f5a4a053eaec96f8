// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "lesson.h"

#include "text/catalogue.h"

namespace lesson {

Lesson::Lesson(scene::Form& form, scene::Runtime& runtime)
    : form(form), runtime(runtime), pace_(runtime, form.Combo1)
{
    form.Load = [this] { Form_Load(); };
    form.Command1.Click = [this] { Command1_Click(); };
    form.Command2.Click = [this] { Command2_Click(); };
    form.Command3.Click = [this] { start(Command3_Click()); };
    form.Command4.Click = [this] { start(Command4_Click()); };
    form.Check1_Click = [this](std::int16_t i) { Check1_Click(i); };
    form.Check2_Click = [this](std::int16_t i) { Check2_Click(i); };
}

Lesson::~Lesson()
{
    if (!run_.done())
        runtime.cancelResume();
}

// Both run buttons are disabled while a run plays, so a finished run is all that a new one
// replaces.
void Lesson::start(Run run)
{
    run_ = std::move(run);
    run_.start();
}

// Leaves the title screen: the lesson's own elements stay hidden until the start button.
void Lesson::Form_Load()
{
    form.setCaption(std::string(text::tr("１次方程式の利用 (Tessol)")));
    form.gamen.setVisible(false);
    form.Command3.setVisible(false);
    form.Command4.setVisible(false);
    form.Check1[0].setVisible(false);
    form.Check1[1].setVisible(false);
    form.Check2[0].setVisible(false);
    form.Check2[1].setVisible(false);
}

// Ends at once, also in the middle of a run or while it is held: the suspended run is never
// resumed into a write.
void Lesson::Command2_Click() { runtime.end(); }

} // namespace lesson
