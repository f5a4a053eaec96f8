// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The two runs, recorded write by write on a scripted clock and checked child by child, and
// one three-per-tent run in the real event loop, checked on the grabbed window.

#include "desktop/formview.h"
#include "desktop/qtruntime.h"
#include "lesson/badge.h"
#include "lesson/lesson.h"
#include "support.h"

#include <QComboBox>
#include <QtTest>

#include <cmath>

using namespace scene;
using testing::Recorder;
using testing::ScriptedRuntime;

namespace {

// The scene after the first press of the start button.
struct Lesson : testing::ScriptedLesson {
    // The base is fully built before this body runs, so the form already exists when the start
    // button is pressed. Each test begins from a scene where the run buttons can be used.
    Lesson() { form.Command1.click(); }
    // A g of 1 takes the upper row's pair of boxes and any other value the lower row's. The
    // number-line box is clicked before the box that makes the line move.
    void tickMoveBox(int g)
    {
        auto& boxes = g == 1 ? form.Check1 : form.Check2;
        boxes[0].click();
        boxes[1].click();
    }
};

// What one child's part of a run wrote.
struct ChildWrites {
    QStringList lefts, tops; // of the walk's passes
    QStringList ending;      // what the walk wrote after its passes
    QStringList after;       // the rest: berth or marker, then the number line
};

// Splits a run's writes at each child's first step; the busy and idle writes are left out.
QMap<int, ChildWrites> byChild(const QStringList& writes)
{
    QMap<int, ChildWrites> out;
    // No child yet. Writes that come before the first Image3 write, such as the busy writes,
    // belong to nobody and are dropped.
    int k = -1;
    // Captures the child's index, the property and the written value. Writes to berths, markers
    // and lines do not match, so they stay with the child that walked last.
    const QRegularExpression child("^Image3\\((\\d+)\\)\\.(\\w+)=(.*)$");
    for (const QString& w : writes) {
        const auto m = child.match(w);
        if (m.hasMatch() && m.captured(1).toInt() != k)
            k = m.captured(1).toInt();
        // The k test drops what comes before the first walk, and the Enabled test drops the idle
        // writes, which would otherwise land in the last child's after list.
        if (k < 0 || w.contains(".Enabled="))
            continue;
        ChildWrites& c = out[k];
        // Only the first eleven Lefts are passes. A twelfth is the child being put back at its
        // start, so it falls through to ending, and once ending has an entry the Top that follows
        // goes there too. The Top branch takes at most one Top for each Left, which keeps the two
        // lists in step.
        if (m.hasMatch() && c.ending.isEmpty() && c.lefts.size() < 11 && m.captured(2) == "Left")
            c.lefts << m.captured(3);
        else if (m.hasMatch() && c.ending.isEmpty() && c.tops.size() < c.lefts.size() &&
                 m.captured(2) == "Top")
            c.tops << m.captured(3);
        else if (m.hasMatch())
            c.ending << m.captured(2) + "=" + m.captured(3);
        else
            c.after << w;
    }
    return out;
}

// Rounds to single precision first and then prints 17 digits, so an expected value shows the same
// rounding as a written one: 3866.7 becomes 3866.699951171875.
QString num(double v) { return QString::number(double(float(v)), 'g', 17); }

// Compared as an exact sequence, so the order counts as well as the set. Command2 is not in it:
// the quit button stays usable during a run, which the quit test relies on.
const QStringList kBusy{"Command1.Enabled=False",  "Command3.Enabled=False",
                        "Command4.Enabled=False",  "Check1(0).Enabled=False",
                        "Check1(1).Enabled=False", "Check2(0).Enabled=False",
                        "Check2(1).Enabled=False"};
// Shorter than kBusy because the two run buttons are not enabled again when a run ends; the start
// button has to be pressed first.
const QStringList kIdle{"Command1.Enabled=True", "Check1(0).Enabled=True", "Check1(1).Enabled=True",
                        "Check2(0).Enabled=True", "Check2(1).Enabled=True"};

// Where a graphical element of the scene box is drawn as the model stands, in twips: a box
// at its Left and Top of its described size, a line around its ends, widened by its pen.
QRect drawnAt(const Form& form, int id)
{
    // Size, kind and pen width come from the fixed description, while position comes from the live
    // state, since a run moves elements without resizing the boxes.
    const ElementInfo& e = info(id);
    const State& s = form.state(id);
    if (e.kind != Kind::Line)
        return QRect(int(std::floor(s.left)), int(std::floor(s.top)), e.geometry[2] + 1,
                     e.geometry[3] + 1);
    // The whole pen width is added on each side, though a stroke reaches only half of it beyond
    // its line, so the result errs on the large side.
    const int pen = e.borderWidth * kTwipsPerPixel;
    // Rounding down at one end and up at the other keeps fractional positions covered. The ends of
    // a line may come in either order, hence normalized() before the margins are added.
    return QRect(QPoint(int(std::floor(s.left)), int(std::floor(s.top))),
                 QPoint(int(std::ceil(s.x2)), int(std::ceil(s.y2))))
        .normalized()
        .adjusted(-pen, -pen, pen, pen);
}

} // namespace

