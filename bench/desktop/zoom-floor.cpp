// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The floor of a zoom step: a Qt Widgets window of the lesson's size that takes the same
// keys (Ctrl+= and Ctrl++ a step up, Ctrl+- a step down, Ctrl+0 back to 100 %), resizes
// through the same sizes and paints itself with one window-sized image of 100 % stretched to
// the new size, by the same routine and in the same way as the lesson's stand-in frame
// stretches its pictures: a step of the lesson cannot show less than that before its own
// pictures are drawn. What a zoom step of tent-lesson costs beyond this is the lesson's own:
// its layout, its widgets, its fonts and the rest of its pictures. The launch benchmark times
// both from outside, key to the whole window drawn.
#include "bench/desktop/firstpaint.h"
#include "desktop/stretch.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <array>
#include <cmath>

namespace {

// The lesson's steps and its size at 100 %, in pixels: 12870 × 6615 twips at 15 twips each.
constexpr std::array<double, 7> kSteps{1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
constexpr int kWidth = 858, kHeight = 441;

class Floor final : public QWidget
{
public:
    Floor()
    {
        setWindowTitle(QStringLiteral("zoom floor"));
        // The widget paints every pixel itself, as the lesson's window does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // In the format the lesson keeps its pictures in, so that the stretch writes the
        // window's pixels straight, as the lesson's does; not one colour, so that nothing
        // could be skipped.
        picture_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<quint32*>(picture_.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb(0, 0x60 + (x + y) % 0x40, 0);
        }
        resizeTo(0);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!(e->modifiers() & Qt::ControlModifier))
            return QWidget::keyPressEvent(e);
        switch (e->key()) {
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return resizeTo(std::min<std::size_t>(step_ + 1, kSteps.size() - 1));
        case Qt::Key_Minus:
            return resizeTo(step_ == 0 ? 0 : step_ - 1);
        case Qt::Key_0:
            return resizeTo(0);
        default:
            return QWidget::keyPressEvent(e);
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        scene::stretchNearest(p, rect(), picture_);
    }

private:
    void resizeTo(std::size_t step)
    {
        step_ = step;
        setFixedSize(int(std::lround(kWidth * kSteps[step])),
                     int(std::lround(kHeight * kSteps[step])));
    }

    std::size_t step_ = 0;
    QImage picture_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Floor window;
    bench::FirstPaint::watch(window);
    window.show();
    return QApplication::exec();
}
