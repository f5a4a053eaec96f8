// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The desktop program's Qt application: the one place where the program meets the system it
// starts on.

#include <QApplication>

#include <memory>
#include <string_view>

namespace scene {

// Makes the application. Qt sees the program's name only, so that none of Qt's own options
// (-reverse, -style …) changes the lesson; the program's own were read before
// (commandline.h). Without a display to show the window on, it prints one line that says so
// and ends the process with status 1, where Qt would abort. Loads Qt's own strings in the
// lesson's language and names the application for the desktop.
std::unique_ptr<QApplication> makeApplication(const char* programPath);

// The language of the lesson's catalogues that the system prefers (QLocale's ui languages,
// which follow LANGUAGE, LC_ALL, LC_MESSAGES and LANG), Japanese when it prefers none of them.
std::string_view systemLanguage();

// Qt's own strings in a language (the speed box's context menu) from its translations
// folder; false when they are not installed. English needs none: Qt is written in it.
bool loadQtStrings(QCoreApplication& app, std::string_view language);

} // namespace scene
