// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The speed box's reading, the step pause on a scripted clock, and the walk of one child.

#include "animation/pause.h"
#include "animation/speed.h"
#include "animation/walk.h"
#include "support.h"

#include <QtTest>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>

using namespace animation;
using testing::Recorder;
using testing::ScriptedRuntime;

// Sets LC_NUMERIC to a locale whose decimal point is a comma: an installed one, or else the
// one the suite made for this test with localedef in the folder TENT_COMMA_LOCALES, which a
// machine with no such locale generated still has the sources of. LOCPATH is set only for
// the one call: with it set, glibc finds no locale outside that folder.
static bool setCommaLocale()
{
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") || setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        return true;
    const QByteArray made = qgetenv("TENT_COMMA_LOCALES");
    if (made.isEmpty())
        return false;
    qputenv("LOCPATH", made);
    const bool set = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    qunsetenv("LOCPATH");
    return set;
}

class AnimationTest : public QObject
{
    Q_OBJECT
private slots:
    void theSpeedBoxTextGivesItsDelay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms");
        const auto row = [](const char* name, const QString& text, int ms) {
            QTest::newRow(name) << text << ms;
        };
        // The list entries.
        row("list 1", " 1", 10);
        // The delay in milliseconds is ten times the number read. The blank in front is skipped,
        // so " 5" reads as 5 and gives 50.
        row("list 5", " 5", 50);
        row("list 10", "10", 100);
        row("list 100", "100", 1000);
        // Typed texts, with halves going to the even neighbour.
        row("2.5", "2.5", 25);
        // 0.25 gives 2.5 ms, halfway between 2 and 3, and goes to 2; 0.75 gives 7.5 and goes to 8.
        // Rounding halves up would make 3 of the first and 1 of the 0.05 below.
        row("0.25 rounds to even 2", "0.25", 2);
        row("0.75 rounds to even 8", "0.75", 8);
        row("0.05 rounds to even 0", "0.05", 0);
        // Blanks are dropped even between digits, so this is the number 10, not a 1 with something
        // after it.
        row("blank inside", "1 0", 100);
        row("tab and line feed anywhere", "\t2\n0 ", 200);
        row("trailing letters", "12abc", 120);
        row("second point ends it", "1.2.3", 12);
        row("leading point", ".5", 5);
        row("trailing point", "5.", 50);
        row("plus sign", "+3", 30);
        row("negative", "-5", -50);
        // The exponent applies before the factor of ten: 25e-1 is 2.5, which gives 25 ms.
        row("exponent", "25e-1", 25);
        row("exponent with sign", "1E+1", 100);
        row("blank inside the exponent", "1e 1", 100);
        // An exponent mark counts only when digits follow it. Without them the number ends before
        // the e, and the 1 that is left gives 10 ms.
        row("exponent without digits", "1e", 10);
        row("exponent sign without digits", "1e+", 10);
        row("comma is no point", "1,5", 10);
        // No leading number.
        row("empty", "", 0);
        row("letters", "abc", 0);
        row("zero", "0", 0);
        row("lone sign", "-", 0);
        row("lone point", ".", 0);
        row("lone e", "e", 0);
        row("exponent first", "e5", 0);
        row("radix prefix", "&H10", 0);
        // The leading 0 is read and the x ends the number, so the 10 behind it is not taken as
        // hexadecimal 16.
        row("C radix prefix", "0x10", 0);
        // Beyond the 32-bit range: clamped.
        row("1e400", "1e400", INT_MAX);
        row("-1e400", "-1e400", INT_MIN);
        row("1e-400 is zero", "1e-400", 0);
        row("forty digits", QString(40, '9'), INT_MAX);
        row("huge exponent", "1e99999999999999999999", INT_MAX);
        row("tiny long mantissa", "0." + QString(400, '0') + "1", 0);
        // The zeros and the exponent must be weighed together: 400 zeros and a 1 make 10^-401, and
        // e402 lifts that to 10, hence 100 ms. Giving up early on either one alone would return 0
        // or INT_MAX.
        row("long mantissa with a large exponent", "0." + QString(400, '0') + "1e402", 100);
        row("largest that fits", "214748364.7", INT_MAX);
        // Ten times this is 2147483647.5. The half goes to the even neighbour 2147483648, one past
        // INT_MAX, so the range check has to hold after the rounding too.
        row("its half rounds out of range", "214748364.75", INT_MAX);
        // Ten times this is exactly -2147483648, which still fits because the negative range
        // reaches one further than the positive.
        row("smallest that fits", "-214748364.8", INT_MIN);
        // A Japanese input method's full-width forms.
        row("full-width digits", "１０", 100);
        row("full-width point", "２．５", 25);
        row("ideographic space", "\u3000１", 10);
        // U+0663 is a decimal digit in Unicode, but neither an ASCII nor a full-width one, so the
        // reading stops after the 1.
        row("other scripts end the number", "1\u0663", 10);
    }
    void theSpeedBoxTextGivesItsDelay()
    {
        QFETCH(QString, text);
        QFETCH(int, ms);
        QCOMPARE(speedBoxDelay(text.toStdString()), ms);
    }

    // The reader takes UTF-8 as bytes. Only whole, well-formed full-width forms read as their
    // ASCII forms; a sequence that is broken, overlong or anything else ends the number
    // where it starts.
    void onlyWellFormedUtf8ReadsAsFullWidthForms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("ms");
        const auto row = [](const char* name, const std::string& text, int ms) {
            QTest::newRow(name) << QByteArray::fromStdString(text) << ms;
        };
        row("full-width E", "１Ｅ２", 1000);
        row("full-width small e", "１ｅ２", 1000);
        row("full-width minus", "－２", -20);
        // C0 B1 carries the bits of 0x31, the ASCII 1. A lenient decoder would read 11 here and
        // give 110 ms.
        row("overlong one", "1\xC0\xB1", 10);
        row("three-byte overlong one", "1\xE0\x80\xB1", 10);
        row("full-width one cut short at the end", "1\xEF\xBC", 10);
        // The two pieces are joined at run time because a hex escape swallows every hex digit
        // after it: written together, the 2 would become part of the escape. Skipping the broken
        // bytes instead of stopping at them would give 120.
        row("full-width form cut short before a digit", std::string("1\xEF\xBC") + "2", 10);
        row("lone continuation byte", std::string("2\x91") + "0", 20);
        // EF BD 9F is U+FF5F, while the full-width copies of ASCII end at U+FF5E.
        row("just past the full-width forms", "1\xEF\xBD\x9F", 10);
        row("byte order mark first", std::string("\xEF\xBB\xBF") + "10", 0);
        // The explicit length 2 keeps the NUL in the string. The 2 behind it tells stopping from
        // skipping: a reader that skipped the NUL would give 120.
        row("NUL ends the number", std::string("1\0", 2) + "2", 10);
    }
    void onlyWellFormedUtf8ReadsAsFullWidthForms()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, ms);
        // The view gets the array's own size, so the text passes the NUL in one of the rows and
        // reaches the reader whole.
        QCOMPARE(speedBoxDelay(std::string_view(text.constData(), std::size_t(text.size()))), ms);
    }

    // The speed box holds at most 32,767 characters, but the reader takes any length: it
    // reads the number and stops where the number ends, whatever follows.
    void aLongTextReadsAsItsLeadingNumber_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("ms");
        constexpr int tenMiB = 10 << 20;
        QTest::newRow("10 then 10 MiB of letters") << "10" + QByteArray(tenMiB, 'x') << 100;
        QTest::newRow("10 MiB of digits") << QByteArray(tenMiB, '7') << INT_MAX;
        QTest::newRow("10 MiB of zeros, a point and a 5") << QByteArray(tenMiB, '0') + ".5" << 5;
        QTest::newRow("a point, 10 MiB of zeros and a 1")
            << "." + QByteArray(tenMiB, '0') + "1" << 0;
        QTest::newRow("10 MiB of blanks then 5") << QByteArray(tenMiB, ' ') + "5" << 50;
        // 10,485,760 ones with the exponent -10,485,759 make 1.111…, so the delay is 11. The count
        // of digits and the exponent nearly cancel, and neither may be cut short.
        QTest::newRow("10 MiB of digits then a large negative exponent")
            << QByteArray(tenMiB, '1') + "e-10485759" << 11;
        QTest::newRow("a NUL then 10 MiB of digits")
            << QByteArray(1, '\0') + QByteArray(tenMiB, '1') << 0;
    }
    void aLongTextReadsAsItsLeadingNumber()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, ms);
        QCOMPARE(speedBoxDelay(std::string_view(text.constData(), std::size_t(text.size()))), ms);
    }

    // The reader keeps 800 significant digits; a digit further on still decides the
    // rounding of a number that lies exactly halfway between two doubles. 2^-1075 lies
    // halfway between 0 and the smallest double: as it is it reads as 0 (halves to even),
    // and any nonzero digit after it makes it the smallest double.
    void digitsPastTheEightHundredthStillDecideTheRounding()
    {
        // 2^-1075 equals 5^1075 / 10^1075, so its significant digits are those of 5^1075. That is
        // far too large for a built-in integer, so it is kept as text and multiplied by 5 again
        // and again.
        std::string digits = "1"; // 5^1075, most significant digit first
        for (int k = 0; k < 1075; ++k) {
            int carry = 0;
            // Goes from the last digit to the first, as on paper. The carry is at most 4, since 9
            // * 5 + 4 = 49, so one new digit in front is enough: "5" becomes a 5 with carry 2,
            // then "25".
            for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
                const int d = (*it - '0') * 5 + carry;
                *it = char('0' + d % 10);
                carry = d / 10;
            }
            if (carry)
                digits.insert(digits.begin(), char('0' + carry));
        }
        // Padding the fraction to 1075 places is the division by 10^1075.
        const std::string half = "0." + std::string(1075 - digits.size(), '0') + digits;
        // The halfway number itself has to fit into the digits the reader keeps. Only then does
        // the 1 appended after 300 more zeros lie beyond them and decide alone.
        QVERIFY(digits.size() < 800);
        const std::string above = half + std::string(300, '0') + "1";
        QCOMPARE(numericValue(half), 0.0);
        QCOMPARE(numericValue(above), std::numeric_limits<double>::denorm_min());
        QCOMPARE(numericValue(half + std::string(300, '0')), 0.0);
        // With e1 the number is no longer near a tie at zero but just above five times the
        // smallest double; strtod supplies the value to match.
        QCOMPARE(numericValue(above + "e1"), std::strtod((above + "e1").c_str(), nullptr));
    }

    void theDecimalPointIsAPeriodWhateverTheLocale()
    {
        const char* before = setlocale(LC_NUMERIC, nullptr);
        const std::string saved = before ? before : "C";
        if (!setCommaLocale())
            TENT_SKIP("no locale with a decimal comma: neither installed nor made in "
                      "TENT_COMMA_LOCALES (localedef, from Debian's locales)");
        const int ms = speedBoxDelay("2.5");
        const int comma = speedBoxDelay("2,5");
        setlocale(LC_NUMERIC, saved.c_str());
        QCOMPARE(ms, 25);
        QCOMPARE(comma, 20);
    }

    void aPauseOfZeroOrLessProcessesNoEvent_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("0") << 0;
        // Taken as an unsigned length, -50 would be a wait of more than 49 days.
        QTest::newRow("-50") << -50;
        QTest::newRow("INT_MIN") << INT_MIN;
    }
    void aPauseOfZeroOrLessProcessesNoEvent()
    {
        QFETCH(int, ms);
        ScriptedRuntime rt;
        scene::Form form;
        Pace pace(rt, form.Combo1);
        QVERIFY(rt.play(Pause(pace, ms)));
        QCOMPARE(rt.processed, 0);
    }

    // A spinning clock shows every reading; the pause ends at the first reading that lies
    // at least ms after the start, wherever the 32-bit counter stands.
    void aPauseNeverEndsEarlyAndSpansTheWrapOfTheCounter_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::addColumn<quint32>("stepMs");
        QTest::newRow("from 0, 1 ms readings") << 0u << 1u;
        // This lies 16 below 2^32, so the counter passes zero after 16 of the 100 readings.
        QTest::newRow("just below 2^32") << 0xFFFFFFF0u << 1u;
        QTest::newRow("just below 2^31") << 0x7FFFFFF0u << 1u;
        QTest::newRow("coarse 7 ms readings across 2^32") << 0xFFFFFFFAu << 7u;
    }
    void aPauseNeverEndsEarlyAndSpansTheWrapOfTheCounter()
    {
        QFETCH(quint32, start);
        QFETCH(quint32, stepMs);
        ScriptedRuntime rt;
        rt.sleeps = false;
        rt.now = start;
        rt.stepMs = stepMs;
        scene::Form form;
        Pace pace(rt, form.Combo1);
        QVERIFY(rt.play(Pause(pace, 100)));
        // Unsigned subtraction gives the true distance even across the wrap: a reading of 1 after
        // a start at 0xFFFFFFFA is 7 ms later.
        const quint32 elapsed = rt.now - start;
        QVERIFY2(elapsed >= 100 && elapsed < 100 + stepMs, qPrintable(QString::number(elapsed)));
        // The division rounds up: readings 7 ms apart need (100 + 6) / 7 = 15 rounds, and the
        // pause ends at 105 ms.
        QCOMPARE(rt.processed, int((100 + stepMs - 1) / stepMs));
    }

    void aSleepingPauseWaitsForTheRestInOneGo()
    {
        ScriptedRuntime rt;
        rt.sleeps = true;
        scene::Form form;
        Pace pace(rt, form.Combo1);
        QVERIFY(rt.play(Pause(pace, 100)));
        QCOMPARE(rt.processed, 1);
        QCOMPARE(rt.now, 100u);
    }

    void aPauseReportsTheEndOfTheProgram()
    {
        ScriptedRuntime rt;
        rt.sleeps = false;
        rt.onEvents = [&] {
            // Ends the program in the third round, long before the 100 ms are over. The pause must
            // give up there, without a fourth round.
            if (rt.processed == 3)
                rt.end();
        };
        scene::Form form;
        Pace pace(rt, form.Combo1);
        QVERIFY(!rt.play(Pause(pace, 100)));
        QCOMPARE(rt.processed, 3);
    }

    // Child 0 walks from the crowd (9840, 240) to berth Shape1(0) at (600, 700).
    void aDriftWalkWritesItsElevenStepsThenGoesHome()
    {
        scene::Form form;
        ScriptedRuntime rt;
        Pace pace(rt, form.Combo1);
        QList<quint32> pauses;
        rt.onEvents = [&] { pauses << rt.now; };
        Recorder rec(form);
        QVERIFY(rt.play(Walk(form, pace, 0, form.Shape1[0].Left(), form.Shape1[0].Top(), 350,
                             Rule::Drift, Delay::SpeedBox, Ending::RestoreAndHide)));
        QStringList expected;
        // The step is (600 - 9840) / 10 = -924. The first write repeats the starting Left, so the
        // eleventh lands exactly on 600.
        const int lefts[] = {9840, 8916, 7992, 7068, 6144, 5220, 4296, 3372, 2448, 1524, 600};
        // Top moves before its first write: (240 - 700 + 350) / 10 = -11 is taken off each time,
        // which gives 251 to 361, one step past the 350 aimed at.
        for (int pass = 0; pass < 11; ++pass)
            expected << QString("Image3(0).Left=%1").arg(lefts[pass])
                     << QString("Image3(0).Top=%1").arg(251 + 11 * pass);
        // The child is put back in the crowd first and hidden last, after the eleventh pause.
        expected << "Image3(0).Left=9840"
                 << "Image3(0).Top=240"
                 << "Image3(0).Visible=False";
        QCOMPARE(rec.writes, expected);
        // Each step paused for the speed box's "10": 100 ms.
        QCOMPARE(pauses.size(), 11);
        QCOMPARE(pauses.last(), 1100u);
    }

    void aLevelWalkKeepsOneHeight_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<float>("TX");
        QTest::addColumn<float>("TY");
        QTest::addColumn<float>("R");
        QTest::addColumn<int>("ending");
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("step");
        QTest::newRow("child 6 to the upper ellipsis")
            << 6 << 3840.f << 600.f << 350.f << int(Ending::RestoreAndHide) << 577.f << -624.f;
        QTest::newRow("child 12 to its waiting spot")
            << 12 << 6590.f << 360.f << 0.f << int(Ending::HideOnly) << 396.f << -469.f;
    }
    void aLevelWalkKeepsOneHeight()
    {
        QFETCH(int, k);
        QFETCH(float, TX);
        QFETCH(float, TY);
        QFETCH(float, R);
        QFETCH(int, ending);
        QFETCH(float, top);
        QFETCH(float, step);
        scene::Form form;
        ScriptedRuntime rt;
        Pace pace(rt, form.Combo1);
        auto& child = form.Image3[std::int16_t(k)];
        // Read before the walk, which overwrites both; the expected positions are counted from
        // here.
        const float L0 = child.Left(), T0 = child.Top();
        Recorder rec(form);
        QVERIFY(rt.play(Walk(form, pace, std::int16_t(k), TX, TY, R, Rule::Level, Delay::SpeedBox,
                             Ending(ending))));
        const QStringList lefts = rec.of(QString("Image3(%1)").arg(k)).filter("Left=");
        const QStringList tops = rec.of(QString("Image3(%1)").arg(k)).filter("Top=");
        const bool home = Ending(ending) == Ending::RestoreAndHide;
        // Going home writes Left a twelfth time, while HideOnly leaves the child at its target.
        QCOMPARE(lefts.size(), home ? 12 : 11);
        for (int pass = 0; pass < 11; ++pass) {
            QCOMPARE(lefts[pass], QString("Left=%1").arg(double(L0 + pass * step)));
            QCOMPARE(tops[pass], QString("Top=%1").arg(double(top)));
        }
        QCOMPARE(lefts[10], QString("Left=%1").arg(double(TX)));
        QVERIFY(!child.Visible());
        QCOMPARE(child.Left(), home ? L0 : TX);
        QCOMPARE(child.Top(), home ? T0 : top);
    }

    void aTargetToTheRightGivesAPositiveStep()
    {
        scene::Form form;
        ScriptedRuntime rt;
        Pace pace(rt, form.Combo1);
        // Set before the recorder exists, so this write is not counted. The step is then (9840 -
        // 600) / 10 = +924.
        form.Image3[5].setLeft(600);
        Recorder rec(form);
        QVERIFY(rt.play(
            Walk(form, pace, 5, 9840, 700, 350, Rule::Drift, Delay::Fixed10, Ending::HideOnly)));
        const QStringList lefts = rec.of("Image3(5)").filter("Left=");
        QCOMPARE(lefts.size(), 11);
        QCOMPARE(lefts.first(), "Left=600");
        QCOMPARE(lefts[1], "Left=1524");
        QCOMPARE(lefts.last(), "Left=9840");
    }

    // From Top 43.3 the vertical difference 43.3 − 360 + 350 must be rounded once: rounded
    // after each operation it comes out a little larger, and every Top after it drifts.
    void theVerticalDifferenceIsRoundedOnce()
    {
        scene::Form form;
        ScriptedRuntime rt;
        Pace pace(rt, form.Combo1);
        form.Image3[0].setTop(43.3f);
        Recorder rec(form);
        QVERIFY(rt.play(
            Walk(form, pace, 0, 600, 360, 350, Rule::Drift, Delay::Fixed10, Ending::HideOnly)));
        const QStringList tops = rec.of("Image3(0)").filter("Top=");
        QCOMPARE(tops.size(), 11);
        // A tenth of 33.3 is 3.33, so the first Tops are 39.97 and 36.64. The expected texts are
        // the nearest floats written out in full, so that an error in the last bit shows.
        QCOMPARE(tops[0], "Top=39.970001220703125");
        QCOMPARE(tops[1], "Top=36.639999389648438");
    }

    void aWalkWithAStepOfZeroStillEnds()
    {
        scene::Form form;
        ScriptedRuntime rt;
        Pace pace(rt, form.Combo1);
        Recorder rec(form);
        // Child 9 stands at Left 9600: straight down to a target below it.
        QVERIFY(rt.play(
            Walk(form, pace, 9, 9600, 700, 350, Rule::Drift, Delay::Fixed10, Ending::HideOnly)));
        const QStringList lefts = rec.of("Image3(9)").filter("Left=");
        QCOMPARE(lefts.size(), 11);
        // Left is written on each pass although it does not change, and the number of passes
        // cannot depend on Left coming nearer to its target.
        QCOMPARE(lefts.count("Left=9600"), 11);
        // From Top 0 towards 700 - 350 the drop is 35 a step, and it is taken eleven times: 385.
        QCOMPARE(form.Image3[9].Top(), 11 * 35.f);
    }

    // Each step pause reads the speed box afresh; a fixed-delay walk ignores it.
    void aNewSpeedAppliesFromTheNextStepPause()
    {
        scene::Form form;
        ScriptedRuntime rt;
        Pace pace(rt, form.Combo1);
        QList<quint32> lengths;
        quint32 last = 0;
        rt.onEvents = [&] {
            lengths << rt.now - last;
            last = rt.now;
            // The change comes during the third pause, which keeps its 100 ms; the fourth is the
            // first to last 50.
            if (lengths.size() == 3)
                form.Combo1.userSetText(" 5");
        };
        QVERIFY(rt.play(Walk(form, pace, 0, 600, 700, 350, Rule::Drift, Delay::SpeedBox,
                             Ending::RestoreAndHide)));
        QCOMPARE(lengths.mid(0, 4), (QList<quint32>{100, 100, 100, 50}));
        QCOMPARE(lengths.size(), 11);

        lengths.clear();
        // The clock runs on from the first walk, so the first length has to be measured from here.
        last = rt.now;
        rt.onEvents = [&] {
            lengths << rt.now - last;
            last = rt.now;
            // Obeying this text would make each following pause 1000 ms long instead of 10.
            form.Combo1.userSetText("100");
        };
        QVERIFY(rt.play(Walk(form, pace, 6, 3840, 600, 350, Rule::Level, Delay::Fixed10,
                             Ending::RestoreAndHide)));
        QCOMPARE(lengths, QList<quint32>(11, 10));
    }

    void aWalkEndedByQuitTouchesTheChildNoMore()
    {
        scene::Form form;
        ScriptedRuntime rt;
        Pace pace(rt, form.Combo1);
        rt.onEvents = [&] {
            if (rt.processed == 4)
                rt.end();
        };
        Recorder rec(form);
        QVERIFY(!rt.play(Walk(form, pace, 0, 600, 700, 350, Rule::Drift, Delay::SpeedBox,
                              Ending::RestoreAndHide)));
        // Four steps of two writes each. The walk stops inside the fourth pause, so neither the
        // way home nor the hiding is written, and the last Top is 251 + 3 * 11 = 284.
        QCOMPARE(rec.writes.size(), 8);
        QCOMPARE(rec.writes.last(), "Image3(0).Top=284");
        QVERIFY(form.Image3[0].Visible());
    }
};

// The form is driven without any widget, so the tests run without a graphical application.
QTEST_GUILESS_MAIN(AnimationTest)
#include "test_animation.moc"
