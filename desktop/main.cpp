// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "desktop/program.h"

int main(int argc, char* argv[]) { return scene::runLesson(argc, argv); }
