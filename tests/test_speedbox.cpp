// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The speed box in the real widget, typed into key by key: its text is exactly what the
// teacher typed or picked, the keys, the drop-down and the wheel step from the text shown,
// and every list entry shows whole.

#include "animation/speed.h"
#include "desktop/formview.h"
#include "desktop/speedbox.h"
#include "lesson/lesson.h"
#include "scene/description.h"
#include "support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <climits>

using namespace scene;

namespace {

struct Program : testing::ScriptedWindow {
    SpeedBox* box() const { return static_cast<SpeedBox*>(widget(form.Combo1)); }
};

// Where the keys of the script go: the open drop-down, or the widget with the focus.
QWidget* keyTarget(SpeedBox* box)
{
    if (box->view()->isVisible())
        return box->view();
    return QApplication::focusWidget() ? QApplication::focusWidget() : box;
}

void wheel(QWidget* w, int angle)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A script is typed text with keys in angle brackets: "8<Tab>", "<Alt+Down><Return>".
void play(SpeedBox* box, const QString& script)
{
    static const QRegularExpression token(QStringLiteral("<([^>]+)>|(.)"));
    for (auto it = token.globalMatch(script); it.hasNext();) {
        const auto m = it.next();
        const QString key = m.captured(1);
        if (key.isEmpty()) {
            QTest::keyClicks(keyTarget(box), m.captured(2));
        } else if (key == "WheelDown" || key == "WheelUp") {
            wheel(box, key == "WheelDown" ? -120 : 120);
        } else {
            const QKeySequence seq(key);
            QVERIFY2(!seq.isEmpty(), qPrintable(key));
            QTest::keyClick(keyTarget(box), seq[0].key(), seq[0].keyboardModifiers());
        }
        QApplication::processEvents();
    }
}

} // namespace

class SpeedBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void theBoxKeepsWhatIsTypedAndStepsFromWhatItShows_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms");
        const auto row = [](const char* name, bool focused, const QString& script,
                            const QString& text,
                            int ms) { QTest::newRow(name) << focused << script << text << ms; };
        // Typed over the selected "10" that the box shows on entering it by Tab.
        row("1 stays 1", true, "1", "1", 10);
        row("5 stays 5", true, "5", "5", 50);
        row("2 stays 2", true, "2", "2", 20);
        row("8 stays 8", true, "8", "8", 80);
        row("a lone blank stays a blank", true, " ", " ", 0);
        row("1 blank 0", true, "1 0", "1 0", 100);
        row("100", true, "100", "100", 1000);
        row("2.5", true, "2.5", "2.5", 25);
        row("1 then Tab away", true, "1<Tab>", "1", 10);
        row("5 then Return", true, "5<Return>", "5", 50);
        row("5 then Enter", true, "5<Enter>", "5", 50);
        // Arrow keys step from the text shown.
        row("Down from 10", true, "<Down>", "20", 200);
        row("Up from 10", true, "<Up>", " 5", 50);
        row("Down from the last stays", true, "100<Down>", "100", 1000);
        row("Up from the first stays", true, " 1<Up>", " 1", 10);
        row("Down from a typed entry", true, "50<Down>", "80", 800);
        row("Down from 30 goes to the next larger", true, "30<Down>", "50", 500);
        row("Up from 30 goes to the next smaller", true, "30<Up>", "20", 200);
        row("Down from 1 blank 0", true, "1 0<Down>", "20", 200);
        row("Down from letters goes to the first", true, "abc<Down>", " 1", 10);
        // The drop-down opens on the entry the text shows.
        row("Alt+Down and Return from 80", true, "80<Alt+Down><Return>", "80", 800);
        row("pick 1 from the list", true, "<Alt+Down><Up><Up><Return>", " 1", 10);
        row("drop-down from 30 opens on 50", true, "30<Alt+Down><Return>", "50", 500);
        row("drop-down closed by Escape keeps the text", true, "30<Alt+Down><Escape>", "30", 300);
        // The wheel.
        row("the wheel over an unfocused box", false, "<WheelDown>", "10", 100);
        row("the wheel over the focused box", true, "<WheelDown>", "20", 200);
        row("the wheel up from 8", true, "8<WheelUp>", " 5", 50);
    }
    void theBoxKeepsWhatIsTypedAndStepsFromWhatItShows()
    {
        QFETCH(bool, focused);
        QFETCH(QString, script);
        QFETCH(QString, text);
        QFETCH(int, ms);

        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        QCOMPARE(QApplication::focusWidget(), p.view.widget(p.form.Command1.id()));
        if (focused) {
            // スタート, 終了, then the speed box, with its text selected.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), p.box());
            QCOMPARE(p.box()->lineEdit()->selectedText(), "10");
        }
        play(p.box(), script);
        if (p.box()->view()->isVisible())
            p.box()->hidePopup();

        QCOMPARE(p.box()->currentText(), text);
        QCOMPARE(QString::fromStdString(p.form.Combo1.Text()), text);
        QCOMPARE(animation::speedBoxDelay(p.form.Combo1.Text()), ms);
    }

    // Hostile texts pasted with Ctrl+V over the box's selection, or typed at its end: the
    // box holds them as pasted up to 32,767 UTF-16 units (a paste keeps its first units
    // that fit, even half of a pair), and the program reads them where the model keeps
    // them; a lone surrogate reaches it as "?", as the page hands it over too.
    void hostileTextsAreHeldAsPastedUpToTheLimit_data()
    {
        QTest::addColumn<QString>("before"); // the box's text, selected whole when "10"
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<int>("ms");
        constexpr int tenMiB = 10 << 20;
        const int max = kSpeedTextMax;
        const QString ones(max - 1, '1');
        const auto row = [](const char* name, const QString& before, const QString& pasted,
                            const QString& typed, const QString& held, const QByteArray& program,
                            int ms) {
            QTest::newRow(name) << before << pasted << typed << held << program << ms;
        };
        row("ten MiB of digits", "10", QString(tenMiB, '7'), "", QString(max, '7'),
            QByteArray(max, '7'), INT_MAX);
        row("ten, then ten MiB of letters", "10", "10" + QString(tenMiB, 'x'), "",
            "10" + QString(max - 2, 'x'), "10" + QByteArray(max - 2, 'x'), 100);
        row("a pair cut at the limit", ones, QString::fromUtf8("\U0001F600x"), "",
            ones + QChar(0xD83D), ones.toUtf8() + "?", INT_MAX);
        row("typing stops at the limit", QString(max, '2'), "", "5", QString(max, '2'),
            QByteArray(max, '2'), INT_MAX);
        row("NUL after ten", "10", QStringLiteral("10") + QChar(0) + "5", "",
            QStringLiteral("10") + QChar(0) + "5",
            QByteArray("10\0"
                       "5",
                       4),
            100);
        row("lone high surrogate before five", "10", QChar(0xD800) + QStringLiteral("5"), "",
            QChar(0xD800) + QStringLiteral("5"), "?5", 0);
        row("lone low surrogate after ten", "10", QStringLiteral("10") + QChar(0xDC00), "",
            QStringLiteral("10") + QChar(0xDC00), "10?", 100);
        row("right-to-left mark before ten", "10", QString::fromUtf8("\u200F10"), "",
            QString::fromUtf8("\u200F10"), "\u200F10", 0);
        row("right-to-left override after ten", "10", QString::fromUtf8("10\u202E"), "",
            QString::fromUtf8("10\u202E"), "10\u202E", 100);
        // Made from its unit: a conversion from UTF-8 would drop a byte order mark first.
        row("byte order mark before ten", "10", QChar(0xFEFF) + QStringLiteral("10"), "",
            QChar(0xFEFF) + QStringLiteral("10"), "\uFEFF10", 0);
    }
    void hostileTextsAreHeldAsPastedUpToTheLimit()
    {
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QFETCH(QByteArray, program);
        QFETCH(int, ms);

        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        QLineEdit* field = p.box()->lineEdit();
        p.box()->setFocus();
        p.box()->setEditText(before);
        if (before == "10")
            field->selectAll();
        else
            field->end(false);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        if (!typed.isEmpty())
            QTest::keyClicks(field, typed);
        QApplication::processEvents();

        QCOMPARE(p.box()->currentText().size(), held.size());
        QVERIFY(p.box()->currentText() == held);
        QVERIFY(QByteArray::fromStdString(p.form.Combo1.Text()) == program);
        QCOMPARE(animation::speedBoxDelay(p.form.Combo1.Text()), ms);
    }

    void everyListEntryShowsWholeInTheBox()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.view));
        SpeedBox* box = p.box();
        for (int i = 0; i < box->count(); ++i) {
            const QString entry = box->itemText(i);
            box->setCurrentIndex(i);
            box->lineEdit()->end(false); // the caret after the text, where typing leaves it
            QApplication::processEvents();
            // Dark glyph columns of the text field, counted as separate strokes: one per
            // character that is not blank ("100" has three, "00" would be two).
            const QImage img = box->lineEdit()->grab().toImage();
            int strokes = 0;
            bool inStroke = false;
            for (int x = 0; x < img.width(); ++x) {
                bool dark = false;
                for (int y = 0; y < img.height(); ++y)
                    dark = dark || img.pixelColor(x, y).lightness() < 110;
                strokes += dark && !inStroke;
                inStroke = dark;
            }
            const int characters = int(entry.trimmed().size());
            // The caret is a dark column too, right after the last character.
            QVERIFY2(strokes == characters || strokes == characters + 1,
                     qPrintable(QStringLiteral("%1 shows %2 strokes").arg(entry).arg(strokes)));
            const QFontMetrics fm(box->lineEdit()->font());
            QVERIFY2(fm.horizontalAdvance(entry) < box->lineEdit()->width(), qPrintable(entry));
        }
        QCOMPARE(box->size(), QSize(41, 20)); // the described 615 × 300 twips
    }
};

QTEST_MAIN(SpeedBoxTest)
#include "test_speedbox.moc"
