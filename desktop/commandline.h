// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The program's own command line, read before Qt starts: --help and --version need no
// display, and Qt never sees an option (the application is made with the program's name
// alone). The options, their help and every notice are the core's (problem/setting.h).

#include "problem/problem.h"

#include <QStringList>

#include <string>

namespace scene {

struct CommandLine {
    enum class Then { Play, PrintHelp, PrintVersion };
    Then then = Then::Play;
    // The problem the lesson opens with: --problem's, or the default.
    problem::Problem problem = problem::kDefault;
    // Why --problem's numbers were not played (the core's notice, for standard error and
    // for the teacher in the window); empty when there was nothing to say.
    std::string notice;
    // Arguments the program does not take, each said on standard error and then ignored.
    QStringList ignored;
    // What standard error says of a --lang with no catalogue; empty when there was none.
    std::string unknownLanguage;
};

// Reads the arguments, the program's name first, as main() has them. A --lang the lesson
// has a catalogue for becomes its language at once, so that the help and every notice are
// in it; one it has none for is said in `ignored`'s way.
CommandLine readCommandLine(const QStringList& arguments);

} // namespace scene
