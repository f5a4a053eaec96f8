// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Renders an SVG drawing to a square PNG of a given size, for the program's icon at the
// fixed sizes of the hicolor theme. Used at build time:
//   tent-render-icon SOURCE.svg SIZE OUTPUT.png
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tent-render-icon SOURCE.svg SIZE OUTPUT.png\n");
        return 2;
    }
    bool ok = false;
    const int size = args[2].toInt(&ok);
    if (!ok || size < 1 || size > 4096) {
        std::fprintf(stderr, "tent-render-icon: bad size '%s'\n", qPrintable(args[2]));
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "tent-render-icon: cannot read '%s'\n", qPrintable(args[1]));
        return 1;
    }
    svg.setAspectRatioMode(Qt::KeepAspectRatio);

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&p, QRectF(0, 0, size, size));
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(args[3], "PNG")) {
        std::fprintf(stderr, "tent-render-icon: cannot write '%s'\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