// Qt Test runs a slot once for each row that its _data slot adds. Every test builds its own lesson
// or form, so none depends on what another left behind.
class RunsTest : public QObject
{
    Q_OBJECT
private slots:
    // One row per child: where its walk starts and ends, the first and last Top written, what
    // the walk leaves, the berth or marker it fills, and the progress position after it.
    void eachChildOfARunWalksAsCounted_data()
    {
        // The columns are fetched by name in the test slot, so names and types must agree there,
        // and each row must stream its values in this order.
        QTest::addColumn<int>("run");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<int>("k");
        QTest::addColumn<double>("targetLeft");
        QTest::addColumn<double>("firstTop");
        QTest::addColumn<double>("lastTop");
        QTest::addColumn<bool>("home");
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("v");
        struct Child {
            int k;
            double targetLeft, firstTop, lastTop;
            bool home;
            const char* action;
            double v;
        };
        // Top moves in eleven equal steps but Left in ten, as the first pass leaves Left alone.
        // Child 3 starts at Top 1680 and goes up 131 a pass: 1549 after the first, 239 after the
        // eleventh. Where firstTop equals lastTop the walk is level. The count grows by 400 for a
        // berth or marker and by 766.7 for each of the three children at the ellipsis, from 3100
        // to 5400.1, so the next berth brings it to 5800.
        const Child three[] = {
            {0, 600, 251, 361, true, "Shape1(0).FillStyle=0", 1100},
            {1, 1010, 251, 361, true, "Shape1(1).FillStyle=0", 1500},
            {2, 1410, 251, 361, true, "Shape1(2).FillStyle=0", 1900},
            {3, 1800, 1549, 239, true, "Shape1(3).FillStyle=0", 2300},
            {4, 2200, 253, 383, true, "Shape1(4).FillStyle=0", 2700},
            {5, 2600, 37, 407, true, "Shape1(5).FillStyle=0", 3100},
            {6, 3840, 577, 577, true, "", 3100 + 1 * 766.7},
            {7, 3840, 529, 529, true, "", 3100 + 2 * 766.7},
            {8, 3840, 541, 541, true, "", 3100 + 3 * 766.7},
            {9, 5400, 35.5, 390.5, true, "Shape1(6).FillStyle=0", 5800},
            {10, 5800, 1441, 251, true, "Shape1(7).FillStyle=0", 6200},
            {11, 6200, 1115, 265, true, "Shape1(8).FillStyle=0", 6600},
            {12, 6590, 396, 396, false, "Shape2(0).Visible=True", 7000},
            {13, 6980, 336, 336, false, "Shape2(1).Visible=True", 7400},
            {14, 7370, 204, 204, false, "Shape2(2).Visible=True", 7800},
            {15, 7760, 324, 324, false, "Shape2(3).Visible=True", 8200},
            {16, 8150, 288, 288, false, "Shape2(4).Visible=True", 8600},
            {17, 8540, 396, 396, false, "Shape2(5).Visible=True", 9000},
        };
        // Here every child goes home, as nobody is left over. The five at the ellipsis move the
        // count by 620 each, from 4700 to 7800, and three more berths at 400 end it at 9000, the
        // same place as the upper row.
        const Child five[] = {
            {0, 600, 529, 3419, true, "Shape1(9).FillStyle=0", 1100},
            {1, 1010, 529, 3419, true, "Shape1(10).FillStyle=0", 1500},
            {2, 1410, 529, 3419, true, "Shape1(11).FillStyle=0", 1900},
            {3, 1820, 1825, 3275, true, "Shape1(12).FillStyle=0", 2300},
            {4, 2220, 529, 3419, true, "Shape1(13).FillStyle=0", 2700},
            {5, 2640, 313, 3443, true, "Shape1(14).FillStyle=0", 3100},
            {6, 3060, 745, 3395, true, "Shape1(15).FillStyle=0", 3500},
            {7, 3470, 1177, 3347, true, "Shape1(16).FillStyle=0", 3900},
            {8, 3880, 1069, 3359, true, "Shape1(17).FillStyle=0", 4300},
            {9, 4300, 313, 3443, true, "Shape1(18).FillStyle=0", 4700},
            {10, 5760, 1669, 2759, true, "", 5320},
            {11, 5760, 1345, 2795, true, "", 5940},
            {12, 5760, 265, 2915, true, "", 6560},
            {13, 5760, 805, 2855, true, "", 7180},
            {14, 5760, 1993, 2723, true, "", 7800},
            {15, 7760, 961, 3371, true, "Shape1(19).FillStyle=0", 8200},
            {16, 8190, 1285, 3335, true, "Shape1(20).FillStyle=0", 8600},
            {17, 8600, 313, 3443, true, "Shape1(21).FillStyle=0", 9000},
        };
        // Both settings share one table: 18 children, two runs and two settings make 72 rows. With
        // the line still, v is carried along but not compared.
        for (bool moves : {true, false}) {
            for (const Child& c : three)
                QTest::addRow("3 per tent, %s, child %d", moves ? "moving" : "still", c.k)
                    << 3 << moves << c.k << c.targetLeft << c.firstTop << c.lastTop << c.home
                    << QString(c.action) << c.v;
            for (const Child& c : five)
                QTest::addRow("5 per tent, %s, child %d", moves ? "moving" : "still", c.k)
                    << 5 << moves << c.k << c.targetLeft << c.firstTop << c.lastTop << c.home
                    << QString(c.action) << c.v;
        }
    }
    void eachChildOfARunWalksAsCounted()
    {
        QFETCH(int, run);
        QFETCH(bool, moves);
        QFETCH(int, k);
        QFETCH(double, targetLeft);
        QFETCH(double, firstTop);
        QFETCH(double, lastTop);
        QFETCH(bool, home);
        QFETCH(QString, action);
        QFETCH(double, v);
        Lesson l;
        if (moves)
            l.tickMoveBox(run == 3 ? 1 : 2);
        // The described geometry, not the live state, so it still gives the child's starting place
        // after the run has moved it.
        const auto& built = info(find("Image3", k)).geometry;
        // Attached after the boxes are ticked, so the recording begins with the run's own first
        // write and the busy check can count from zero.
        Recorder rec(l.form);
        (run == 3 ? l.form.Command3 : l.form.Command4).click();
        QCOMPARE(rec.writes.mid(0, 7), kBusy);
        QCOMPARE(rec.writes.mid(rec.writes.size() - 5), kIdle);

        // A child that wrote nothing yields empty lists here. The size checks come next because
        // first() and last() must not be called on an empty list.
        const ChildWrites c = byChild(rec.writes).value(k);
        QCOMPARE(c.lefts.size(), 11);
        QCOMPARE(c.tops.size(), 11);
        QCOMPARE(c.lefts.first(), num(built[0])); // the first step only changes the height
        QCOMPARE(c.lefts.last(), num(targetLeft));
        QCOMPARE(c.tops.first(), num(firstTop));
        QCOMPARE(c.tops.last(), num(lastTop));
        // A child that goes home is put back before it is hidden; one left over is only hidden and
        // keeps its last position beside its marker.
        const QStringList ending =
            home ? QStringList{"Left=" + num(built[0]), "Top=" + num(built[1]), "Visible=False"}
                 : QStringList{"Visible=False"};
        QCOMPARE(c.ending, ending);

        // The order matters: the berth or marker is filled first, then both ends of the tick move,
        // then the bar. A child at the ellipsis fills nothing, so with the line still its list is
        // empty.
        QStringList after;
        if (!action.isEmpty())
            after << action;
        const QString tick = run == 3 ? "Line1(2)" : "Line1(5)";
        const QString bar = run == 3 ? "Line2(2)" : "Line2(3)";
        if (moves)
            after << tick + ".X1=" + num(v) << tick + ".X2=" + num(v) << bar + ".X2=" + num(v)
                  << bar + ".Y2=" + (run == 3 ? "1750" : "4400");
        QCOMPARE(c.after, after);
    }

