// SPDX-License-Identifier: MIT
// Saves the desktop edition's start scene (after スタート) at 100 %, as Qt's offscreen
// platform draws it, for the web edition's pixel comparison: desktop-scene OUT.ppm

#include "desktop/formview.h"
#include "desktop/qtruntime.h"
#include "lesson/lesson.h"
#include "scene/model.h"

#include <QApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.ppm\n", argv[0]);
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    scene::Form form;
    scene::QtRuntime runtime;
    lesson::Lesson lesson(form, runtime);
    scene::FormView view(form);
    form.Load();
    view.show();
    form.Command1.click();
    QApplication::processEvents();
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB888);
    return shot.save(QString::fromLocal8Bit(argv[1]), "PPM") ? 0 : 1;
}
