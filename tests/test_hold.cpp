// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The teacher's hold and step on a scripted clock: a held run writes nothing, a step plays
// exactly one pass, and a held and stepped run writes what a run left alone writes.

#include "support.h"

#include <QtTest>

using testing::Recorder;

namespace {

// The scene after the first press of the start button, with both move boxes ticked, so
// that the number lines' writes are among a run's passes.
struct Lesson : testing::ScriptedLesson {
    Lesson()
    {
        form.Command1.click();
        for (auto* boxes : {&form.Check1, &form.Check2}) {
            (*boxes)[0].click();
            (*boxes)[1].click();
        }
    }
    animation::Pace& pace() { return handlers.pace(); }
    scene::CommandButton& button(int run) { return run == 3 ? form.Command3 : form.Command4; }
};

// A run left alone: every write, and how many had been written when each step pause began.
struct Unheld {
    QStringList writes;
    QList<qsizetype> atPause;
};
Unheld playAlone(int run)
{
    Lesson l;
    Recorder rec(l.form);
    Unheld u;
    l.runtime.onEvents = [&] { u.atPause << rec.writes.size(); };
    l.button(run).click();
    u.writes = rec.writes;
    return u;
}

} // namespace

class HoldTest : public QObject
{
    Q_OBJECT
private slots:
    void aHeldAndSteppedRunWritesWhatARunLeftAloneWrites_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<int>("holdAt"); // the step pause in which the teacher holds
        QTest::addColumn<int>("steps");
        QTest::newRow("3 per tent, first pass") << 3 << 1 << 3;
        QTest::newRow("3 per tent, across a walk's end") << 3 << 9 << 5;
        QTest::newRow("3 per tent, into the ellipsis phase") << 3 << 64 << 6;
        QTest::newRow("5 per tent, into the last child") << 5 << 185 << 4;
        QTest::newRow("5 per tent, stepped to its end") << 5 << 196 << 4;
    }
    void aHeldAndSteppedRunWritesWhatARunLeftAloneWrites()
    {
        QFETCH(int, run);
        QFETCH(int, holdAt);
        QFETCH(int, steps);
        const Unheld alone = playAlone(run);
        QCOMPARE(alone.atPause.size(), 18 * 11);

        Lesson l;
        Recorder rec(l.form);
        l.runtime.onEvents = [&] {
            if (l.runtime.processed == holdAt)
                l.pace().hold();
        };
        l.button(run).click();
        // Held in the step pause after pass holdAt: nothing written since it began, and
        // no timer left to wake the run.
        QVERIFY(l.pace().held());
        QCOMPARE(rec.writes.size(), alone.atPause[holdAt - 1]);
        QVERIFY(!l.runtime.resumePending());

        // Each step plays exactly the next pass (with the walk's end and the number line's
        // writes where they come) and holds again, without waiting out a pause; the step
        // after the last pass plays the run's end.
        for (int s = 0; s < steps; ++s) {
            const std::uint32_t now = l.runtime.now;
            l.pace().step();
            QCOMPARE(l.runtime.now, now);
            if (holdAt + s == alone.atPause.size()) {
                QVERIFY(!l.pace().running());
                QVERIFY(!l.pace().held());
                break;
            }
            QVERIFY(l.pace().held());
            QCOMPARE(rec.writes.size(), alone.atPause[holdAt + s]);
        }
        l.pace().resume();
        QVERIFY(!l.pace().running());
        QCOMPARE(rec.writes, alone.writes);
        QVERIFY(l.form.Command1.Enabled());
    }

    // A pause of "99999" (16 minutes) is held at once, in its middle, and resumed with a
    // whole pause of the speed the teacher has typed since.
    void aHoldTakesEffectInTheMiddleOfAPauseAndResumeWaitsAWholeUsualPause()
    {
        Lesson l;
        l.form.Combo1.userSetText("99999");
        l.runtime.sleeps = false; // the clock shows every millisecond of the pause
        Recorder rec(l.form);
        qsizetype writesAtHold = -1;
        l.runtime.onEvents = [&] {
            if (l.runtime.processed == 500) {
                writesAtHold = rec.writes.size();
                l.pace().hold();
            }
        };
        l.form.Command3.click();
        QCOMPARE(rec.writes.size(), writesAtHold);
        QCOMPARE(rec.writes.last(), "Image3(0).Top=251");

        l.form.Combo1.userSetText("10");
        writesAtHold = rec.writes.size();
        QList<std::uint32_t> firstWrites;
        const std::uint32_t resumedAt = l.runtime.now;
        l.runtime.onEvents = [&] {
            if (firstWrites.isEmpty() && rec.writes.size() > writesAtHold)
                firstWrites << l.runtime.now;
            // Held again in the second pause after the resume.
            if (rec.writes.size() > writesAtHold + 2)
                l.pace().hold();
        };
        l.pace().resume();
        QVERIFY(l.pace().held());
        // The next pass came after a whole pause of 100 ms at the new speed, not 16 minutes:
        // it shows at the first reading of the clock after the pass.
        QCOMPARE(rec.writes.mid(writesAtHold),
                 (QStringList{"Image3(0).Left=8916", "Image3(0).Top=262", "Image3(0).Left=7992",
                              "Image3(0).Top=273"}));
        QCOMPARE(firstWrites.value(0) - resumedAt, 100u + l.runtime.stepMs);
    }

    void quitWhileHeldEndsTheProgramWithoutAnotherWrite()
    {
        Lesson l;
        l.runtime.onEvents = [&] {
            if (l.runtime.processed == 20)
                l.pace().hold();
        };
        Recorder rec(l.form);
        l.form.Command3.click();
        QVERIFY(l.pace().held());
        const QStringList before = rec.writes;
        l.form.Command2.click();
        QVERIFY(l.runtime.ending());
        // Neither a step nor a resume reaches the run any more.
        l.pace().step();
        l.pace().resume();
        QCOMPARE(rec.writes, before);
        QVERIFY(!l.form.Command1.Enabled());
    }

    // Hold and step belong to a run: before it and after it they change nothing; during it
    // the view is told of every change.
    void holdAndStepDoNothingOutsideARunAndTellTheViewDuringIt()
    {
        Lesson l;
        QStringList told;
        l.pace().changed = [&](animation::Pace::Change change) {
            static const char* const kChanges[] = {"began", "finished", "held", "resumed",
                                                   "stepped"};
            told << QString("%1: %2 %3")
                        .arg(kChanges[int(change)], l.pace().running() ? "running" : "idle",
                             l.pace().held() ? "held" : "playing");
        };
        l.pace().hold();
        l.pace().step();
        QVERIFY(!l.pace().held());
        QVERIFY(told.isEmpty());

        l.runtime.onEvents = [&] {
            if (l.runtime.processed == 3)
                l.pace().step(); // a step while playing holds after the next pass
        };
        Recorder rec(l.form);
        l.form.Command4.click();
        QVERIFY(l.pace().held());
        l.runtime.onEvents = nullptr;
        l.pace().toggleHold();
        QVERIFY(!l.pace().running());
        QCOMPARE(told, (QStringList{"began: running playing", "stepped: running held",
                                    "resumed: running playing", "finished: idle playing"}));
        QCOMPARE(rec.writes.size(), playAlone(5).writes.size());

        told.clear();
        const qsizetype after = rec.writes.size();
        l.pace().hold();
        l.pace().step();
        QCOMPARE(rec.writes.size(), after);
        QVERIFY(told.isEmpty());
    }

    // With the speed at 0 a speed-box pause neither waits nor suspends; held, the run
    // stops at such a pause all the same, and a step still plays one pass.
    void aRunHeldAtAPauseOfZeroStaysHeldAndStepsOnePass()
    {
        Lesson l;
        l.form.Combo1.userSetText("0");
        Recorder rec(l.form);
        // The first suspension is the fixed 10 ms pause of child 6's first pass.
        l.runtime.onEvents = [&] {
            if (l.runtime.processed == 11)
                l.pace().hold(); // child 6's last pause
        };
        l.form.Command3.click();
        QVERIFY(l.pace().held());
        QCOMPARE(rec.writes.last(), "Image3(6).Top=577");
        l.pace().step(); // the walk's end, then child 7's first pass
        QCOMPARE(rec.writes.last(), "Image3(7).Top=529");
        l.pace().step();
        QCOMPARE(rec.writes.last(), "Image3(7).Top=529");
        QCOMPARE(rec.writes.filter("Image3(7).Left=").size(), 2);
        l.pace().resume();
        QVERIFY(!l.pace().running());
        QVERIFY(!l.form.Image3[17].Visible());
    }
};

QTEST_GUILESS_MAIN(HoldTest)
#include "test_hold.moc"
