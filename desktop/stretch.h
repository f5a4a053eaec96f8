// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include <QImage>
#include <QPainter>

namespace scene {

// Paints opaque `picture` stretched over `target` (in `p`'s coordinates), each pixel taken
// from the nearest pixel of the picture, as QPainter does without smoothing; for the
// stand-ins of a zoom step. Where the painter draws on an image in 32-bit RGB with a plain
// scale, the pixels are written straight into that image, a row repeated by copying it
// where it comes from the same row of the picture: at 300 % this takes a third of the time
// QPainter's general stretch takes, in the frame a teacher waits for.
void stretchNearest(QPainter& p, const QRect& target, const QImage& picture);

} // namespace scene
