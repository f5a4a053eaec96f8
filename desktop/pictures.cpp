// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "pictures.h"

#include "drawing.h"

#include "pictures/pictures.h"
#include "scene/naming.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace scene {

namespace {

// The title at 100 % on a screen of pixel ratio 1, as the build drew it (drawahead.cpp);
// null where the build drew none, or for any other size.
QImage drawnAhead(const ElementInfo& e, QSize real)
{
    if (e.picture != Picture::Title ||
        real != QSize(e.geometry[2] / kTwipsPerPixel, e.geometry[3] / kTwipsPerPixel))
        return {};
    const QResource ahead(QStringLiteral(":/drawn/title.rgb"));
    QImage img(real, QImage::Format_RGB32);
    if (!ahead.isValid() || ahead.uncompressedSize() != img.sizeInBytes())
        return {};
    const QByteArray pixels = ahead.uncompressedData();
    std::memcpy(img.bits(), pixels.constData(), std::size_t(img.sizeInBytes()));
    return img;
}

QImage render(int id, qreal scale, qreal dpr)
{
    const ElementInfo& e = info(id);
    const qreal density = scale * dpr;
    const QSize own(e.geometry[2] / kTwipsPerPixel, e.geometry[3] / kTwipsPerPixel);
    const QSize real(int(std::lround(own.width() * density)),
                     int(std::lround(own.height() * density)));
    QImage img = drawnAhead(e, real);
    if (img.isNull())
        img = drawPicture(e, Pictures::source(id), real);
    img.setDevicePixelRatio(dpr);
    return img;
}

} // namespace

QByteArray Pictures::source(int id)
{
    const std::string name = pictureName(id);
    return name.empty() ? QByteArray() : QByteArray::fromStdString(pictures::svg(name));
}

std::vector<QImage> Pictures::iconImages()
{
    std::vector<QImage> images;
    for (const auto& [file, size] : {std::pair{"icon-16.svg", 16}, std::pair{"icon-32.svg", 32},
                                     std::pair{"icon.svg", 48}, std::pair{"icon.svg", 128}}) {
        QSvgRenderer svg(QStringLiteral(":/icons/") + QLatin1String(file));
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p);
        p.end();
        images.push_back(std::move(img));
    }
    return images;
}

QIcon Pictures::iconOf(const std::vector<QImage>& images)
{
    QIcon icon;
    for (const QImage& img : images)
        icon.addPixmap(QPixmap::fromImage(img));
    return icon;
}

void Pictures::iconLater(std::function<void(const QIcon&)> set)
{
    workers_.start([this, set = std::move(set)] {
        QMetaObject::invokeMethod(
            &home_, [set, images = iconImages()] { set(iconOf(images)); }, Qt::QueuedConnection);
    });
}

int Pictures::drawing(int id)
{
    const ElementInfo& e = info(id);
    return e.picture == Picture::Child ? int(Picture::Child) + e.index : int(e.picture);
}

Pictures::Pictures()
{
    // Two at most: the title, the largest drawing, need not hold up the children, and the
    // window stays the GUI thread's.
    workers_.setMaxThreadCount(2);
}

Pictures::~Pictures()
{
    workers_.clear();
    workers_.waitForDone();
}

void Pictures::schedule(const std::vector<std::pair<int, Key>>& jobs, bool onlyIfWanted)
{
    for (const auto& [id, key] : jobs)
        start(promised(id, key, onlyIfWanted));
}

void Pictures::scheduleAfterFrame(const std::vector<std::pair<int, Key>>& jobs, bool onlyIfWanted)
{
    if (jobs.empty())
        return;
    if (heldBack_.empty())
        // A queued call runs after the pass of the event loop that is painting now, whose
        // backing store is flushed to the window before the pass ends.
        QMetaObject::invokeMethod(
            &home_, [this] { startHeldBack(); }, Qt::QueuedConnection);
    for (const auto& [id, key] : jobs)
        heldBack_.push_back(promised(id, key, onlyIfWanted));
}

void Pictures::startHeldBack()
{
    for (const Job& job : std::exchange(heldBack_, {}))
        start(job);
}

Pictures::Job Pictures::promised(int id, const Key& key, bool onlyIfWanted)
{
    Job job{id, key, onlyIfWanted, std::make_shared<std::promise<QImage>>()};
    cache_[key] = job.promise->get_future().share();
    return job;
}

