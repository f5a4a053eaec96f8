// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The pictures: each drawn at its exact size with its ground, the shared tent drawings
// alike, the eighteen children all different, real detail at twice the scale, and every
// picture the core draws from its parts the picture the hand-made drawing of old gave.

#include "desktop/drawing.h"
#include "desktop/formview.h"
#include "desktop/pictures.h"
#include "desktop/stretch.h"
#include "pictures/pictures.h"
#include "scene/description.h"
#include "support.h"

#include <QFile>
#include <QResource>
#include <QtTest>
#include <QWidget>

using namespace scene;

namespace {

int id(std::string_view name, int index) { return find(name, index); }

QSize ownSize(int element)
{
    const auto& g = info(element).geometry;
    return {g[2] / kTwipsPerPixel, g[3] / kTwipsPerPixel};
}

QList<QColor> corners(const QImage& img)
{
    const int r = img.width() - 1, b = img.height() - 1;
    return {img.pixelColor(0, 0), img.pixelColor(r, 0), img.pixelColor(0, b), img.pixelColor(r, b)};
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT
private slots:
    void everyPictureIsDrawnAtItsSizeOnItsGround_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QColor>("ground"); // invalid: the title's sky and meadow
        QTest::newRow("title") << id("Image1", -1) << QColor();
        for (int t = 0; t < 6; ++t)
            QTest::addRow("tent %d", t) << id("Image2", t) << QColor(207, 249, 141);
        for (int k = 0; k < 18; ++k)
            QTest::addRow("child %d", k) << id("Image3", k) << QColor(Qt::white);
    }
    void everyPictureIsDrawnAtItsSizeOnItsGround()
    {
        QFETCH(int, element);
        QFETCH(QColor, ground);
        QVERIFY(!Pictures::source(element).isEmpty());
        Pictures pictures;
        for (qreal scale : {1.0, 2.0}) {
            const QImage& img = pictures.image(element, scale, 1.0);
            QCOMPARE(img.size(), ownSize(element) * scale);
            QVERIFY(!img.hasAlphaChannel());
            if (ground.isValid())
                QCOMPARE(corners(img), QList<QColor>(4, ground));
        }
        if (!ground.isValid()) {
            // Light blue sky over the camp, a pale sky over the hike, green meadow below.
            const QImage& img = pictures.image(element, 1.0, 1.0);
            const QColor campSky = img.pixelColor(200, 5), hikeSky = img.pixelColor(790, 5);
            const QColor meadow = img.pixelColor(470, 360);
            QVERIFY2(campSky.blue() > 200 && campSky.red() < 220, qPrintable(campSky.name()));
            QVERIFY2(hikeSky.lightness() > 220, qPrintable(hikeSky.name()));
            QVERIFY2(meadow.green() > meadow.red() && meadow.green() > meadow.blue(),
                     qPrintable(meadow.name()));
        }
    }