    // The badge that shows while a run is held stands where nothing of the scene ever is:
    // every write of both runs, played one after the other in either order with every
    // choice of the number-line boxes, leaves the elements that show clear of its place.
    void theHeldBadgesPlaceMeetsNothingTheScenesRunsShow_data()
    {
        QTest::addColumn<int>("firstRun");
        QTest::addColumn<bool>("numberLines");
        QTest::addColumn<bool>("moves");
        for (int run : {3, 5}) {
            const QByteArray name = run == 3 ? "3 then 5 per tent" : "5 then 3 per tent";
            QTest::newRow(name + ", boxes clear") << run << false << false;
            QTest::newRow(name + ", number lines") << run << true << false;
            QTest::newRow(name + ", number lines moving") << run << true << true;
        }
    }
    void theHeldBadgesPlaceMeetsNothingTheScenesRunsShow()
    {
        QFETCH(int, firstRun);
        QFETCH(bool, numberLines);
        QFETCH(bool, moves);
        const lesson::Box b = lesson::heldBadgePlace(scene::current());
        const QRect place(b[0], b[1], b[2], b[3]);
        const auto& scene = info(find("gamen")).geometry;
        // The place is measured from the scene box's own corner, so the box is taken as starting
        // at 0, 0 whatever its position in the window.
        QVERIFY(QRect(0, 0, scene[2], scene[3]).contains(place));
        QCOMPARE(place.size(), QSize(lesson::kHeldBadgeWidth, lesson::kHeldBadgeHeight));

        Lesson l;
        // Counts the comparisons really made, so that the test cannot pass merely because
        // everything was hidden or skipped.
        int checked = 0;
        // Elements outside the scene box or not showing count as clear without being compared. The
        // live state is read, so the answer holds for the moment of the call.
        const auto clear = [&](int id) {
            const ElementInfo& e = info(id);
            if (e.container != Container::SceneBox || !l.form.state(id).visible)
                return true;
            ++checked;
            return !drawnAt(l.form, id).intersects(place);
        };
        for (int id = 0; id < elementCount(); ++id)
            QVERIFY2(clear(id), qPrintable(testing::nameOf(id)));
        // Collisions are gathered and compared at the end, because a failing check inside the
        // listener would return from the lambda alone and let the run go on.
        QStringList covering;
        const Listener look = [&](const Write& w) {
            if (w.element != kFormId && !clear(w.element))
                covering << testing::describe(l.form, w);
        };
        // Set before the boxes change, so the lines that appear with them are looked at too.
        l.form.setListener(look);
        for (CheckBox* box : {&l.form.Check1[0], &l.form.Check2[0]})
            box->setValue(numberLines);
        for (CheckBox* box : {&l.form.Check1[1], &l.form.Check2[1]})
            box->setValue(moves);
        // Subtracting from 8 turns 3 into 5 and 5 into 3. The first run is played again at the
        // end, so it also meets what both earlier runs left behind.
        for (int run : {firstRun, 8 - firstRun, firstRun}) {
            (run == 3 ? l.form.Command3 : l.form.Command4).click();
            // On the scripted clock the click returns only when the run is over. The start press
            // after it is what makes the run buttons usable again.
            QVERIFY(!l.handlers.pace().running());
            l.form.Command1.click();
        }
        QCOMPARE(covering, QStringList());
        // Three runs of 18 children with eleven passes each give 594, a floor that the looks
        // during the walks alone must exceed.
        QVERIFY(checked > 3 * 18 * 11);
    }

