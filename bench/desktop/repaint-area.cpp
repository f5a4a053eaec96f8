// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// How much of the scene one walk repaints, and what a walk pass costs. Shows the window on
// the offscreen platform at ZOOM (1 = 100 %), leaves the title screen, then walks the first
// child into its berth as the three-per-tent run does, WALKS times, summing the areas of
// the paint events the scene box receives and the processor time of the whole program.
//   tent-bench-repaint [ZOOM [WALKS]]   prints paint events, passes, pixels and CPU per pass
#include "animation/walk.h"
#include "desktop/formview.h"
#include "desktop/qtruntime.h"
#include "lesson/lesson.h"
#include "scene/model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class PaintArea final : public QObject
{
public:
    long long pixels = 0;
    int events = 0;
    int width = 0, height = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++events;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += (long long)r.width() * r.height();
            const auto* w = static_cast<QWidget*>(watched);
            width = w->width();
            height = w->height();
        }
        return false;
    }
};

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);

    scene::Form form;
    scene::QtRuntime runtime;
    lesson::Lesson lesson(form, runtime);
    scene::FormView view(form);
    const double zoom = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int walks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    form.Load();
    view.setZoom(zoom);
    view.show();
    settle(200);
    form.Command1.click(); // スタート: the scene box appears with the children
    settle(200);

    // Counts the walks' passes: each writes the child's Left once; the restore after a
    // walk's last pass writes it once more.
    int leftWrites = 0;
    scene::Listener passOn;
    passOn = form.setListener([&](const scene::Write& w) {
        if (w.element == form.Image3[0].id() && w.property == scene::Property::Left)
            ++leftWrites;
        passOn(w);
    });

    PaintArea area;
    QWidget* sceneBox = view.widget(form.gamen.id());
    sceneBox->installEventFilter(&area);
    // Process time, every thread's: whatever a pass costs, wherever it is spent. The pauses
    // between passes sleep, so they add little.
    const std::clock_t cpu0 = std::clock();
    bool walked = true;
    for (int i = 0; i < walks && walked; ++i) {
        form.Image3[0].setVisible(true);
        animation::Task<bool> walk = animation::Walk(
            form, lesson.pace(), 0, form.Shape1[0].Left(), form.Shape1[0].Top(), 350,
            animation::Rule::Drift, animation::Delay::SpeedBox, animation::Ending::RestoreAndHide);
        // The program's event loop, as QApplication::exec runs it, until the walk has ended.
        walk.start();
        while (!walk.done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        walked = walk.result();
    }
    QCoreApplication::processEvents(); // the last pass's paint
    const std::clock_t cpu1 = std::clock();
    settle(200);
    sceneBox->removeEventFilter(&area);
    form.setListener(passOn);
    if (!walked || area.events == 0) {
        std::fprintf(stderr, "tent-bench-repaint: the walk did not repaint the scene\n");
        return 1;
    }

    const int passes = leftWrites - walks;
    const long long whole = (long long)area.width * area.height;
    const double perPass = double(area.pixels) / passes;
    std::printf("scene box %dx%d = %lld pixels\n", area.width, area.height, whole);
    std::printf("zoom %.0f %%, %d walks: %d passes, %d paint events, %lld pixels repainted\n",
                100 * zoom, walks, passes, area.events, area.pixels);
    std::printf("repainted per pass: %.0f pixels = %.2f%% of the scene\n", perPass,
                100.0 * perPass / double(whole));
    std::printf("CPU per pass: %.3f ms\n", 1000.0 * double(cpu1 - cpu0) / CLOCKS_PER_SEC / passes);
    return 0;
}
