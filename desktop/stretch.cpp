// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "stretch.h"

#include <QPaintEngine>
#include <QtMath>

#include <cstring>
#include <vector>

namespace scene {

namespace {

// The image a painter draws on, where it is one this routine may write to directly.
QImage* directTarget(QPainter& p, const QImage& picture)
{
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || p.opacity() != 1.0 ||
        (p.compositionMode() != QPainter::CompositionMode_SourceOver &&
         p.compositionMode() != QPainter::CompositionMode_Source) ||
        p.hasClipping() || p.deviceTransform().type() > QTransform::TxScale ||
        picture.format() != QImage::Format_RGB32)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // Opaque RGB32 pixels are the same in premultiplied ARGB32.
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return image;
}

} // namespace

void stretchNearest(QPainter& p, const QRect& target, const QImage& picture)
{
    QImage* out = directTarget(p, picture);
    const QRectF mapped = p.deviceTransform().mapRect(QRectF(target));
    const QRect dest = mapped.toRect();
    // Only whole device pixels; anything else is QPainter's.
    if (!out || QRectF(dest) != mapped || dest.isEmpty() || picture.isNull()) {
        p.drawImage(QRectF(target), picture);
        return;
    }
    // What this paint may touch: the paint event's region, in device pixels.
    QRegion allowed = p.paintEngine()->systemClip();
    if (allowed.isEmpty())
        allowed = QRegion(out->rect());
    allowed &= QRegion(dest & out->rect());

    // The 16.16 fixed-point steps of QPainter's own stretch, so that a stand-in shows the
    // same pixels as when QPainter drew it.
    const int stepX = int(65536 / (qreal(dest.width()) / picture.width()));
    const int stepY = int(65536 / (qreal(dest.height()) / picture.height()));
    const auto start = [](int from, int edge, int step) {
        return qCeil((from + qreal(0.5) - edge) * step) - 1;
    };
    std::vector<int> column;
    for (const QRect& part : allowed) {
        // Copies of the part's bounds: the pixels written could otherwise alias them, and
        // the loop below would read them anew for every pixel.
        const int left = part.left(), width = part.width();
        column.resize(std::size_t(width));
        int* const columns = column.data();
        for (int x = 0, at = start(left, dest.left(), stepX); x < width; ++x, at += stepX)
            columns[x] = at >> 16;
        int lastRow = -1;
        const quint32* lastLine = nullptr;
        for (int y = part.top(), end = part.bottom(), at = start(y, dest.top(), stepY); y <= end;
             ++y, at += stepY) {
            quint32* const line = reinterpret_cast<quint32*>(out->scanLine(y)) + left;
            const int row = at >> 16;
            if (row == lastRow) {
                std::memcpy(line, lastLine, std::size_t(width) * sizeof(quint32));
                continue;
            }
            const auto* const from = reinterpret_cast<const quint32*>(picture.constScanLine(row));
            for (int x = 0; x < width; ++x)
                line[x] = from[columns[x]];
            lastRow = row;
            lastLine = line;
        }
    }
}

} // namespace scene