    void theUpperEllipsisPositionsAreWrittenAsSinglePrecision()
    {
        Lesson l;
        l.tickMoveBox(1);
        Recorder rec(l.form);
        l.form.Command3.click();
        // The first six X1 writes belong to the children in berths; the next three are those at
        // the ellipsis. The literals pin the rounding without going through num().
        QCOMPARE(
            rec.of("Line1(2)").filter("X1=").mid(6, 3),
            (QStringList{"X1=3866.699951171875", "X1=4633.39990234375", "X1=5400.10009765625"}));
    }

    void whatARunLeavesInTheScene()
    {
        Lesson l;
        Form& f = l.form;
        l.tickMoveBox(1);
        f.Command3.click();
        // Where the six left over stop, children 12 to 17 in order. These are the targetLeft and
        // lastTop values of the same children in the table above.
        const float waitLeft[] = {6590, 6980, 7370, 7760, 8150, 8540};
        const float waitTop[] = {396, 336, 204, 324, 288, 396};
        for (int k = 0; k < 18; ++k) {
            const auto& built = info(find("Image3", k)).geometry;
            const Image& child = f.Image3[std::int16_t(k)];
            QVERIFY(!child.Visible());
            QCOMPARE(child.Left(), k < 12 ? float(built[0]) : waitLeft[k - 12]);
            QCOMPARE(child.Top(), k < 12 ? float(built[1]) : waitTop[k - 12]);
        }
        // FillStyle 0 is solid and 1 is transparent. Berths 0 to 8 are the upper row's; the lower
        // row's, from 9 on, must still be empty.
        for (int j = 0; j < 24; ++j)
            QCOMPARE(f.Shape1[std::int16_t(j)].FillStyle(), j <= 8 ? 0 : 1);
        QCOMPARE(f.Line1[2].X1(), 9000.f);
        QCOMPARE(f.Line2[2].X2(), 9000.f);
        QCOMPARE(f.Line2[2].Y2(), 1750.f);
        // Only the far end of the bar moves; its near end stays at the start of the number line.
        QCOMPARE(f.Line2[2].X1(), 600.f);
        QVERIFY(f.Command1.Enabled() && !f.Command3.Enabled() && !f.Command4.Enabled());
        QCOMPARE(f.Check1[1].Value(), 1);

        // The lower run sends every child home, so the six that had stayed by their markers are
        // now expected at their starting places as well.
        f.Command1.click();
        f.Command4.click();
        for (int k = 0; k < 18; ++k) {
            const auto& built = info(find("Image3", k)).geometry;
            QCOMPARE(f.Image3[std::int16_t(k)].Left(), float(built[0]));
            QVERIFY(!f.Image3[std::int16_t(k)].Visible());
        }
        // Berths 0 to 8 keep their fill from the first run and the second fills 9 to 21. That
        // leaves 22 and 23, the two empty places of the last tent.
        for (int j = 0; j < 24; ++j)
            QCOMPARE(f.Shape1[std::int16_t(j)].FillStyle(), j <= 21 ? 0 : 1);
    }

