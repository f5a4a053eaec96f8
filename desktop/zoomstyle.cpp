// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "zoomstyle.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

// Pixels at 100 %.
constexpr int kComboButtonWidth = 12;
constexpr int kFocusRing = 3;

} // namespace

int ZoomStyle::pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const
{
    const int base = QProxyStyle::pixelMetric(m, o, w);
    switch (m) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_CheckBoxLabelSpacing:
        return int(std::lround(base * zoom));
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        return focusRingWidth();
    default:
        return base;
    }
}

int ZoomStyle::focusRingWidth() const { return int(std::lround(kFocusRing * zoom)); }

// The focus ring: black inside, white outside, so that it stands out at least 3:1 against
// the green window, the white scene box and the grey faces of the buttons alike.
void ZoomStyle::drawControl(ControlElement ce, const QStyleOption* o, QPainter* p,
                            const QWidget* w) const
{
    if (ce != CE_FocusFrame) {
        QProxyStyle::drawControl(ce, o, p, w);
        return;
    }
    const int ring = focusRingWidth();
    const int white = std::max(1, ring / 3);
    const QRegion outer(o->rect);
    p->setClipRegion(outer.subtracted(QRegion(o->rect.adjusted(ring, ring, -ring, -ring))));
    p->fillRect(o->rect, Qt::white);
    p->fillRect(o->rect.adjusted(white, white, -white, -white), Qt::black);
}

// The speed box is 41 pixels wide at 100 %: with the style's own drop-down button the field
// shows two characters, and the slowest entry "100" reads as "00". A narrower button,
// scaled with the zoom, leaves room for three.
QRect ZoomStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex* o, SubControl sc,
                                const QWidget* w) const
{
    QRect r = QProxyStyle::subControlRect(cc, o, sc, w);
    if (cc != CC_ComboBox || (sc != SC_ComboBoxArrow && sc != SC_ComboBoxEditField))
        return r;
    const QRect all = visualRect(o->direction, o->rect, o->rect);
    const int buttonLeft = all.right() + 1 - int(std::lround(kComboButtonWidth * zoom));
    r = visualRect(o->direction, o->rect, r);
    if (sc == SC_ComboBoxArrow)
        r.setLeft(buttonLeft);
    else
        r.setRight(buttonLeft - 1);
    return visualRect(o->direction, o->rect, r);
}

} // namespace scene
