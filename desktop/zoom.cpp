// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The view's zoom and full screen: the window laid out at a zoom, which every box, font and
// picture follows, the projector keys' steps, and full screen at the largest step that fits.
#include "formview.h"

#include "convert.h"
#include "zoomstyle.h"

#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace scene {

int FormView::px(float twips) const
{
    return int(std::lround(double(twips) * zoom_ / kTwipsPerPixel));
}

QFont FormView::fontOf(const ElementInfo& e) const { return fontOf(e, zoom_); }

QFont FormView::fontOf(const ElementInfo& e, qreal zoom)
{
    QFont f(faceUsed());
    f.setPixelSize(captionPixels(e.font, zoom));
    f.setWeight(e.font.weight >= 700 ? QFont::Bold : QFont::Normal);
    return f;
}

void FormView::setZoom(qreal zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    applyLayout();
    update();
    // A window grown at its top left corner may now reach past the screen's edge.
    if (const QScreen* s = screen(); s && !fullScreen_ && isVisible()) {
        const QRect room = s->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveRight(std::min(frame.right(), room.right()));
        frame.moveBottom(std::min(frame.bottom(), room.bottom()));
        frame.moveLeft(std::max(frame.left(), room.left()));
        frame.moveTop(std::max(frame.top(), room.top()));
        if (frame.topLeft() != frameGeometry().topLeft())
            move(frame.topLeft());
    }
}

bool FormView::fits(qreal zoom) const
{
    const QScreen* s = screen();
    if (!s)
        return true;
    // In a window, the room the desktop leaves (panels and docks off) less the window's
    // frame; in full screen, the whole screen.
    QSize room = fullScreen_ ? s->geometry().size() : s->availableGeometry().size();
    if (!fullScreen_ && isVisible())
        room -= frameGeometry().size() - geometry().size();
    return std::lround(kWindow.clientWidth * zoom / kTwipsPerPixel) <= room.width() &&
           std::lround(kWindow.clientHeight * zoom / kTwipsPerPixel) <= room.height();
}

void FormView::zoomIn()
{
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
    if (next != kZoomSteps.end() && fits(*next))
        setZoom(*next);
}

void FormView::zoomOut()
{
    const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
    if (below != kZoomSteps.begin())
        setZoom(*(below - 1));
}

void FormView::toggleFullScreen()
{
    if (fullScreen_) {
        fullScreen_ = false;
        leaveFullScreen_->setEnabled(false);
        showNormal();
        setZoom(zoomBeforeFullScreen_);
        applyLayout();
        return;
    }
    zoomBeforeFullScreen_ = zoom_;
    fullScreen_ = true;
    leaveFullScreen_->setEnabled(true);
    qreal best = kZoomSteps.front();
    for (qreal z : kZoomSteps)
        if (fits(z))
            best = z;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setZoom(best);
    // Where no window manager does it, the window covers the screen by itself.
    if (screen())
        setGeometry(screen()->geometry());
    applyLayout();
    showFullScreen();
}

void FormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fullScreen_)
        applyLayout();
}

void FormView::applyLayout()
{
    const QSize content(px(float(kWindow.clientWidth)), px(float(kWindow.clientHeight)));
    if (fullScreen_) {
        origin_ = QPoint((width() - content.width()) / 2, (height() - content.height()) / 2);
    } else {
        origin_ = QPoint();
        setFixedSize(content);
    }
    style_->zoom = zoom_;
    if (heldBadgeShown())
        placeHeldBadge();
    for (int id = 0; id < elementCount(); ++id) {
        const ElementInfo& e = info(id);
        if (QWidget* w = widget(id)) {
            const auto& g = e.geometry;
            w->setGeometry(QRect(origin_ + QPoint(px(float(g[0])), px(float(g[1]))),
                                 QSize(px(float(g[2])), px(float(g[3])))));
            w->setFont(fontOf(e));
        } else if (e.kind == Kind::Label) {
            fonts_[std::size_t(id)] = fontOf(e);
            labelText_[std::size_t(id)] = qtext(form_.state(id).text);
            labelBox_[std::size_t(id)].reset();
        }
    }
}

} // namespace scene
