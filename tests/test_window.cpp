// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The real window on the offscreen platform: the title screen as the teacher first sees
// it, the focus order, and the end of the program by the quit button and the close button,
// also in the middle of a run.

#include "animation/walk.h"
#include "desktop/formview.h"
#include "desktop/qtruntime.h"
#include "lesson/lesson.h"
#include "support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

using namespace scene;

namespace {

struct Program {
    Form form;
    QtRuntime runtime;
    lesson::Lesson lesson{form, runtime};
    FormView view{form};
    Program()
    {
        view.closeRequested = [this] { runtime.end(); };
        runtime.onEnd = [this] { view.hide(); };
        form.Load();
        view.show();
    }
    QWidget* widget(const Element& e) const { return view.widget(e.id()); }
};

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT
private slots:
    void theTitleScreenShowsOnlyTheTitleAndTheStartAndQuitButtons()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.view));
        QCOMPARE(p.view.windowTitle(), "１次方程式の利用 (Tessol)");
        QCOMPARE(p.view.size(), QSize(858, 441));
        QVERIFY(p.widget(p.form.Command1)->isVisible());
        QVERIFY(p.widget(p.form.Command2)->isVisible());
        QVERIFY(p.widget(p.form.Combo1)->isVisible());
        QCOMPARE(static_cast<QComboBox*>(p.widget(p.form.Combo1))->currentText(), "10");
        QCOMPARE(static_cast<QAbstractButton*>(p.widget(p.form.Command1))->text(), "スタート");
        for (const Element* e : {static_cast<const Element*>(&p.form.gamen),
                                 static_cast<const Element*>(&p.form.Command3),
                                 static_cast<const Element*>(&p.form.Command4),
                                 static_cast<const Element*>(&p.form.Check1[0]),
                                 static_cast<const Element*>(&p.form.Check1[1]),
                                 static_cast<const Element*>(&p.form.Check2[0]),
                                 static_cast<const Element*>(&p.form.Check2[1])}) {
            QVERIFY(!p.widget(*e)->isVisible());
            QVERIFY(p.widget(*e)->isEnabled());
        }

        const QImage img = p.view.grab().toImage();
        QCOMPARE(img.size(), QSize(858, 441));
        QCOMPARE(at(img, 2, 2), QColor(0, 128, 0));     // the window's green
        QCOMPARE(at(img, 18, 10), QColor(0, 255, 255)); // the title label's cyan box
        QCOMPARE(at(img, 836, 431), QColor(0, 128, 0)); // where the scene box would be
        QCOMPARE(at(img, 500, 20), QColor(0, 128, 0));  // no run button, no check box
        // The title picture: light blue sky at its top left, nothing of the scene box.
        const QColor sky = at(img, 40, 64);
        QVERIFY2(sky.blue() > 200 && sky.red() < 230, qPrintable(sky.name()));
    }

    void theLabelsFitTheirCaptionInTheFaceUsed()
    {
        Program p;
        const QRect title = p.view.box(p.form.Label1.id());
        // 24-point bold captions are 32 pixels high; their box follows the face.
        QVERIFY2(title.height() >= 30 && title.height() <= 36,
                 qPrintable(QString::number(title.height())));
        QVERIFY(title.width() >= 200 && title.right() < 280); // before the start button
        const QRect speed = p.view.box(p.form.Label3.id());
        QVERIFY(speed.bottom() < 24 + 1); // above the speed box
    }

    void focusFollowsTheDescribedOrderAndSpaceClicksTheFocusedButton()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        QCOMPARE(QApplication::focusWidget(), p.widget(p.form.Command1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.widget(p.form.Command2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The lesson's own elements are hidden, so the speed box comes next.
        QCOMPARE(QApplication::focusWidget(), p.widget(p.form.Combo1));

        p.widget(p.form.Command1)->setFocus();
        QTest::keyClick(p.widget(p.form.Command1), Qt::Key_Space);
        QCOMPARE(p.form.Command1.Caption(), "入り直し");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.widget(p.form.gamen));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.widget(p.form.Command3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.widget(p.form.Check1[0]));
    }

    void theQuitButtonEndsTheEventLoopWithStatusZero()
    {
        Program p;
        QTimer::singleShot(0, &p.view,
                           [&] { QTest::mouseClick(p.widget(p.form.Command2), Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(p.runtime.ending());
        QVERIFY(!p.view.isVisible());
    }

    void theCloseButtonEndsTheProgramAsQuitDoes()
    {
        Program p;
        QTimer::singleShot(0, &p.view, [&] { p.view.close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(p.runtime.ending());
    }

    void quittingInsideAStepPauseAbandonsTheRun_data()
    {
        QTest::addColumn<bool>("byCloseButton");
        QTest::newRow("quit button") << false;
        QTest::newRow("close button") << true;
    }
    void quittingInsideAStepPauseAbandonsTheRun()
    {
        QFETCH(bool, byCloseButton);
        Program p;
        p.form.Command1.click();
        p.form.Combo1.userSetText("100"); // one second per step
        testing::Recorder rec(p.form);
        qsizetype writesAtEnd = -1;
        QTimer::singleShot(0, &p.view, [&] { p.form.Command3.click(); });
        QTimer::singleShot(300, &p.view, [&] {
            writesAtEnd = rec.writes.size();
            if (byCloseButton)
                p.view.close();
            else
                QTest::mouseClick(p.widget(p.form.Command2), Qt::LeftButton);
        });
        QCOMPARE(QApplication::exec(), 0);
        // Child 0 took its first step and no other: the run touched nothing after the end.
        QCOMPARE(rec.writes.size(), writesAtEnd);
        QCOMPARE(rec.writes.last(), "Image3(0).Top=251");
        QCOMPARE(p.form.Shape1[0].FillStyle(), 1);
    }

    // A walk pass writes Left, then Top, then pauses: the scene box is painted once per pass,
    // over the child's old and new places only, never the halfway place between the writes.
    void eachWalkPassRepaintsTheOldAndTheNewPlaceOnce()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.view));
        p.form.Command1.click();
        QWidget* scene = p.widget(p.form.gamen);
        QTRY_VERIFY(scene->isVisible());

        struct Painted : QObject {
            QList<QRegion> regions;
            const scene::Image* child = nullptr;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // The walk's passes only: the event loop goes on after the walk hides the child.
                if (e->type() == QEvent::Paint && child->Visible())
                    regions << static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } painted;
        painted.child = &p.form.Image3[0];
        scene->installEventFilter(&painted);
        // The shown scene's first paint, the whole box, comes when the window system asks
        // for the next frame, which a loaded machine may give late: the walk starts after it.
        QTRY_VERIFY(!painted.regions.isEmpty());
        painted.regions.clear();
        QList<QRegion> expected;
        QRect shown = p.view.box(p.form.Image3[0].id());
        int passes = 0;
        // Each step pause lets the real event loop run, as the program's pause does.
        struct PassRuntime final : scene::Runtime {
            std::function<void()> pass;
            std::uint32_t t = 0;
            coro::coroutine_handle<> run;
            QTimer timer;
            PassRuntime()
            {
                timer.setSingleShot(true);
                QObject::connect(&timer, &QTimer::timeout, [this] {
                    if (auto r = std::exchange(run, {}))
                        r.resume();
                });
            }
            std::uint32_t tickCount() override { return t; }
            void resumeAfter(std::uint32_t wait, coro::coroutine_handle<> r) override
            {
                t += wait;
                run = r;
                pass();
                // Long enough for the window system's next frame, as a step pause is.
                timer.start(40);
            }
            void cancelResume() override { run = {}; }
            void end() override {}
            bool ending() const override { return false; }
        } runtime;
        runtime.pass = [&] {
            const QRect now = p.view.box(p.form.Image3[0].id());
            expected << QRegion(shown).united(now);
            shown = now;
            ++passes;
        };
        animation::Pace pace(runtime, p.form.Combo1);
        animation::Task<bool> walk = animation::Walk(
            p.form, pace, 0, p.form.Shape1[0].Left(), p.form.Shape1[0].Top(), 350,
            animation::Rule::Drift, animation::Delay::Fixed10, animation::Ending::HideOnly);
        walk.start();
        QTRY_VERIFY_WITH_TIMEOUT(walk.done(), 60000);
        QVERIFY(walk.result());
        scene->removeEventFilter(&painted);
        QCOMPARE(passes, 11);
        QCOMPARE(painted.regions.size(), 11);
        QCOMPARE(painted.regions, expected);
    }

    // The icon is drawn on the pictures' worker, after the first paint's pictures, and the
    // window takes it when it is ready.
    void theWindowGetsTheProgramsIconAtItsSmallSizes()
    {
        Program p;
        QTRY_VERIFY(!p.view.windowIcon().isNull());
        const QList<QSize> sizes = p.view.windowIcon().availableSizes();
        for (int size : {16, 32, 48, 128})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
