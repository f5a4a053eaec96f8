// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "drawing.h"

#include <QPainter>
#include <QSvgRenderer>

namespace scene {

namespace {

// Takes `r` to start at (0, 0): the figures' points are computed from its width and height alone,
// so an offset rectangle would misplace them.
void drawPlaceholder(QPainter& p, const ElementInfo& e, const QRectF& r)
{
    switch (e.picture) {
    case Picture::SmallTent:
    case Picture::LargeTent:
        p.fillRect(r, QColor(207, 249, 141));
        p.setBrush(QColor(204, 153, 51));
        p.setPen(Qt::NoPen);
        // On a 100 × 50 box the sloping side runs from (0, 50) up to (30, 5), and the top edge on
        // to (100, 5).
        p.drawPolygon(QPolygonF({r.bottomLeft(), QPointF(r.width() * 0.3, r.height() * 0.1),
                                 QPointF(r.width(), r.height() * 0.1), r.bottomRight()}));
        break;
    case Picture::Child:
        p.fillRect(r, Qt::white);
        // Neighbouring indexes get hues 20 degrees apart, 1 giving 20 and 2 giving 40; Qt takes
        // hues below 360, so up to index 17.
        p.setBrush(QColor::fromHsv(e.index * 20, 200, 220));
        p.setPen(Qt::black);
        p.drawEllipse(QRectF(r.width() * 0.2, 0, r.width() * 0.6, r.height() * 0.4));
        p.drawRect(QRectF(r.width() * 0.3, r.height() * 0.4, r.width() * 0.4, r.height() * 0.55));
        break;
    case Picture::Title:
        p.fillRect(r, QColor(170, 220, 255));
        p.fillRect(QRectF(0, r.height() * 0.6, r.width(), r.height() * 0.4), QColor(90, 180, 70));
        break;
    case Picture::None:
        break;
    }
}

} // namespace

QImage drawPicture(const ElementInfo& e, const QByteArray& source, QSize real)
{
    // Four bytes a pixel leave no padding between rows, so the build step can write the pixels as
    // one block.
    QImage img(real, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer svg(source);
    if (svg.isValid())
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(real)));
    else
        drawPlaceholder(p, e, QRectF(QPointF(0, 0), QSizeF(real)));
    p.end();
    return img;
}

} // namespace scene
