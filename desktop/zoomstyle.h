// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include <QProxyStyle>

namespace scene {

// The style of the view's widgets at the current zoom: what the platform's style draws at a
// fixed size (the check square, the focus ring, the speed box's drop-down button) scales
// with the zoom, as everything else does.
class ZoomStyle final : public QProxyStyle
{
public:
    qreal zoom = 1.0;

    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override;
    void drawControl(ControlElement ce, const QStyleOption* o, QPainter* p,
                     const QWidget* w) const override;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* o, SubControl sc,
                         const QWidget* w) const override;

private:
    int focusRingWidth() const;
};

} // namespace scene