    void withItsMoveBoxClearARunNeverTouchesItsNumberLine_data()
    {
        QTest::addColumn<int>("run");
        QTest::newRow("3 per tent") << 3;
        QTest::newRow("5 per tent") << 5;
    }
    void withItsMoveBoxClearARunNeverTouchesItsNumberLine()
    {
        QFETCH(int, run);
        Lesson l;
        l.tickMoveBox(run == 3 ? 2 : 1); // the other row's box changes nothing here
        Recorder rec(l.form);
        (run == 3 ? l.form.Command3 : l.form.Command4).click();
        QCOMPARE(rec.writes.filter(QRegularExpression("^Line")), QStringList{});
        // A run must also leave the other row's berths alone: 9 and up for the upper run, 0 to 8
        // and the markers for the lower one.
        QCOMPARE(rec.writes.filter(run == 3 ? QRegularExpression("Shape1\\((9|1\\d|2\\d)\\)")
                                            : QRegularExpression("Shape1\\([0-8]\\)\\.|Shape2")),
                 QStringList{});
    }

    void aSecondRunFindsTheFillsAndMovesTheMarksBackToTheFirstChild()
    {
        Lesson l;
        Form& f = l.form;
        l.tickMoveBox(1);
        f.Command3.click();
        f.Command1.click();
        // The start press brings the children back but clears neither fills, markers nor the tick,
        // so the second run begins with everything at its end position.
        QCOMPARE(f.Shape1[0].FillStyle(), 0);
        QVERIFY(f.Shape2[5].Visible());
        QCOMPARE(f.Line1[2].X1(), 9000.f);
        Recorder rec(f);
        f.Command3.click();
        // The tick is not reset beforehand; the first child's own write takes it from 9000
        // straight back to 1100.
        QCOMPARE(rec.of("Line1(2)").first(), "X1=1100");
        QCOMPARE(rec.of("Line1(2)").last(), "X2=9000");
    }

    // Phase 1 walks at the speed box's pace; a new speed typed during the fixed 10 ms walks
    // to the ellipsis label takes effect with the next child in a berth.
    void aSpeedTypedDuringTheEllipsisWalksWaitsForTheNextPhase()
    {
        Lesson l;
        QList<quint32> lengths;
        quint32 last = 0;
        // Called once for each wait of the run, so the difference from the previous call is the
        // length of one pass.
        l.runtime.onEvents = [&] {
            lengths << l.runtime.now - last;
            last = l.runtime.now;
            // The 67th pass is the first of child 6, just after the 66 passes of the six children
            // in berths, so the new speed arrives when the ellipsis walks have begun.
            if (lengths.size() == 6 * 11 + 1)
                l.form.Combo1.userSetText(" 5");
        };
        l.form.Command3.click();
        QCOMPARE(lengths.size(), 18 * 11);
        QCOMPARE(lengths.mid(0, 66), QList<quint32>(66, 100));
        // Three children with eleven passes each keep the fixed 10 ms despite the new speed. The
        // nine after them, 99 passes, take 50 ms each.
        QCOMPARE(lengths.mid(66, 33), QList<quint32>(33, 10));
        QCOMPARE(lengths.mid(99), QList<quint32>(99, 50));
    }

