// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The scene description's invariants that the lesson relies on, and the element model's
// rules for writes and for the nested Click of a check box.

#include "scene/description.h"
#include "scene/model.h"
#include "scene/naming.h"
#include "support.h"

#include <QtTest>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

using namespace scene;

namespace {

// Checks a fixed table of screen elements, the writable model built from it and the text form of
// its numbers. The table checks go through elements() or look an entry up by name and index, then
// compare positions, sizes and stacking ranks. The model checks each build their own Form, attach
// a recorder or a Click handler first and only then write, so the expected lists hold every call
// in order. The two helpers pass the result of find() on unchecked, so a name given to them must
// exist; index -1 is the default for elements named without one.
const ElementInfo& info(std::string_view name, int index = -1)
{
    return scene::info(find(name, index));
}
int stackOf(std::string_view name, int index = -1) { return info(name, index).stack; }

} // namespace

// Qt Test runs each private slot as a test of its own. The class has no fields, so no test depends
// on another having run.
class SceneTest : public QObject
{
    Q_OBJECT
private slots:
    void everyNameAndIndexIsFoundExactlyOnce()
    {
        // An int argument selects scene::info, which takes a position; the helper above takes a
        // name. If two entries shared a name and index, find() could return only one position and
        // the other would fail here.
        for (int i = 0; i < elementCount(); ++i)
            QCOMPARE(find(info(i).name, info(i).index), i);
        // One past the end: the children run from 0 to 17 and the berths from 0 to 23.
        QCOMPARE(find("Image3", 18), -1);
        QCOMPARE(find("Shape1", 24), -1);
    }

    void everyPictureBoxIsItsPixelSizeTimesFifteen()
    {
        for (const ElementInfo& e : elements()) {
            if (e.kind != Kind::Image)
                continue;
            // Any picture not named here falls through to 41 by 65 pixels, so a new picture of
            // another size needs its own branch in both chains.
            const int w = e.picture == Picture::Title       ? 798
                          : e.picture == Picture::SmallTent ? 80
                          : e.picture == Picture::LargeTent ? 139
                                                            : 41;
            const int h = e.picture == Picture::Title       ? 372
                          : e.picture == Picture::SmallTent ? 48
                          : e.picture == Picture::LargeTent ? 83
                                                            : 65;
            // For example, a small tent 80 pixels wide must be 80 * 15 = 1200 twips wide.
            QCOMPARE(e.geometry[2], w * kTwipsPerPixel);
            QCOMPARE(e.geometry[3], h * kTwipsPerPixel);
        }
    }

    void everySceneElementFitsInTheSceneBox()
    {
        const ElementInfo& box = info("gamen");
        int right = 0, bottom = 0;
        for (const ElementInfo& e : elements()) {
            if (e.container != Container::SceneBox)
                continue;
            const auto& g = e.geometry;
            // A line stores its two end points, so its far edge is the larger coordinate; other
            // kinds store left, top, width and height, so it is a sum.
            const int r = e.kind == Kind::Line ? std::max(g[0], g[2]) : g[0] + g[2];
            const int b = e.kind == Kind::Line ? std::max(g[1], g[3]) : g[1] + g[3];
            QVERIFY2(std::min(g[0], g[1]) >= 0, e.name.data());
            right = std::max(right, r);
            bottom = std::max(bottom, b);
        }
        // Children's coordinates count from the box's own corner, so the limit is its width alone,
        // without its left.
        QVERIFY(right <= box.geometry[2]);
        QVERIFY(bottom <= box.geometry[3]);
        // 615 is a child's width, 41 * 15, which puts this child's left at 11640.
        QCOMPARE(info("Image3", 3).geometry[0] + 615, 12255); // the rightmost child
    }

    void theSceneBoxCoversTheTitlePicture()
    {
        const auto& s = info("gamen").geometry;
        const auto& t = info("Image1").geometry;
        // Both rectangles lie on the form here, so the box's own left and top do count.
        QVERIFY(t[0] >= s[0] && t[1] >= s[1]);
        QVERIFY(t[0] + t[2] <= s[0] + s[2] && t[1] + t[3] <= s[1] + s[3]);
    }

