// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "scene/description.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace scene {

// The pictures of the Image elements, drawn from their vector sources. Each is rendered
// once for a given size and device pixel ratio and kept, so painting only copies pixels.
// Only the pictures of the zoom being shown are kept: when a zoom's picture of a drawing
// is ready, that drawing's pictures at other sizes are dropped.
class Pictures
{
public:
    Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    ~Pictures();

    // Starts drawing these pictures on a worker thread, in this order, so that they are
    // ready (or nearly) by the time they are first painted.
    void prefetch(const std::vector<int>& ids, qreal scale, qreal dpr);

    // The picture of element `id` at `scale` times its own pixel size, for a device with
    // pixel ratio `dpr`: drawn at scale × dpr real pixels, with that device pixel ratio.
    // Waits for the worker if it is still drawing that picture.
    const QImage& image(int id, qreal scale, qreal dpr);

    // What to paint for element `id` now, without waiting: its picture at `scale` if it is
    // drawn; otherwise a picture of the same drawing at another size, to be shown scaled,
    // while the worker draws the right one (and `ready` is then called on the thread that
    // made this object). The worker starts on it once the frame being painted is drawn
    // and handed on. Only with nothing drawn yet does it wait, as image() does.
    const QImage& imageForPaint(int id, qreal scale, qreal dpr);
    // Told, on the owner's thread, each time the worker has drawn a picture for painting.
    std::function<void()> ready;

    // How many pictures are held, drawn or being drawn.
    std::size_t held() const { return cache_.size(); }
    // How many pictures were painted by a stand-in and are still to be told `ready`.
    std::size_t awaited() const { return awaited_.size(); }

    // The SVG text of an element's drawing, as the core draws it; the three small tents
    // share one drawing, as do the three large ones.
    static QByteArray source(int id);

    // The program's icon (the hand-tuned 16 and 32 pixel drawings, and the scalable one for
    // the larger sizes), drawn on the worker after the pictures asked for before it; `set`
    // is called with it on the owner's thread. The first paint does not wait for the icon.
    void iconLater(std::function<void(const QIcon&)> set);

private:
    // Which drawing an element shows, told apart without building its resource path, so
    // that painting looks a picture up cheaply: the title, a tent size, or a child.
    static int drawing(int id);
    static std::vector<QImage> iconImages(); // on any thread
    static QIcon iconOf(const std::vector<QImage>& images);
    using Key = std::tuple<int, qreal, qreal>; // drawing, scale, pixel ratio
    struct Job {
        int id;
        Key key;
        bool onlyIfWanted;
        std::shared_ptr<std::promise<QImage>> promise;
    };
    void schedule(const std::vector<std::pair<int, Key>>& jobs, bool onlyIfWanted);
    // Holds jobs back until the event loop has finished the pass that paints and flushes.
    void scheduleAfterFrame(const std::vector<std::pair<int, Key>>& jobs, bool onlyIfWanted);
    Job promised(int id, const Key& key, bool onlyIfWanted);
    void start(const Job& job);
    void startHeldBack();
    std::vector<std::pair<int, Key>> jobsFor(const std::vector<int>& ids, qreal scale,
                                             qreal dpr) const;
    void drawn(const Key& key);
    std::map<Key, std::shared_future<QImage>> cache_;
    // The size being shown: a worker skips a picture of any other, which a teacher's quick
    // Ctrl+= Ctrl+= left behind.
    std::atomic<double> wanted_{1.0};
    QThreadPool workers_;
    // Lives on the owner's thread, where `ready` and the dropping of old pictures happen.
    QObject home_;
    // Pictures painted scaled while the right one was being drawn.
    std::vector<Key> awaited_;
    // Jobs in the cache whose worker has not been started yet.
    std::vector<Job> heldBack_;
};

} // namespace scene
