// SPDX-License-Identifier: MIT
#pragma once

#include "description.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <map>
#include <tuple>

namespace scene
{

// The pictures of the Image elements, drawn from their vector sources. Each is rendered
// once for a given size and device pixel ratio and kept, so painting only copies pixels.
class Pictures
{
public:
    // The picture of element `id` at `scale` times its own pixel size, for a device with
    // pixel ratio `dpr`: drawn at scale × dpr real pixels, with that device pixel ratio.
    const QImage& image(int id, qreal scale, qreal dpr);

    // The resource path of an element's drawing; the three small tents share one drawing,
    // as do the three large ones.
    static QString source(int id);

    // The program's icon: the hand-tuned 16 and 32 pixel drawings, and the scalable one
    // for the larger sizes.
    static QIcon icon();

private:
    std::map<std::tuple<QString, qreal>, QImage> cache_;
};

} // namespace scene
