// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The smallest Qt Widgets program with the lesson's window: an empty widget of the same
// fixed 858 × 441 pixels. The launch benchmark compares tent-lesson with it.
#include "bench/desktop/firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(858, 441);
    window.setWindowTitle(QStringLiteral("minimal window"));
    bench::FirstPaint::watch(window);
    window.show();
    return QApplication::exec();
}
