// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The start button's first press and the restarts after runs, and the number-line toggles
// of both groups, checked through the model and on a few pixels of the grabbed scene.

#include "desktop/formview.h"
#include "lesson/lesson.h"
#include "support.h"

#include <QtTest>

using namespace scene;
using testing::Recorder;
using testing::ScriptedRuntime;

namespace {

using Lesson = testing::ScriptedLesson;

// The elements of one number-line group, to run the same table for both.
struct Group {
    CheckBox& numberLineBox;
    CheckBox& moveBox;
    std::array<Line*, 5> lines; // end ticks, count bar, progress tick, progress bar
    std::function<void(std::int16_t)>& click;
    QString otherPrefix;
};

Group group(Form& f, int g)
{
    if (g == 1)
        return {f.Check1[0],
                f.Check1[1],
                {&f.Line1[0], &f.Line1[1], &f.Line2[0], &f.Line1[2], &f.Line2[2]},
                f.Check1_Click,
                "Check2"};
    return {f.Check2[0],
            f.Check2[1],
            {&f.Line1[3], &f.Line1[4], &f.Line2[1], &f.Line1[5], &f.Line2[3]},
            f.Check2_Click,
            "Check1"};
}

QString otherGroupsElements(int g)
{
    return g == 1 ? "Check2|Line1\\([345]\\)|Line2\\([13]\\)"
                  : "Check1|Line1\\([012]\\)|Line2\\([02]\\)";
}

// Everything a handler may change, to compare two moments of the scene.
QList<QVariant> snapshot(const Form& f)
{
    QList<QVariant> s{QString::fromStdString(f.Caption())};
    for (int id = 0; id < elementCount(); ++id) {
        const State& st = f.state(id);
        s << st.visible << st.enabled << st.left << st.top << st.x2 << st.y2 << st.value
          << st.fillStyle << QString::fromStdString(st.text);
    }
    return s;
}

} // namespace

class LessonTest : public QObject
{
    Q_OBJECT
private slots:
    void theFirstPressShowsTheSceneReadyForARun()
    {
        Lesson l;
        Form& f = l.form;
        f.Command1.click();
        QCOMPARE(f.Command1.Caption(), "入り直し");
        QVERIFY(f.gamen.Visible() && !f.Image1.Visible());
        QVERIFY(f.Command3.Visible() && f.Command3.Enabled());
        QVERIFY(f.Command4.Visible() && f.Command4.Enabled());
        for (auto* c : {&f.Check1[0], &f.Check1[1], &f.Check2[0], &f.Check2[1]})
            QVERIFY(c->Visible() && c->Enabled() && c->Value() == 0);
        for (int j = 0; j < 24; ++j)
            QCOMPARE(f.Shape1[std::int16_t(j)].FillStyle(), 1);
        for (int m = 0; m < 6; ++m)
            QVERIFY(!f.Shape2[std::int16_t(m)].Visible());
        for (int n = 0; n < 6; ++n)
            QVERIFY(!f.Line1[std::int16_t(n)].Visible());
        QVERIFY(!f.Line2[0].Visible() && !f.Line2[1].Visible());
        // The progress bars keep their stubs at the left ends of the number lines.
        QVERIFY(f.Line2[2].Visible() && f.Line2[3].Visible());
        QCOMPARE(f.Line2[2].X2(), 615.f);
        for (int k = 0; k < 18; ++k) {
            const auto& built = info(find("Image3", k)).geometry;
            QVERIFY(f.Image3[std::int16_t(k)].Visible());
            QCOMPARE(f.Image3[std::int16_t(k)].Left(), float(built[0]));
            QCOMPARE(f.Image3[std::int16_t(k)].Top(), float(built[1]));
        }
    }

    void theStartHandlerNeverWritesACheckBoxValueOrTheProgressMarks()
    {
        Lesson l;
        Recorder rec(l.form);
        l.form.Command1.click();
        l.form.Command1.click();
        QCOMPARE(rec.writes.filter(QRegularExpression("^Check.*\\.(Value|Enabled)=")),
                 QStringList{});
        QCOMPARE(rec.writes.filter(QRegularExpression("\\.(X1|X2|Y2)=")), QStringList{});
        QCOMPARE(rec.writes.filter(QRegularExpression("^Line2\\([23]\\)")), QStringList{});
    }

