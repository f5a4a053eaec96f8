// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The projector zoom: the whole window scales together, the lesson does not notice.

#include "desktop/formview.h"
#include "lesson/badge.h"
#include "lesson/lesson.h"
#include "support.h"

#include <QLabel>
#include <QtTest>

#include <cmath>

using namespace scene;
using testing::Recorder;
using testing::ScriptedRuntime;

namespace {

struct Program {
    Form form;
    ScriptedRuntime runtime;
    lesson::Lesson handlers{form, runtime};
    FormView view{form};
    Program()
    {
        form.Load();
        view.show();
    }
    void key(QKeyCombination k) { QTest::keyClick(&view, k.key(), k.keyboardModifiers()); }
};

} // namespace

class ZoomTest : public QObject
{
    Q_OBJECT
private slots:
    void theKeysStepThroughTheZoomsAndCtrl0RestoresTheWindowExactly()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        p.form.Command1.click();
        p.form.Check1[0].click();
        const QImage before = p.view.grab().toImage();

        QList<qreal> seen;
        for (int i = 0; i < 8; ++i) {
            p.key(i % 2 ? Qt::CTRL | Qt::Key_Equal : Qt::CTRL | Qt::Key_Plus);
            seen << p.view.zoom();
        }
        QCOMPARE(seen, (QList<qreal>{1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.0, 3.0}));
        QCOMPARE(p.view.size(), QSize(2574, 1323));
        p.key(Qt::CTRL | Qt::Key_Minus);
        QCOMPARE(p.view.zoom(), 2.5);
        p.key(Qt::CTRL | Qt::Key_0);
        QCOMPARE(p.view.size(), QSize(858, 441));
        QCOMPARE(p.view.grab().toImage(), before);
    }

    void atTwiceTheSizeEverythingStandsAtTwiceItsPlace()
    {
        Program p;
        p.form.Command1.click();
        p.form.Check1[0].click();
        p.view.setZoom(2.0);
        QCOMPARE(p.view.size(), QSize(1716, 882));
        QCOMPARE(p.view.widget(p.form.Command3.id())->geometry(), QRect(816, 16, 162, 66));
        QCOMPARE(p.view.widget(p.form.gamen.id())->geometry(), QRect(32, 112, 1650, 754));

        const QImage scene = p.view.widget(p.form.gamen.id())->grab().toImage();
        // Berth 0 at (80, 93): its ring, now 6 pixels wide, and the tent inside it.
        QCOMPARE(scene.pixelColor(80 + 25, 93 + 2), QColor(0, 0, 255));
        QCOMPARE(scene.pixelColor(80 + 25, 93 + 4), QColor(0, 0, 255));
        QVERIFY(scene.pixelColor(80 + 25, 93 + 25) != QColor(0, 0, 255));
        // The left end tick at x = 80, from y 208 to 272, and the count bar at y = 240.
        QCOMPARE(scene.pixelColor(80, 260), QColor(0, 0, 255));
        QCOMPARE(scene.pixelColor(82, 260), QColor(0, 0, 255));
        QCOMPARE(scene.pixelColor(400, 240), QColor(0, 0, 255));
        QCOMPARE(scene.pixelColor(400, 236), QColor(255, 255, 255));
        // Pictures are drawn anew at the larger size, not stretched.
        QCOMPARE(scene.pixelColor(80 + 2, 48 + 2), QColor(207, 249, 141));
    }

    // Zooming in the middle of a run changes nothing of what the run writes.
    void aRunWritesTheSameWhateverTheZoom()
    {
        QStringList atOne, zoomed;
        QList<qreal> zooms;
        for (QStringList* writes : {&atOne, &zoomed}) {
            Program p;
            QVERIFY(QTest::qWaitForWindowActive(&p.view)); // shortcuts go to the active window
            p.form.Command1.click();
            p.form.Check1[0].click();
            p.form.Check1[1].click();
            if (writes == &zoomed) {
                p.view.setZoom(2.0);
                p.runtime.onEvents = [&] {
                    if (p.runtime.processed == 50) {
                        p.key(Qt::CTRL | Qt::Key_Plus);
                        zooms << p.view.zoom();
                    }
                    if (p.runtime.processed == 120) {
                        p.key(Qt::CTRL | Qt::Key_0);
                        zooms << p.view.zoom();
                    }
                };
            }
            Recorder rec(p.form);
            p.form.Command3.click();
            *writes = rec.writes;
        }
        QCOMPARE(zooms, (QList<qreal>{2.5, 1.0}));
        QCOMPARE(zoomed.size(), atOne.size());
        QCOMPARE(zoomed, atOne);
    }

    // The held badge stands at the core's place in the scene box at every zoom, held at
    // 100 % and zoomed while held: whole, and over nothing but the scene's white.
    void theHeldBadgeStandsWhereTheSceneIsWhiteAtEveryZoom_data()
    {
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("300 %") << 3.0;
    }
    void theHeldBadgeStandsWhereTheSceneIsWhiteAtEveryZoom()
    {
        QFETCH(qreal, zoom);
        Program p;
        p.view.followPace(p.handlers.pace());
        p.form.Command1.click();
        p.form.Check2[0].click();
        p.form.Check2[1].click();
        // Held with the first children of the lower row on their way.
        p.runtime.onEvents = [&] {
            if (p.runtime.processed == 40)
                p.handlers.pace().hold();
        };
        p.form.Command4.click();
        QVERIFY(p.handlers.pace().held());
        QVERIFY(p.view.heldBadgeShown());
        p.view.setZoom(zoom);

        const auto* badge = p.view.findChild<QLabel*>(QStringLiteral("heldBadge"));
        QVERIFY(badge);
        QWidget* scene = p.view.widget(p.form.gamen.id());
        const lesson::Box b = lesson::heldBadgePlace(scene::current());
        const auto px = [&](int twips) { return int(std::lround(twips * zoom / 15)); };
        const QRect place(px(b[0]), px(b[1]), px(b[2]), px(b[3]));
        QCOMPARE(badge->geometry(), place.translated(scene->pos()));
        QVERIFY(scene->rect().contains(place));
        QVERIFY2(badge->sizeHint().width() <= place.width() &&
                     badge->sizeHint().height() <= place.height(),
                 qPrintable(QStringLiteral("the badge needs %1 x %2")
                                .arg(badge->sizeHint().width())
                                .arg(badge->sizeHint().height())));
        // The scene box's own drawing, which the badge lies over, is white there.
        const QImage drawn = scene->grab().toImage();
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                QCOMPARE(drawn.pixelColor(x, y), QColor(Qt::white));
        // The window shows the badge's red there.
        const QImage shown = p.view.grab().toImage();
        QCOMPARE(shown.pixelColor(badge->geometry().topLeft() + QPoint(px(60), px(300))),
                 QColor(0xc0, 0, 0));
    }

    // The picture cache holds one zoom's pictures: after 100 % → 300 % → 100 % as many as at
    // the start, and the title at 300 % is the crisp drawing, not the 100 % one stretched.
    void zoomingKeepsOneSizeOfEachPicture()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        const int title = p.form.Image1.id();
        // The start draws every picture once: the title, two tents, eighteen children.
        QTRY_COMPARE(p.view.pictures().held(), std::size_t(21));
        for (int i = 0; i < 6; ++i)
            p.key(Qt::CTRL | Qt::Key_Equal);
        QCOMPARE(p.view.zoom(), 3.0);
        const QImage atOnce = p.view.grab().toImage();
        const QRect r = p.view.box(title);
        QVERIFY(atOnce.pixelColor(r.center()) != QColor(0, 128, 0)); // the title is there
        QTRY_COMPARE(p.view.pictures().held(), std::size_t(21));
        const QImage sharp = p.view.grab().toImage().copy(r);
        Pictures fresh;
        QCOMPARE(sharp, fresh.image(title, 3.0, 1.0).convertToFormat(sharp.format()));

        p.key(Qt::CTRL | Qt::Key_0);
        p.view.grab();
        QTRY_COMPARE(p.view.pictures().held(), std::size_t(21));
        QCOMPARE(p.view.grab().toImage().copy(p.view.box(title)),
                 fresh.image(title, 1.0, 1.0).convertToFormat(sharp.format()));
    }
};

QTEST_MAIN(ZoomTest)
#include "test_zoom.moc"