    // Front means a smaller rank.
    void berthsLieInFrontOfTheirTents()
    {
        for (int j = 0; j < 24; ++j) {
            const auto& b = info("Shape1", j).geometry;
            int holder = -1;
            for (int t = 0; t < 6; ++t) {
                const auto& g = info("Image2", t).geometry;
                // The bottom edge is left out because some berths reach below their tent. When
                // several tents match, the last wins: a berth within both 3 and 4 is compared with
                // 4, the one in front.
                if (b[0] >= g[0] && b[0] + b[2] <= g[0] + g[2] && b[1] >= g[1])
                    holder = t;
            }
            QVERIFY2(holder >= 0, qPrintable(QString::number(j)));
            QVERIFY(stackOf("Shape1", j) < stackOf("Image2", holder));
        }
    }

    void theFourLowBerthsOverhangTheirSmallTentByFifteenTwips()
    {
        QList<int> overhanging;
        for (int j = 0; j < 9; ++j) {
            const auto& b = info("Shape1", j).geometry;
            // The first nine berths belong to tents 0 to 2, three each: berth 7 gives 7 / 3 = 2.
            const auto& t = info("Image2", j / 3).geometry;
            const int below = b[1] + b[3] - (t[1] + t[3]);
            if (below > 0) {
                QCOMPARE(below, 15);
                overhanging << j;
            }
        }
        QCOMPARE(overhanging, (QList<int>{3, 4, 5, 7}));
    }

    void childrenWalkInFrontOfTentsBerthsAndLabelsButBehindMarkersAndBars()
    {
        // A smaller rank is nearer the front, so "c <" means the child covers the element and "c
        // >" that it passes behind.
        for (int k = 0; k < 18; ++k) {
            const int c = stackOf("Image3", k);
            for (int t = 0; t < 6; ++t)
                QVERIFY(c < stackOf("Image2", t));
            for (int j = 0; j < 24; ++j)
                QVERIFY(c < stackOf("Shape1", j));
            for (int n = 0; n < 2; ++n)
                QVERIFY(c < stackOf("Label2", n));
            for (int m = 0; m < 6; ++m)
                QVERIFY(c > stackOf("Shape2", m));
            QVERIFY(c > stackOf("Line2", 2) && c > stackOf("Line2", 3));
            QVERIFY(c < stackOf("Line1", 5) && c < stackOf("Line2", 0));
        }
        // In the crowd child 1 covers child 0 exactly.
        QCOMPARE(info("Image3", 0).geometry, info("Image3", 1).geometry);
        QVERIFY(stackOf("Image3", 1) < stackOf("Image3", 0));
        // The second large tent overlaps the first and is drawn over it.
        QVERIFY(stackOf("Image2", 4) < stackOf("Image2", 3));
    }

    void stackingRanksAreUniqueWithinAContainer()
    {
        QSet<QPair<int, int>> seen;
        for (const ElementInfo& e : elements()) {
            if (isWindowed(e.kind)) {
                // Windowed kinds all share -1, so they must be skipped before the uniqueness
                // check.
                QCOMPARE(e.stack, -1);
                continue;
            }
            QVERIFY(e.stack >= 0);
            // The container is part of the key, since the same rank may occur again in another
            // container.
            QVERIFY(!seen.contains({int(e.container), e.stack}));
            seen.insert({int(e.container), e.stack});
        }
    }

    void writesTakeEffectAtOnceAndAreToldOnce()
    {
        Form form;
        testing::Recorder rec(form);
        form.Image3[4].setLeft(123.5f);
        QCOMPARE(form.Image3[4].Left(), 123.5f);
        form.Shape1[3].setFillStyle(0);
        // Repeating a value is still recorded: the recorder hears of writes, not of changes.
        form.Shape1[3].setFillStyle(0);
        QCOMPARE(rec.writes, (QStringList{"Image3(4).Left=123.5", "Shape1(3).FillStyle=0",
                                          "Shape1(3).FillStyle=0"}));
    }