    void twoPressesInARowChangeNothing()
    {
        Lesson l;
        l.form.Command1.click();
        const auto first = snapshot(l.form);
        l.form.Command1.click();
        QCOMPARE(snapshot(l.form), first);
    }

    // After both runs, a restart clears the fills of a row only while its move box is clear.
    void aRestartKeepsTheFillsOfARowWhoseMoveBoxIsTicked_data()
    {
        QTest::addColumn<bool>("upperMoves");
        QTest::addColumn<bool>("lowerMoves");
        QTest::newRow("both clear") << false << false;
        QTest::newRow("upper ticked") << true << false;
        QTest::newRow("lower ticked") << false << true;
        QTest::newRow("both ticked") << true << true;
    }
    void aRestartKeepsTheFillsOfARowWhoseMoveBoxIsTicked()
    {
        QFETCH(bool, upperMoves);
        QFETCH(bool, lowerMoves);
        Lesson l;
        Form& f = l.form;
        f.Command1.click();
        const auto afterFirstPress = snapshot(f);
        if (upperMoves) {
            f.Check1[0].click();
            f.Check1[1].click();
        }
        if (lowerMoves) {
            f.Check2[0].click();
            f.Check2[1].click();
        }
        f.Command3.click();
        QVERIFY(!f.Command3.Enabled() && !f.Command4.Enabled());
        f.Command1.click();
        QVERIFY(f.Command3.Enabled() && f.Command4.Enabled());
        f.Command4.click();
        f.Command1.click();

        for (int j = 0; j <= 8; ++j)
            QCOMPARE(f.Shape1[std::int16_t(j)].FillStyle(), upperMoves ? 0 : 1);
        for (int m = 0; m < 6; ++m)
            QCOMPARE(f.Shape2[std::int16_t(m)].Visible(), upperMoves);
        for (int j = 9; j <= 21; ++j)
            QCOMPARE(f.Shape1[std::int16_t(j)].FillStyle(), lowerMoves ? 0 : 1);
        QCOMPARE(f.Shape1[22].FillStyle(), 1);
        QCOMPARE(f.Shape1[23].FillStyle(), 1);
        for (int k = 0; k < 18; ++k) {
            const auto& built = info(find("Image3", k)).geometry;
            QVERIFY(f.Image3[std::int16_t(k)].Visible());
            QCOMPARE(f.Image3[std::int16_t(k)].Left(), float(built[0]));
            QCOMPARE(f.Image3[std::int16_t(k)].Top(), float(built[1]));
        }
        // The progress marks stay at the count the last run reached.
        QCOMPARE(f.Line1[2].X1(), upperMoves ? 9000.f : 600.f);
        QCOMPARE(f.Line1[5].X1(), lowerMoves ? 9000.f : 600.f);
        QCOMPARE(f.Line1[2].Visible(), upperMoves);
        if (!upperMoves && !lowerMoves)
            QCOMPARE(snapshot(f), afterFirstPress);
    }

    void unTickingAMoveBoxBeforeTheRestartIsEnoughToClearItsRow()
    {
        Lesson l;
        Form& f = l.form;
        f.Command1.click();
        f.Check1[0].click();
        f.Check1[1].click();
        f.Command3.click();
        f.Check1[1].click();
        f.Command1.click();
        QCOMPARE(f.Shape1[0].FillStyle(), 1);
        QVERIFY(!f.Shape2[0].Visible());
        QVERIFY(f.Line1[0].Visible()); // the number-line box is still ticked
    }