    // The core draws each picture from shared parts; the drawings they were made from are
    // kept in tests/pictures, and the pictures must stay theirs to the pixel, at 100 % and
    // at 300 %, as the program shows them (the title at 100 % as the build drew it).
    void everyPictureIsItsDrawingOfOldToThePixel_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("drawing");
        QTest::newRow("title") << id("Image1", -1) << "title";
        QTest::newRow("small tent") << id("Image2", 0) << "tent-small";
        QTest::newRow("large tent") << id("Image2", 3) << "tent-large";
        for (int k = 0; k < 18; ++k) {
            const int child = id("Image3", k);
            QTest::addRow("child %d", k)
                << child << QString::asprintf("child-%02d", int(info(child).drawing));
        }
    }
    void everyPictureIsItsDrawingOfOldToThePixel()
    {
        QFETCH(int, element);
        QFETCH(QString, drawing);
        QFile old(QStringLiteral(TENT_SOURCE_DIR "/tests/pictures/") + drawing + ".svg");
        QVERIFY2(old.open(QIODevice::ReadOnly), qPrintable(old.fileName()));
        const QByteArray oldText = old.readAll();
        Pictures pictures;
        for (qreal scale : {1.0, 3.0}) {
            const QImage& drawn = pictures.image(element, scale, 1.0);
            const QImage before = drawPicture(info(element), oldText, drawn.size());
            QCOMPARE(drawn.size(), ownSize(element) * scale);
            QCOMPARE(drawn, before);
        }
    }

    // A fault in the template (a part or slot misspelt, a number that is not exact in
    // millionths) draws nothing and says what is wrong, rather than a picture with a hole
    // or a rounded coordinate; the same template without the fault draws.
    void aFaultInTheTemplateIsToldAndDrawsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("told");
        const QString part = QStringLiteral("part dot\n<circle cx=\"%1\"/>\\n\nend\n");
        const QString picture = QStringLiteral("picture p\n%1\nend\n");
        QTest::newRow("well made") << part.arg("{x+0.5*s}") + picture.arg("x=1 s=3 dot") << "";
        QTest::newRow("no such part") << part.arg("{x}") + picture.arg("x=1 dots") << "dots";
        QTest::newRow("no such slot") << part.arg("{y}") + picture.arg("x=1 dot") << "y";
        QTest::newRow("a slot in a sum") << part.arg("{y+1}") + picture.arg("x=1 dot") << "y+1";
        QTest::newRow("finer than millionths")
            << part.arg("{x*x}") + picture.arg("x=0.0015 dot") << "x*x";
        QTest::newRow("a third") << part.arg("{x/3}") + picture.arg("x=1 dot") << "x/3";
        QTest::newRow("by nought") << part.arg("{x/0}") + picture.arg("x=1 dot") << "x/0";
        QTest::newRow("not a number") << part.arg("{x+1}") + picture.arg("x=#fff dot") << "x+1";
        QTest::newRow("unclosed") << part.arg("{x") + picture.arg("x=1 dot") << "{x";
        QTest::newRow("no end") << part.arg("{x}") + "picture p\nx=1 dot\n"
                                << "no end";
        QTest::newRow("no such picture") << part.arg("{x}") + "picture q\nx=1 dot\nend\n"
                                         << "no picture p";
    }
    void aFaultInTheTemplateIsToldAndDrawsNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, told);
        std::string error;
        const std::string drawn = pictures::draw(text.toStdString(), "p", &error);
        if (told.isEmpty()) {
            QCOMPARE(QString::fromStdString(drawn), QStringLiteral("<circle cx=\"2.5\"/>\n"));
            QVERIFY2(error.empty(), error.c_str());
        } else {
            QCOMPARE(QString::fromStdString(drawn), QString());
            QVERIFY2(QString::fromStdString(error).contains(told), error.c_str());
        }
    }

    // Every picture of the scene is in the table the core draws from, and draws.
    void everyPictureOfTheTableDraws()
    {
        QCOMPARE(pictures::names().size(), std::size_t(21));
        for (std::string_view name : pictures::names()) {
            std::string error;
            const std::string svg = pictures::draw(pictures::source(), name, &error);
            QVERIFY2(error.empty(), error.c_str());
            QCOMPARE(QString::fromStdString(svg), QString::fromStdString(pictures::svg(name)));
            QVERIFY(svg.starts_with("<?xml"));
        }
    }

    void theTentsOfARowAreAlikeAndTheChildrenAllDiffer()
    {
        Pictures pictures;
        const QImage& small = pictures.image(id("Image2", 0), 1.0, 1.0);
        const QImage& large = pictures.image(id("Image2", 3), 1.0, 1.0);
        for (int t : {1, 2})
            QCOMPARE(pictures.image(id("Image2", t), 1.0, 1.0), small);
        for (int t : {4, 5})
            QCOMPARE(pictures.image(id("Image2", t), 1.0, 1.0), large);
        for (int a = 0; a < 18; ++a)
            for (int b = a + 1; b < 18; ++b)
                QVERIFY2(pictures.image(id("Image3", a), 1.0, 1.0) !=
                             pictures.image(id("Image3", b), 1.0, 1.0),
                         qPrintable(QString("children %1 and %2").arg(a).arg(b)));
    }

    // A high-density screen gets pictures drawn with twice the detail, not doubled pixels.
    void twiceTheDensityIsDrawnAnewNotDoubled_data()
    {
        QTest::addColumn<int>("element");
        QTest::newRow("title") << id("Image1", -1);
        QTest::newRow("small tent") << id("Image2", 0);
        QTest::newRow("child 2") << id("Image3", 2);
    }
    void twiceTheDensityIsDrawnAnewNotDoubled()
    {
        QFETCH(int, element);
        Pictures pictures;
        const QImage& sharp = pictures.image(element, 1.0, 2.0);
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QCOMPARE(sharp.size(), ownSize(element) * 2);
        QCOMPARE(sharp.deviceIndependentSize().toSize(), ownSize(element));
        const QImage doubled =
            pictures.image(element, 1.0, 1.0).scaled(sharp.size()).convertToFormat(sharp.format());
        QImage plain = sharp;
        plain.setDevicePixelRatio(1.0);
        QVERIFY(plain != doubled);
    }

    // A zoom step paints at once: the picture of the size before, to be shown scaled,
    // while the worker draws the new size; then the new one alone is kept.
    void aNewSizeIsShownScaledUntilTheWorkerHasDrawnIt()
    {
        Pictures pictures;
        int ready = 0;
        pictures.ready = [&] { ++ready; };
        const int title = id("Image1", -1);
        QCOMPARE(pictures.image(title, 1.0, 1.0).size(), ownSize(title));
        QCOMPARE(pictures.imageForPaint(title, 3.0, 1.0).size(), ownSize(title));
        QTRY_COMPARE(ready, 1);
        QCOMPARE(pictures.imageForPaint(title, 3.0, 1.0).size(), ownSize(title) * 3);
        QCOMPARE(pictures.held(), std::size_t(1));

        // Two quick steps: whichever the worker drew of the first, the second is what stays.
        QCOMPARE(pictures.imageForPaint(title, 1.25, 1.0).size(), ownSize(title) * 3);
        pictures.imageForPaint(title, 1.5, 1.0);
        QTRY_COMPARE(pictures.imageForPaint(title, 1.5, 1.0).size(), ownSize(title) * 1.5);
        QTRY_COMPARE(pictures.held(), std::size_t(1));
        QCOMPARE(pictures.imageForPaint(title, 1.5, 1.0), pictures.image(title, 1.5, 1.0));
    }

    // Quick zoom steps and a change of pixel density while the worker is busy: pictures of
    // a zoom left behind are skipped, and still every stand-in painted is followed by
    // `ready`, so that a window that paints again whenever told ends with the crisp picture
    // of every element and no stand-in left waiting.
    void everyStandInPaintedIsReplaced_data()
    {
        QTest::addColumn<QList<QPointF>>("steps"); // zoom, pixel ratio
        QTest::newRow("up, up, down") << QList<QPointF>{{1.25, 1}, {1.5, 1}, {1.25, 1}};
        QTest::newRow("up three times, then down")
            << QList<QPointF>{{1.25, 1}, {1.5, 1}, {1.75, 1}, {1.5, 1}};
        QTest::newRow("a denser screen in the middle")
            << QList<QPointF>{{1.25, 1}, {1.25, 2}, {1.5, 2}, {1.5, 1}};
        QTest::newRow("to 300 % and back to 100 %") << QList<QPointF>{{2, 1}, {3, 1}, {1, 1}};
    }
    void everyStandInPaintedIsReplaced()
    {
        QFETCH(QList<QPointF>, steps);
        for (bool settleBetween : {false, true}) {
            Pictures pictures;
            std::vector<int> images;
            for (int i = 0; i < elementCount(); ++i)
                if (info(i).kind == Kind::Image)
                    images.push_back(i);
            for (int i : images)
                pictures.image(i, 1.0, 1.0);
            // Keeps both workers busy, so that the steps below come before their pictures.
            pictures.prefetch(images, 2.75, 1.0);

            QPointF shown;
            int standIns = 0;
            const auto paint = [&] {
                standIns = 0;
                for (int i : images) {
                    const QImage& img = pictures.imageForPaint(i, shown.x(), shown.y());
                    if (img.size() != ownSize(i) * shown.x() * shown.y())
                        ++standIns;
                }
            };
            pictures.ready = paint;
            for (const QPointF& step : steps) {
                shown = step;
                paint();
                if (settleBetween)
                    QCoreApplication::processEvents();
            }
            QTRY_COMPARE_WITH_TIMEOUT(pictures.awaited(), std::size_t(0), 60000);
            QCOMPARE(standIns, 0);
        }
    }

    // The title the first frame shows comes from the build, not from its SVG: it must be,
    // pixel for pixel, what drawing the SVG gives, and only at 100 % on a screen of pixel
    // ratio 1; every other size is drawn from the SVG.
    void theTitleDrawnByTheBuildIsTheTitleDrawnNow()
    {
        const int title = id("Image1", -1);
        QVERIFY(QResource(QStringLiteral(":/drawn/title.rgb")).isValid());
        const ElementInfo& e = info(title);
        for (const auto& [scale, dpr] :
             {std::pair{1.0, 1.0}, {1.0, 2.0}, {2.0, 1.0}, {1.25, 1.0}}) {
            Pictures pictures;
            const QImage& shown = pictures.image(title, scale, dpr);
            QImage drawn = drawPicture(e, Pictures::source(title), shown.size());
            drawn.setDevicePixelRatio(dpr);
            QCOMPARE(shown.size(), (QSizeF(ownSize(title)) * scale * dpr).toSize());
            QCOMPARE(shown, drawn);
        }
    }

    // A zoom step's worker starts after the frame that shows the stand-in; asking for that
    // very picture before then must not wait for a worker that was never started.
    void aPictureHeldBackForTheFrameIsDrawnWhenAskedForAtOnce()
    {
        Pictures pictures;
        const int title = id("Image1", -1);
        pictures.image(title, 1.0, 1.0);
        QCOMPARE(pictures.imageForPaint(title, 2.0, 1.0).size(), ownSize(title));
        QCOMPARE(pictures.image(title, 2.0, 1.0).size(), ownSize(title) * 2);
    }

    // A stand-in is stretched as QPainter stretches without smoothing, into exactly its box,
    // whether its pixels are written straight into the image painted on or, on any other
    // device, left to QPainter; a painter that clips it keeps it to the clip.
    void aStandInIsStretchedAsQPainterStretchesIt_data()
    {
        QTest::addColumn<QImage::Format>("device");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<bool>("clipped");
        const QRect thrice(3, 2, 12, 6);
        QTest::newRow("three times, RGB32")
            << QImage::Format_RGB32 << QSize(4, 2) << thrice << false;
        QTest::newRow("three times, premultiplied")
            << QImage::Format_ARGB32_Premultiplied << QSize(4, 2) << thrice << false;
        QTest::newRow("three times, left to QPainter")
            << QImage::Format_ARGB32 << QSize(4, 2) << thrice << false;
        QTest::newRow("three times, clipped")
            << QImage::Format_RGB32 << QSize(4, 2) << thrice << true;
        QTest::newRow("one and a half")
            << QImage::Format_RGB32 << QSize(6, 4) << QRect(1, 1, 9, 6) << false;
        QTest::newRow("250 % to 300 %")
            << QImage::Format_RGB32 << QSize(10, 5) << QRect(0, 0, 12, 6) << false;
        QTest::newRow("100 % to 125 %")
            << QImage::Format_RGB32 << QSize(8, 4) << QRect(2, 0, 10, 5) << false;
    }
    void aStandInIsStretchedAsQPainterStretchesIt()
    {
        QFETCH(QImage::Format, device);
        QFETCH(QSize, picture);
        QFETCH(QRect, box);
        QFETCH(bool, clipped);
        QImage source(picture, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                source.setPixelColor(x, y, QColor::fromHsv((x * 5 + y * 3) * 17 % 360, 200, 230));
        const auto paint = [&](bool ours) {
            QImage out(box.right() + 3, box.bottom() + 3, device);
            out.fill(Qt::magenta);
            QPainter p(&out);
            p.translate(1, 1);
            if (clipped)
                p.setClipRect(QRect(5, 3, 4, 3));
            if (ours)
                stretchNearest(p, box, source);
            else
                p.drawImage(QRectF(box), source);
            return out;
        };
        QCOMPARE(paint(true), paint(false));

        // A widget painted in part, as when only some of a window is drawn again: the
        // stand-in stays inside the part being painted.
        struct Shows final : QWidget {
            std::function<void(QPainter&)> draw;
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                draw(p);
            }
        };
        const auto inPart = [&](bool ours) {
            Shows w;
            w.resize(box.right() + 3, box.bottom() + 3);
            w.draw = [&](QPainter& p) {
                if (ours)
                    stretchNearest(p, box, source);
                else
                    p.drawImage(QRectF(box), source);
            };
            QImage out(w.size(), QImage::Format_RGB32);
            out.fill(Qt::magenta);
            w.render(&out, QPoint(), QRegion(4, 2, 3, 3) + QRegion(9, 4, 2, 2),
                     QWidget::RenderFlags());
            return out;
        };
        QCOMPARE(inPart(true), inPart(false));
    }

    // Before the first frame only what it shows is drawn: the title. The tents, the
    // children and the icon follow once it is on the screen.
    void onlyTheTitleIsDrawnBeforeTheFirstFrame()
    {
        testing::ScriptedLesson lesson;
        FormView view(lesson.form);
        QCOMPARE(view.pictures().held(), std::size_t(1));
        QCoreApplication::processEvents();
        QCOMPARE(view.pictures().held(), std::size_t(1));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The title, two tents, eighteen children.
        QTRY_COMPARE(view.pictures().held(), std::size_t(21));
        QTRY_VERIFY(!view.windowIcon().isNull());
    }

    // With nothing drawn yet there is nothing to show meanwhile: the first paint waits.
    void theFirstPaintGetsTheRightSize()
    {
        Pictures pictures;
        const int child = id("Image3", 4);
        QCOMPARE(pictures.imageForPaint(child, 2.0, 1.0).size(), ownSize(child) * 2);
    }
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
