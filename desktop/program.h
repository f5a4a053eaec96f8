// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include <QWidget>

#include <functional>

namespace scene {

// The desktop program from start to end: makes the application, the model, the runtime,
// the handlers and the view and connects them, raises Load, shows the window and runs the
// event loop until the program ends; gives the exit status. `beforeShow`, where given,
// sees the window just before it is first shown: the launch benchmark's copy of the
// program watches its first paint there.
int runLesson(const char* programPath, const std::function<void(QWidget&)>& beforeShow = {});

} // namespace scene
