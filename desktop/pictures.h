// SPDX-License-Identifier: MIT
#pragma once

#include "scene/description.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <future>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

namespace scene {

// The pictures of the Image elements, drawn from their vector sources. Each is rendered
// once for a given size and device pixel ratio and kept, so painting only copies pixels.
class Pictures
{
public:
    Pictures() = default;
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

    // The resource path of an element's drawing; the three small tents share one drawing,
    // as do the three large ones.
    static QString source(int id);

    // The program's icon: the hand-tuned 16 and 32 pixel drawings, and the scalable one
    // for the larger sizes.
    static QIcon icon();

private:
    // Which drawing an element shows, told apart without building its resource path, so
    // that painting looks a picture up cheaply: the title, a tent size, or a child.
    static int drawing(int id);
    using Key = std::tuple<int, qreal, qreal>; // drawing, scale, pixel ratio
    std::map<Key, std::shared_future<QImage>> cache_;
    std::vector<std::thread> workers_;
};

} // namespace scene
