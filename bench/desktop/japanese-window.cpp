// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// What every Japanese Qt Widgets program pays before its first paint: the lesson's fixed
// 858 × 441 window with one Japanese caption in the IPAPGothic face (the font database,
// font matching and CJK shaping) and an editable combo box (its line edit, completer and
// input method set-up). The launch benchmark compares tent-lesson with it.
#include "bench/desktop/firstpaint.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(858, 441);
    window.setWindowTitle(QStringLiteral("日本語の窓"));

    QLabel caption(QStringLiteral("テントに入る子どもの数"), &window);
    QFont face(QStringLiteral("IPAPGothic"));
    face.setPixelSize(12); // 9 points at 96 dots per inch, as the lesson's captions
    caption.setFont(face);
    caption.move(20, 20);

    QComboBox combo(&window);
    combo.setEditable(true);
    combo.setFont(face);
    combo.addItems({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100")});
    combo.setCurrentIndex(1);
    combo.setGeometry(20, 50, 97, 22);

    bench::FirstPaint::watch(window);
    window.show();
    return QApplication::exec();
}
