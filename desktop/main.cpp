// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "desktop/program.h"

int main(int, char* argv[]) { return scene::runLesson(argv[0]); }
