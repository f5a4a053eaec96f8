// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The view's drawing of the graphical elements: each container's in one pass, back to front,
// and after a write only the old and the new box of what changed.
#include "formview.h"

#include "convert.h"
#include "stretch.h"

#include "scene/order.h"

#include <QFontMetrics>

#include <algorithm>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace scene {

QWidget* FormView::containerWidget(Container c) const
{
    return c == Container::SceneBox ? sceneBox_ : const_cast<FormView*>(this);
}

QRect FormView::boxOf(int id, const State& s) const
{
    const ElementInfo& e = info(id);
    switch (e.kind) {
    case Kind::Line: {
        const int pad = int(std::ceil(e.borderWidth * zoom_)) + 1;
        return QRect(QPoint(px(s.left), px(s.top)), QPoint(px(s.x2), px(s.y2)))
            .normalized()
            .adjusted(-pad, -pad, pad, pad);
    }
    case Kind::Label:
        return QRect(QPoint(px(s.left), px(s.top)), labelBox(id).size);
    default:
        return QRect(px(s.left), px(s.top), px(float(e.geometry[2])), px(float(e.geometry[3])));
    }
}

const FormView::LabelBox& FormView::labelBox(int id) const
{
    // Measured when first needed: a caption hidden on the title screen loads no font for
    // the first frame.
    std::optional<LabelBox>& box = labelBox_[std::size_t(id)];
    if (!box) {
        // As wide as the caption's advance and as high as its font; where a letter's ink
        // reaches past that (a thickened last letter, an accent over a capital, in other
        // languages than Japanese), the box takes it in with a pixel to spare, so that none
        // of it is cut off and it does not touch the edge.
        const QFontMetrics fm(fonts_[std::size_t(id)]);
        const QString& text = labelText_[std::size_t(id)];
        const QRect ink = fm.boundingRect(text);
        const int advance = fm.horizontalAdvance(text), over = -ink.top() - fm.ascent();
        const int under = ink.bottom() - fm.descent();
        const int drop = over > 0 ? over + 1 : 0;
        box = LabelBox{QSize(ink.right() < advance ? advance : ink.right() + 2,
                             fm.height() + drop + (under >= 0 ? under + 2 : 0)),
                       drop};
    }
    return *box;
}

void FormView::repaint(int id, const State& before)
{
    // A walk writes Left, then Top, then pauses: the element is drawn anew once, from where
    // it was last shown to where it stands when the pause lets events run, not at the
    // halfway place between the two writes.
    std::optional<State>& shown = shownAs_[std::size_t(id)];
    if (shown)
        return;
    shown = before;
    pending_.push_back(id);
    if (pending_.size() == 1)
        QMetaObject::invokeMethod(
            this, [this] { repaintPending(); }, Qt::QueuedConnection);
}

void FormView::repaintPending()
{
    for (int id : pending_) {
        std::optional<State>& shown = shownAs_[std::size_t(id)];
        repaintMoved(id, *shown);
        shown.reset();
    }
    pending_.clear();
}

void FormView::repaintMoved(int id, const State& before)
{
    // Only the old and the new place of the element are drawn again, not the whole scene.
    const Container container = info(id).container;
    QWidget* c = containerWidget(container);
    const QPoint shift = container == Container::Window ? origin_ : QPoint();
    const State& now = form_.state(id);
    if (now.visible == before.visible && now.left == before.left && now.top == before.top &&
        now.x2 == before.x2 && now.y2 == before.y2 && now.fillStyle == before.fillStyle)
        return; // back where it was shown, or a write of the value it already had
    // At a fractional display scale (125 %, 150 % …) a box's edge falls inside a device
    // pixel that the drawing touches but the box rounded to device pixels may leave out;
    // one more pixel around it takes in every device pixel touched.
    const qreal dpr = c->devicePixelRatioF();
    const int m = dpr == std::floor(dpr) ? 0 : 1;
    if (before.visible)
        c->update(boxOf(id, before).translated(shift).adjusted(-m, -m, m, m));
    if (now.visible)
        c->update(boxOf(id, now).translated(shift).adjusted(-m, -m, m, m));
}

void FormView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), qcolor(kWindow.back));
    p.translate(origin_);
    paintContainer(p, Container::Window, event->rect().translated(-origin_));
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        // Queued: it runs once this pass of the event loop has flushed the frame.
        QMetaObject::invokeMethod(
            this, [this] { prefetchTheRest(); }, Qt::QueuedConnection);
    }
    if (nextFontsFor_ != zoom_)
        QMetaObject::invokeMethod(
            this, [this] { loadNextStepFonts(); }, Qt::QueuedConnection);
}

void FormView::paintContainer(QPainter& p, Container c, const QRect& area)
{
    for (int id : paintOrder(c)) {
        if (form_.state(id).visible && box(id).intersects(area))
            drawElement(p, id);
    }
}

void FormView::drawElement(QPainter& p, int id)
{
    const ElementInfo& e = info(id);
    const State& s = form_.state(id);
    const QRect r = box(id);
    switch (e.kind) {
    case Kind::Label: {
        p.fillRect(r, qcolor(e.back));
        p.setPen(e.fore == kStandard ? palette().color(QPalette::WindowText) : qcolor(e.fore));
        p.setFont(fonts_[std::size_t(id)]);
        // Below the room the box has above the font for accents that reach higher.
        p.drawText(r.adjusted(0, labelBox(id).drop, 0, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, labelText_[std::size_t(id)]);
        break;
    }
    case Kind::Image: {
        const QImage& img = pictures_.imageForPaint(id, zoom_, devicePixelRatioF());
        if (img.deviceIndependentSize() == QSizeF(r.size())) {
            p.drawImage(r.topLeft(), img);
        } else {
            // The picture of the zoom before, until the worker has drawn this zoom's a
            // moment later: stretched plainly, since a smooth stretch of the title to 300 %
            // would cost the zoom step more than it is shown for.
            stretchNearest(p, r, img);
        }
        break;
    }
    case Kind::Shape: {
        // The ring lies inside the box: the pen runs half its width in from the edge.
        const qreal bw = e.borderWidth * zoom_;
        const QRectF ring = QRectF(r).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(qcolor(e.border), bw));
        p.setBrush(s.fillStyle == 0 ? QBrush(qcolor(e.fill)) : Qt::NoBrush);
        p.drawEllipse(ring);
        p.restore();
        break;
    }
    case Kind::Line: {
        QPen pen(qcolor(e.border), e.borderWidth * zoom_);
        // Square caps, so that the progress bar's 15-twip stub still shows as a red dot.
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.drawLine(QPoint(px(s.left), px(s.top)), QPoint(px(s.x2), px(s.y2)));
        break;
    }
    default:
        break;
    }
}

} // namespace scene
