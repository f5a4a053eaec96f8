// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The floor of a zoom step: a Qt Widgets window of the lesson's size that takes the same
// keys (Ctrl+= and Ctrl++ a step up, Ctrl+- a step down, Ctrl+0 back to 100 %), resizes
// through the same sizes and fills itself with one colour. What a zoom step of tent-lesson
// costs beyond this is the lesson's own: its layout, its widgets and its pictures. The
// launch benchmark times both from outside, key to the whole window drawn.
#include "bench/desktop/firstpaint.h"

#include <QApplication>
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
        QPainter(this).fillRect(rect(), QColor(0x00, 0x80, 0x00));
    }

private:
    void resizeTo(std::size_t step)
    {
        step_ = step;
        setFixedSize(int(std::lround(kWidth * kSteps[step])),
                     int(std::lround(kHeight * kSteps[step])));
    }

    std::size_t step_ = 0;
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
