// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "commandline.h"
#include "formview.h"

#include "lesson/lesson.h"
#include "scene/model.h"
#include "scene/runtime.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

namespace scene {

// The lesson the program plays: the model, the handlers and the window of one problem.
// Another problem, chosen in 「問題の設定」, is another lesson: all three are made anew for
// it, and the window opens as a fresh one does (the title screen, the focus on the start
// button) where the last one was, at its zoom and in full screen if it was. Nothing of
// the last problem's lesson goes on, and nothing is kept for the next start.
class LessonWindow
{
public:
    // Opens with the command line's problem; shows nothing until show().
    LessonWindow(Runtime& runtime, const CommandLine& line);
    ~LessonWindow();
    LessonWindow(const LessonWindow&) = delete;
    LessonWindow& operator=(const LessonWindow&) = delete;

    // Shows the window, and over it the command line's notice where it has one.
    void show();
    // Plays p from the title screen on, in a window that takes the last one's place. p must
    // be a problem that can be played (problem::solve).
    void play(const problem::Problem& p);

    Form& form() const;
    lesson::Lesson& lesson() const;
    FormView& view() const;

private:
    // Makes the lesson of the scene played.
    void build();
    struct Played;
    std::unique_ptr<Played> played_;
    Runtime& runtime_;
    std::string notice_;
    // Where a problem chosen in the dialog is played from: once the dialog, a child of the
    // window it replaces, has closed.
    QObject home_;
};

// The desktop program from start to end: reads the command line (and prints the help or
// the version for it), makes the application, the runtime and the lesson window, shows it
// and runs the event loop until the program ends; gives the exit status. `beforeShow`,
// where given, sees the window just before it is first shown: the launch benchmark's copy
// of the program watches its first paint there.
int runLesson(int argc, char* argv[], const std::function<void(QWidget&)>& beforeShow = {});

} // namespace scene
