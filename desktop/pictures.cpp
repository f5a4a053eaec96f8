// SPDX-License-Identifier: MIT
#include "pictures.h"

#include "scene/naming.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>

namespace scene {

namespace {

// Stands in for a drawing that is missing from the resources: its ground colour and a
// rough figure, at the picture's exact size, so that everything still sits and stacks right.
void drawPlaceholder(QPainter& p, const ElementInfo& e, const QRectF& r)
{
    switch (e.picture) {
    case Picture::SmallTent:
    case Picture::LargeTent:
        p.fillRect(r, QColor(207, 249, 141));
        p.setBrush(QColor(204, 153, 51));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({r.bottomLeft(), QPointF(r.width() * 0.3, r.height() * 0.1),
                                 QPointF(r.width(), r.height() * 0.1), r.bottomRight()}));
        break;
    case Picture::Child:
        p.fillRect(r, Qt::white);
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

QImage render(int id, qreal scale, qreal dpr)
{
    const ElementInfo& e = kElements[std::size_t(id)];
    const qreal density = scale * dpr;
    const QSize own(e.geometry[2] / kTwipsPerPixel, e.geometry[3] / kTwipsPerPixel);
    const QSize real(int(std::lround(own.width() * density)),
                     int(std::lround(own.height() * density)));
    QImage img(real, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer svg(Pictures::source(id));
    if (svg.isValid())
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(real)));
    else
        drawPlaceholder(p, e, QRectF(QPointF(0, 0), QSizeF(real)));
    p.end();
    img.setDevicePixelRatio(dpr);
    return img;
}

} // namespace

QString Pictures::source(int id)
{
    const std::string file = pictureFile(id);
    return file.empty() ? QString() : QStringLiteral(":/pictures/") + QString::fromStdString(file);
}

QIcon Pictures::icon()
{
    QIcon icon;
    for (const auto& [file, size] : {std::pair{"icon-16.svg", 16}, std::pair{"icon-32.svg", 32},
                                     std::pair{"icon.svg", 48}, std::pair{"icon.svg", 128}}) {
        QSvgRenderer svg(QStringLiteral(":/pictures/") + QLatin1String(file));
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p);
        p.end();
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

int Pictures::drawing(int id)
{
    const ElementInfo& e = kElements[std::size_t(id)];
    return e.picture == Picture::Child ? int(Picture::Child) + e.index : int(e.picture);
}

Pictures::~Pictures()
{
    for (std::thread& t : workers_)
        t.join();
}

void Pictures::prefetch(const std::vector<int>& ids, qreal scale, qreal dpr)
{
    std::vector<std::pair<int, std::promise<QImage>>> jobs;
    for (int id : ids) {
        auto [it, added] = cache_.try_emplace({drawing(id), scale, dpr});
        if (!added)
            continue;
        std::promise<QImage> promise;
        it->second = promise.get_future().share();
        jobs.emplace_back(id, std::move(promise));
    }
    // Painting on a QImage and reading the drawings needs no GUI thread.
    workers_.emplace_back([jobs = std::move(jobs), scale, dpr]() mutable {
        for (auto& [id, promise] : jobs)
            promise.set_value(render(id, scale, dpr));
    });
}

const QImage& Pictures::image(int id, qreal scale, qreal dpr)
{
    auto [it, added] = cache_.try_emplace({drawing(id), scale, dpr});
    if (added) {
        std::promise<QImage> now;
        now.set_value(render(id, scale, dpr));
        it->second = now.get_future().share();
    }
    return it->second.get();
}

} // namespace scene
