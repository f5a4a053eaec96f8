// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// A build step: draws the title picture at 100 % for a screen of pixel ratio 1, the one the
// program shows first on most screens, from the SVG text the core draws of it, and writes
// its pixels as they lie in memory, 32 bits a pixel, row after row. The program takes them
// from its resources in place of drawing the title from its vector source at start-up,
// which takes longer than everything else the first frame needs.
//   tent-draw-ahead OUTPUT
#include "drawing.h"

#include "pictures/pictures.h"
#include "scene/naming.h"

#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    const int id = scene::find("Image1");
    const scene::ElementInfo& title = scene::info(id);
    const QSize own(title.geometry[2] / scene::kTwipsPerPixel,
                    title.geometry[3] / scene::kTwipsPerPixel);
    const QImage img = scene::drawPicture(
        title, QByteArray::fromStdString(pictures::svg(scene::pictureName(id))), own);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(reinterpret_cast<const char*>(img.constBits()),
                                                     img.sizeInBytes()) != img.sizeInBytes()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