    void aValueWriteThatChangesRaisesClickNestedInsideTheWrite()
    {
        Form form;
        QStringList calls;
        form.Check2_Click = [&](std::int16_t i) {
            // Reading Value inside the handler shows that the new value is stored before Click is
            // raised.
            calls << QStringLiteral("Check2(%1) Value=%2").arg(i).arg(form.Check2[i].Value());
        };
        form.Check2[1].setValue(1);
        form.Check2[1].setValue(1); // the same value raises nothing
        form.Check2[1].setValue(0);
        QCOMPARE(calls, (QStringList{"Check2(1) Value=1", "Check2(1) Value=0"}));
    }

    void aUsersClickTogglesValueFirstThenRaisesClick()
    {
        Form form;
        QList<int> seen;
        form.Check1_Click = [&](std::int16_t i) { seen << i << form.Check1[i].Value(); };
        form.Check1[0].click();
        form.Check1[0].click();
        // Pairs of index and value: the first click gives 0, 1 and the second 0, 0.
        QCOMPARE(seen, (QList<int>{0, 1, 0, 0}));
        QCOMPARE(form.Check2[0].Value(), 0);
    }

    void theFormStartsAsDescribed()
    {
        // Neither Load() nor a lesson is involved, so these are the values the constructor sets.
        Form form;
        QCOMPARE(form.Caption(), "Form1");
        QCOMPARE(form.Command1.Caption(), "スタート");
        QCOMPARE(form.Combo1.Text(), "10");
        QCOMPARE(form.Line2[2].X2(), 615.0f);
        QCOMPARE(form.Line2[2].Y2(), 1765.0f);
        QCOMPARE(form.Shape2[5].Left(), 8625.0f);
        QCOMPARE(form.Shape1[0].FillStyle(), 1);
        for (int k = 0; k < 18; ++k)
            QVERIFY(form.Image3[std::int16_t(k)].Visible());
    }

    // The log's numbers are worked out without printf, as printf's "%.17g" would give them:
    // floats of every exponent (every 9973rd bit pattern, both signs, the subnormal ones, the
    // infinities and NaNs among them), a few chosen ones and the twips of a walk's steps.
    void aWritesNumbersReadAsPrintfGivesThem()
    {
        std::vector<float> values{0.0f,
                                  -0.0f,
                                  1.0f,
                                  9840.0f,
                                  9840.5f,
                                  1e20f,
                                  1e-5f,
                                  1e16f,
                                  1e17f,
                                  0.0001f,
                                  0.00001f,
                                  123456789.0f,
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::infinity()};
        // The counter has 64 bits so that it can pass 2^32 and end the loop; a 32-bit one would
        // wrap round.
        for (std::uint64_t bits = 0; bits < (std::uint64_t(1) << 32); bits += 9973) {
            const auto pattern = std::uint32_t(bits);
            float v;
            // Copies the bits as they are; a cast would convert the integer's value instead.
            std::memcpy(&v, &pattern, sizeof v);
            values.push_back(v);
        }
        for (int i = -20000; i <= 20000; ++i) {
            // Sixteenths are exact in binary, while the tenths and thirds below are mostly rounded
            // and need long digit strings.
            values.push_back(float(i) / 16);
            values.push_back(float(i) * 0.1f);
            values.push_back(float(i) / 3);
        }
        int wrong = 0;
        for (const float v : values) {
            char want[64];
            // Widening to double is exact, so the float's rounding shows: 0.1f gives
            // 0.10000000149011612.
            std::snprintf(want, sizeof want, "%.17g", double(v));
            // Comparing text also covers NaN and the sign of zero, which == on floats would miss.
            // The count rises only on a mismatch, and just the first nine are printed.
            if (numberText(v) != want && ++wrong < 10)
                qWarning("%a: printf gives %s, the log %s", double(v), want, numberText(v).c_str());
        }
        QCOMPARE(wrong, 0);
    }
};

// No window is opened, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(SceneTest)
#include "test_scene.moc"
