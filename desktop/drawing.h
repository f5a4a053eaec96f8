// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Drawing one picture of an Image element from its vector source, shared by the program and
// the build step that draws the title picture ahead of time.

#include "scene/description.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace scene {

// Element `e`'s picture from its SVG text, `source`, on an image of `real` pixels; where the
// drawing is missing or broken, a rough figure on the element's ground instead, so that everything
// still sits and stacks right. The device pixel ratio is left at 1.
QImage drawPicture(const ElementInfo& e, const QByteArray& source, QSize real);

} // namespace scene
