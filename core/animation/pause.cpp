// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "pause.h"

namespace animation {

bool Pause(scene::Runtime& runtime, std::int32_t ms)
{
    if (ms <= 0)
        return !runtime.ending();
    const std::uint32_t length = std::uint32_t(ms);
    const std::uint32_t start = runtime.tickCount();
    std::uint32_t elapsed = 0;
    while (elapsed < length) {
        runtime.processEvents(length - elapsed);
        if (runtime.ending())
            return false;
        elapsed = runtime.tickCount() - start; // unsigned: modulo 2^32
    }
    return true;
}

} // namespace animation