    void aRunEndedByQuitWritesNothingMore()
    {
        Lesson l;
        l.tickMoveBox(1);
        l.runtime.onEvents = [&] {
            // Three children with eleven passes and five more make 38, so the quit comes in the
            // middle of child 3's walk.
            if (l.runtime.processed == 11 * 3 + 5)
                l.form.Command2.click();
        };
        Recorder rec(l.form);
        l.form.Command3.click();
        // Five of child 3's eleven steps up from 1680 give 1025. As this is the last write, its
        // berth stays empty and the idle writes that would enable the start button never come.
        QCOMPARE(rec.writes.last(), "Image3(3).Top=" + num(1680 - 5 * 131));
        QCOMPARE(l.form.Shape1[3].FillStyle(), 1);
        QVERIFY(!l.form.Command1.Enabled());
    }

    // The whole three-per-tent run in the real event loop at the fastest listed speed.
    void aRealRunEndsWithTheTentsFullAndSixLeftOver()
    {
        Form form;
        QtRuntime runtime;
        lesson::Lesson handlers(form, runtime);
        FormView view(form);
        // Loaded only after the handlers and the view are attached to the form, so both are in
        // place for whatever loading sets off.
        form.Load();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.widget(form.Command1.id()), Qt::LeftButton);
        static_cast<QComboBox*>(view.widget(form.Combo1.id()))->setCurrentIndex(0); // " 1"
        QCOMPARE(form.Combo1.Text(), " 1");
        QTest::mouseClick(view.widget(form.Check1[0].id()), Qt::LeftButton);
        // Clicked near its left edge instead of the centre; the check of its value confirms that
        // the click took effect.
        QTest::mouseClick(view.widget(form.Check1[1].id()), Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(form.Check1[1].Value(), 1);
        QTest::mouseClick(view.widget(form.Command3.id()), Qt::LeftButton);
        // The run plays on in the event loop, resumed by the runtime's timer.
        QTRY_VERIFY_WITH_TIMEOUT(form.Command1.Enabled(), 120000);

        QVERIFY(QTest::qWaitFor([&] { return view.isVisible(); }));
        const QImage img = view.grab().toImage();
        // Where the scene box's corner lies in the grabbed window, in pixels. The px helper adds
        // it after dividing by 15 twips to the pixel.
        const QPoint scene(16, 56);
        const auto px = [&](int xTwips, int yTwips) {
            return img.pixelColor(scene + QPoint(qRound(xTwips / 15.0), qRound(yTwips / 15.0)));
        };
        for (int j = 0; j <= 8; ++j) {
            const auto& g = info(find("Shape1", j)).geometry;
            QCOMPARE(px(g[0] + 187, g[1] + 187), QColor(255, 0, 0)); // a red disc
            QCOMPARE(px(g[0] + 187, g[1] + 15), QColor(0, 0, 255));  // in its blue ring
        }
        // The six markers stand 400 twips apart, and the offset of 187 reaches the inside of each
        // disc, as it does for the berths.
        for (int m = 0; m < 6; ++m)
            QCOMPARE(px(6625 + 400 * m + 187, 720 + 187), QColor(255, 0, 0));
        // The lower row is untouched: an empty ring over the tent.
        QCOMPARE(px(600 + 187, 3480 + 15), QColor(0, 0, 255));
        QVERIFY(px(600 + 187, 3480 + 187) != QColor(255, 0, 0));
        // The red progress tick stands at 9000 twips, past the right end tick at 6600.
        QCOMPARE(px(9000, 1600), QColor(255, 0, 0));
        QCOMPARE(px(6600, 1600), QColor(0, 0, 255));
        // No child is left in view: where the crowd stood is white.
        QCOMPARE(px(10200 + 300, 240 + 500), QColor(255, 255, 255));
    }
};

QTEST_MAIN(RunsTest)
#include "test_runs.moc"
