// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// What the view loads ahead while the window is idle: the pictures not on the title screen,
// after the first frame, and the fonts of the next zoom step up.
#include "formview.h"

#include <QFontMetrics>

#include <algorithm>

namespace scene {

void FormView::loadNextStepFonts()
{
    // After the sharp pictures: a frame with stand-ins is followed by another.
    if (nextFontsFor_ == zoom_ || pictures_.awaited() > 0)
        return;
    nextFontsFor_ = zoom_;
    nextStepFonts_.clear();
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
    if (next == kZoomSteps.end() || !fits(*next))
        return;
    // Loading a font for a new size matches it through fontconfig anew, which takes a
    // zoom step's frame longer than anything but its pictures; the fonts of what shows
    // are loaded for the next step up now, while the window is idle, and kept, so that
    // the step finds them in Qt's font cache.
    for (int id = 0; id < elementCount(); ++id) {
        const ElementInfo& e = info(id);
        const QWidget* w = widget(id);
        const bool shown = w ? w->isVisible() : e.kind == Kind::Label && form_.state(id).visible;
        if (!shown || id == form_.gamen.id())
            continue;
        QFont f = fontOf(e, *next);
        if (std::find(nextStepFonts_.begin(), nextStepFonts_.end(), f) != nextStepFonts_.end())
            continue;
        QFontMetrics(f).height();
        nextStepFonts_.push_back(std::move(f));
    }
}

void FormView::prefetchTheRest()
{
    std::vector<int> images;
    for (int id = 0; id < elementCount(); ++id)
        if (info(id).kind == Kind::Image)
            images.push_back(id);
    pictures_.prefetch(images, zoom_, devicePixelRatioF());
    pictures_.iconLater([this](const QIcon& icon) { setWindowIcon(icon); });
}

} // namespace scene