void Pictures::start(const Job& job)
{
    // Painting on a QImage and reading the drawings needs no GUI thread.
    workers_.start([this, job, scale = std::get<1>(job.key), dpr = std::get<2>(job.key)] {
        if (job.onlyIfWanted && wanted_.load() != scale)
            job.promise->set_value(QImage());
        else
            job.promise->set_value(render(job.id, scale, dpr));
        QMetaObject::invokeMethod(
            &home_, [this, key = job.key] { drawn(key); }, Qt::QueuedConnection);
    });
}

std::vector<std::pair<int, Pictures::Key>> Pictures::jobsFor(const std::vector<int>& ids,
                                                             qreal scale, qreal dpr) const
{
    std::vector<std::pair<int, Key>> jobs;
    for (int id : ids) {
        const Key key{drawing(id), scale, dpr};
        if (cache_.count(key) == 0 &&
            std::none_of(jobs.begin(), jobs.end(), [&](const auto& j) { return j.second == key; }))
            jobs.emplace_back(id, key);
    }
    return jobs;
}

void Pictures::prefetch(const std::vector<int>& ids, qreal scale, qreal dpr)
{
    wanted_.store(scale);
    schedule(jobsFor(ids, scale, dpr), false);
}

void Pictures::drawn(const Key& key)
{
    const auto isReady = [](const std::shared_future<QImage>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    const auto it = cache_.find(key);
    // A later job for the same picture, still drawing, tells of itself when it is done;
    // waiting for it here would hold up the window.
    if (it != cache_.end() && !isReady(it->second))
        return;
    const auto awaited = std::find(awaited_.begin(), awaited_.end(), key);
    const bool standInShown = awaited != awaited_.end();
    if (standInShown)
        awaited_.erase(awaited);
    if (it != cache_.end() && it->second.get().isNull()) {
        // Skipped: that zoom was left before it was drawn. A stand-in painted for it is
        // still told, so that the window, painted again, asks for the picture anew if it
        // shows that zoom once more.
        cache_.erase(it);
    } else if (it != cache_.end() && wanted_.load() == std::get<1>(key)) {
        // The pictures of this drawing at other sizes are no longer painted.
        const int drawingOf = std::get<0>(key);
        bool dropped = false;
        for (auto other = cache_.begin(); other != cache_.end();) {
            const bool same = std::get<0>(other->first) == drawingOf && other->first != key;
            const bool done = isReady(other->second);
            dropped = dropped || (same && done);
            other = same && done ? cache_.erase(other) : std::next(other);
        }
#ifdef __GLIBC__
        // The workers' images were allocated in the workers' own arenas; hand the freed
        // pages back, or the memory of every zoom visited would stay with the process. Only
        // after a drop: a trim walks every arena, which the start-up need not pay.
        if (dropped)
            malloc_trim(0);
#endif
    }
    if (standInShown && ready)
        ready();
}

const QImage& Pictures::image(int id, qreal scale, qreal dpr)
{
    // A job held back would never start while this thread waits for it.
    startHeldBack();
    auto [it, added] = cache_.try_emplace({drawing(id), scale, dpr});
    if (added || it->second.get().isNull()) {
        std::promise<QImage> now;
        now.set_value(render(id, scale, dpr));
        it->second = now.get_future().share();
    }
    return it->second.get();
}

const QImage& Pictures::imageForPaint(int id, qreal scale, qreal dpr)
{
    wanted_.store(scale);
    const Key key{drawing(id), scale, dpr};
    auto it = cache_.find(key);
    const auto isReady = [](const std::shared_future<QImage>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    if (it != cache_.end() && isReady(it->second)) {
        if (!it->second.get().isNull())
            return it->second.get();
        cache_.erase(it);
        it = cache_.end();
    }
    // The nearest size of the same drawing already drawn, to be shown scaled meanwhile.
    const QImage* nearest = nullptr;
    qreal distance = 0;
    for (const auto& [k, f] : cache_) {
        if (std::get<0>(k) != std::get<0>(key) || std::get<2>(k) != dpr || !isReady(f) ||
            f.get().isNull())
            continue;
        const qreal d = std::abs(std::log(std::get<1>(k) / scale));
        if (!nearest || d < distance) {
            nearest = &f.get();
            distance = d;
        }
    }
    if (!nearest) // nothing to show meanwhile: the first paint waits for its pictures
        return image(id, scale, dpr);
    if (it == cache_.end())
        scheduleAfterFrame({{id, key}}, true);
    if (std::find(awaited_.begin(), awaited_.end(), key) == awaited_.end())
        awaited_.push_back(key);
    return *nearest;
}

} // namespace scene
