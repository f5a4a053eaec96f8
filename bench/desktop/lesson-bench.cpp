// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// tent-lesson as the launch benchmark runs it: the program itself, with the first-paint
// report that the benchmark times (TENT_BENCH_FIRST_PAINT). The installed program reads no
// environment of its own.

#include "bench/desktop/firstpaint.h"
#include "desktop/program.h"

int main(int argc, char* argv[])
{
    return scene::runLesson(argc, argv, [](QWidget& window) { bench::FirstPaint::watch(window); });
}