    // One row per line of the toggles' table: the state before, the box clicked, the Click
    // calls in order, the state after and the five lines: Shown, Hidden or Unchanged.
    void aClickOnANumberLineBoxFollowsTheTable_data()
    {
        QTest::addColumn<int>("g");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QList<int>>("calls");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("lines"); // end, end, count bar, progress tick, progress bar
        for (int g : {1, 2}) {
            const auto row = [g](const char* name, const char* before, int clicked,
                                 QList<int> calls, const char* after, const char* lines) {
                QTest::addRow("Check%d %s", g, name)
                    << g << QString(before) << clicked << calls << QString(after) << QString(lines);
            };
            row("tick the number line", "00", 0, {0}, "10", "SSSHU");
            row("untick the number line", "10", 0, {0}, "00", "HHHHH");
            row("untick the number line while moving", "11", 0, {0, 1}, "00", "HHHHH");
            row("refuse moving without a number line", "00", 1, {1, 1}, "00", "UUUUU");
            row("tick moving", "10", 1, {1}, "11", "UUUSU");
            row("untick moving", "11", 1, {1}, "10", "UUUHH");
        }
    }
    void aClickOnANumberLineBoxFollowsTheTable()
    {
        QFETCH(int, g);
        QFETCH(QString, before);
        QFETCH(int, clicked);
        QFETCH(QList<int>, calls);
        QFETCH(QString, after);
        QFETCH(QString, lines);
        Lesson l;
        l.form.Command1.click();
        Group grp = group(l.form, g);
        if (before[0] == '1')
            grp.numberLineBox.click();
        if (before[1] == '1')
            grp.moveBox.click();
        QCOMPARE(QString("%1%2").arg(grp.numberLineBox.Value()).arg(grp.moveBox.Value()), before);

        QList<bool> was;
        for (Line* line : grp.lines)
            was << line->Visible();
        QList<int> seen;
        auto handler = grp.click;
        grp.click = [&](std::int16_t i) {
            seen << i;
            handler(i);
        };
        Recorder rec(l.form);
        (clicked == 0 ? grp.numberLineBox : grp.moveBox).click();

        QCOMPARE(seen, calls);
        QCOMPARE(QString("%1%2").arg(grp.numberLineBox.Value()).arg(grp.moveBox.Value()), after);
        for (int i = 0; i < 5; ++i) {
            const bool expected = lines[i] == 'S' ? true : lines[i] == 'H' ? false : was[i];
            QVERIFY2(grp.lines[std::size_t(i)]->Visible() == expected,
                     qPrintable(QString::number(i)));
        }
        QCOMPARE(rec.writes.filter(QRegularExpression(otherGroupsElements(g))), QStringList{});
    }

    void theProgressBarIsNeverShownAgainOnceHidden()
    {
        Lesson l;
        Form& f = l.form;
        f.Command1.click();
        f.Check1[0].click();
        f.Check1[1].click();
        f.Check1[1].click(); // hides the tick and the bar
        f.Check1[1].click();
        QVERIFY(f.Line1[2].Visible());
        QVERIFY(!f.Line2[2].Visible());
        f.Command3.click();
        QVERIFY(!f.Line2[2].Visible());
        QCOMPARE(f.Line2[2].X2(), 9000.f); // still moved by the run
    }

    void theSceneShowsRingsStubsAndTicks()
    {
        Lesson l;
        FormView view(l.form);
        l.form.Command1.click();
        QImage img = view.widget(l.form.gamen.id())->grab().toImage();
        // Berth 0 at (40, 47) px: a blue ring with the tent showing through it.
        QCOMPARE(img.pixelColor(40 + 12, 47 + 1), QColor(0, 0, 255));
        QCOMPARE(img.pixelColor(40 + 1, 47 + 12), QColor(0, 0, 255));
        QVERIFY(img.pixelColor(40 + 12, 47 + 12) != QColor(255, 0, 0));
        // The progress bar's red stub at (40, 117), and no end tick yet at x = 40.
        QCOMPARE(img.pixelColor(40, 117), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(40, 130), QColor(255, 255, 255));

        l.form.Check1[0].click();
        img = view.widget(l.form.gamen.id())->grab().toImage();
        QCOMPARE(img.pixelColor(40, 130), QColor(0, 0, 255));  // the left end tick
        QCOMPARE(img.pixelColor(200, 120), QColor(0, 0, 255)); // the count bar
        QCOMPARE(img.pixelColor(440, 107), QColor(0, 0, 255)); // the right end tick

        l.form.Shape1[0].setFillStyle(0);
        img = view.widget(l.form.gamen.id())->grab().toImage();
        QCOMPARE(img.pixelColor(40 + 12, 47 + 12), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(40 + 12, 47 + 1), QColor(0, 0, 255));
    }
};

QTEST_MAIN(LessonTest)
#include "test_lesson.moc"
