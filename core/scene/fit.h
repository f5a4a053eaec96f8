// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Translated captions in the window's boxes. A caption that does not fit its box in the
// lesson's language gets a wider box, as far as the free space to its right allows, and a
// smaller font where even that is too narrow. A caption that fits keeps its box and font:
// the Japanese window stays exactly as it is described.

#include "description.h"

#include <vector>

namespace scene {

// The room a caption has inside its element's box, in pixels at zoom 1: a button's less its
// frame, a check box's less its square.
int captionRoom(const ElementInfo& e);

void fitCaptions(std::vector<ElementInfo>& window);

} // namespace scene
