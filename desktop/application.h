// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The desktop program's Qt application: the one place where the program meets the system it
// starts on.

#include <QApplication>

#include <memory>

namespace scene {

// Makes the application. Qt sees the program's name only, so that none of Qt's own options
// (-reverse, -style …) changes the lesson; the program's own were read before
// (commandline.h). Without a display to show the window on, it prints one line that says so
// and ends the process with status 1, where Qt would abort. Loads Qt's own Japanese strings
// (the speed box's context menu) and names the application for the desktop.
std::unique_ptr<QApplication> makeApplication(const char* programPath);

// Qt's Japanese strings from its translations folder; false when they are not installed.
bool loadQtJapanese(QCoreApplication& app);

} // namespace scene
