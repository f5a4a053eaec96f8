// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The window as a classroom meets it with the keyboard alone (or a presenter remote): where
// the focus goes during and after a run, Enter and Escape, a focus ring that shows on a
// projector, and what assistive technology is told.

#include "animation/keys.h"
#include "desktop/application.h"
#include "desktop/formview.h"
#include "desktop/speedbox.h"
#include "lesson/lesson.h"
#include "support.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <cmath>
#include <map>

using namespace scene;

namespace {

// Keys go to whichever widget has the focus at that moment, so a test follows the focus as a
// person would. Qt reports a focus widget only while one of its windows is active, hence the wait
// for activation before the first key.
struct Program : testing::ScriptedWindow {
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
};

// WCAG's relative luminance and contrast ratio.
double luminance(QColor c)
{
    // Undoes the sRGB curve for a channel of 0 to 255. The window's green of 128 gives 0.502,
    // which becomes about 0.216; weighted by 0.7152 the luminance is about 0.154.
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // runs from 1 to 21. Against the green window, white gives about 5.1 and black about 4.1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT
private slots:
    void aRunKeepsStrayKeysAwayFromTheSpeedAndEndsOnTheStartButton()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        p.key(Qt::Key_Space); // スタート
        QCOMPARE(p.form.Command1.Caption(), "入り直し");
        // 入り直し, 終了, the scene box, then ３人ずつ.
        for (int i = 0; i < 3; ++i)
            p.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.widget(p.form.Command3));

        QWidget* focusDuringTheRun = nullptr;
        bool typed = false;
        p.runtime.onEvents = [&] {
            if (typed)
                return;
            // Set before the keys are sent, so a nested or later call of this hook returns at once
            // and the keys are typed only once.
            typed = true;
            // Only noted here and compared after the run, because a failing QCOMPARE would return
            // from this lambda alone and let the test go on.
            focusDuringTheRun = QApplication::focusWidget();
            // A presenter remote's Space and a stray digit, in the middle of a walk.
            p.key(Qt::Key_Space);
            p.key(Qt::Key_5);
            p.key(Qt::Key_Return);
        };
        p.key(Qt::Key_Space); // ３人ずつ: the whole run plays inside this key
        QCOMPARE(focusDuringTheRun, p.widget(p.form.gamen));
        // Had the 5 reached the speed box, its text would no longer be the initial 10.
        QCOMPARE(p.form.Combo1.Text(), "10");
        QVERIFY(!p.form.Image3[17].Visible()); // the run went to its end
        QCOMPARE(QApplication::focusWidget(), p.widget(p.form.Command1));

        p.runtime.onEvents = nullptr;
        p.key(Qt::Key_Space); // 入り直し brings the crowd back
        QVERIFY(p.form.Image3[17].Visible());
        QVERIFY(p.form.Command3.Enabled());
    }

    // Each hold and step key of the core's table, the one the help's key table is built
    // from, during a run: from the scene box, where the focus waits, it holds (a step holds
    // after the next pass); in the speed box a key that types is typing there, and the run
    // plays on to its end.
    void theCoresHoldAndStepKeysWorkWhereverTheyTypeNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inSpeedBox");
        QTest::addColumn<bool>("holds");
        for (const animation::PaceKey& k : animation::kPaceKeys) {
            const QByteArray name(k.label.data(), qsizetype(k.label.size()));
            QTest::newRow(name + " in the scene box") << int(k.key) << false << true;
            QTest::newRow(name + " in the speed box") << int(k.key) << true << !k.typing;
        }
    }
    void theCoresHoldAndStepKeysWorkWhereverTheyTypeNothing()
    {
        QFETCH(int, key);
        QFETCH(bool, inSpeedBox);
        QFETCH(bool, holds);
        static const std::map<animation::Key, Qt::Key> kQtKeys{
            {animation::Key::F8, Qt::Key_F8},
            {animation::Key::Pause, Qt::Key_Pause},
            {animation::Key::P, Qt::Key_P},
            {animation::Key::F9, Qt::Key_F9},
            {animation::Key::Right, Qt::Key_Right}};
        Program p;
        p.view.followPace(p.lesson.pace());
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        p.form.Command1.click();
        bool pressed = false;
        p.runtime.onEvents = [&] {
            if (pressed || p.runtime.processed < 5)
                return;
            pressed = true;
            if (inSpeedBox)
                static_cast<SpeedBox*>(p.widget(p.form.Combo1))->lineEdit()->setFocus();
            QCOMPARE(QApplication::focusWidget()->window(), &p.view);
            p.key(kQtKeys.at(animation::Key(key)));
        };
        p.form.Command3.click();
        QVERIFY(pressed);
        QCOMPARE(p.lesson.pace().held(), holds);
        QCOMPARE(p.lesson.pace().running(), holds);
        QCOMPARE(p.view.heldBadgeShown(), holds);
        p.lesson.pace().resume();
        QVERIFY(!p.lesson.pace().running());
    }

    void enterPressesTheFocusedButtonAsSpaceDoes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // A keypad's Enter arrives with KeypadModifier set, so a button that accepted Enter only
        // without modifiers would fail this row.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void enterPressesTheFocusedButtonAsSpaceDoes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        p.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(p.form.Command1.Caption(), "入り直し");
        QVERIFY(p.widget(p.form.gamen)->isVisible());
        // Ctrl+Return is no press.
        p.widget(p.form.Command2)->setFocus();
        bool ended = false;
        // Replaces the button's own handler, so a press only sets the flag.
        p.form.Command2.Click = [&] { ended = true; };
        p.key(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!ended);
        // The same button must answer the plain key; otherwise the Ctrl+Return check above would
        // also pass on a button that ignores the keyboard.
        p.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(ended);
    }

    void escapeLeavesFullScreenAndOnlyThat()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        QTest::keyClick(&p.view, Qt::Key_Escape);
        QCOMPARE(p.view.size(), QSize(858, 441));
        QTest::keyClick(&p.view, Qt::Key_F11);
        QVERIFY(p.view.isFullScreen());
        QTest::keyClick(&p.view, Qt::Key_Escape);
        // The window system may change the window's state and size some time after the key, so
        // both are polled rather than read once.
        QTRY_VERIFY(!p.view.isFullScreen());
        QCOMPARE(p.view.zoom(), 1.0);
        QTRY_COMPARE(p.view.size(), QSize(858, 441));
    }

    void everyFocusableElementShowsAClearRing_data()
    {
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }
    void everyFocusableElementShowsAClearRing()
    {
        QFETCH(qreal, zoom);
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.view));
        // The scene box, the run buttons and the check boxes appear with this press, and a hidden
        // widget cannot take the focus.
        p.form.Command1.click();
        p.view.setZoom(zoom);
        const Element* focusable[] = {&p.form.Command1, &p.form.Command2,  &p.form.gamen,
                                      &p.form.Command3, &p.form.Check1[0], &p.form.Check1[1],
                                      &p.form.Command4, &p.form.Check2[0], &p.form.Check2[1],
                                      &p.form.Combo1};
        for (const Element* e : focusable) {
            QWidget* w = p.widget(*e);
            w->setFocus();
            QApplication::processEvents();
            const QImage img = p.view.grab().toImage();
            // Outwards from the middle of the left edge: the ring, then the green window.
            const QRect g = w->geometry();
            const int y = g.center().y();
            int ring = 0;
            // Counts pixels leftwards until the window's green. The limit of 12 lies above the
            // widest ring allowed, 6 px at 200 %, so a ring without a clear end fails the check
            // below.
            while (ring < 12 && img.pixelColor(g.left() - 1 - ring, y) != QColor(0, 128, 0))
                ++ring;
            const QString name = testing::nameOf(e->id());
            QVERIFY2(ring >= std::lround(2 * zoom) && ring <= std::lround(3 * zoom),
                     qPrintable(QStringLiteral("%1: ring %2 px").arg(name).arg(ring)));
            const QColor inner = img.pixelColor(g.left() - 1, y);
            QVERIFY2(contrast(inner, QColor(0, 128, 0)) >= 3.0, qPrintable(name));
            // The ring must also stand out on one of its sides: its innermost pixel from the
            // element's face, sampled 2 px inside at 100 % and 4 px at 200 %, or its outermost
            // pixel, at left - ring, from the green.
            QVERIFY2(contrast(inner, img.pixelColor(g.left() + 2 * int(zoom), y)) >= 3.0 ||
                         contrast(img.pixelColor(g.left() - ring, y), QColor(0, 128, 0)) >= 3.0,
                     qPrintable(name));
        }
    }

    void assistiveTechnologyIsToldWhatEachElementIs()
    {
        Program p;
        p.form.Command1.click();
        const auto text = [](QWidget* w, QAccessible::Text t) {
            // Qt owns and caches the interface, so it is not deleted here.
            return QAccessible::queryAccessibleInterface(w)->text(t);
        };
        QCOMPARE(text(&p.view, QAccessible::Name), "１次方程式の利用 (Tessol)");
        QCOMPARE(QAccessible::queryAccessibleInterface(&p.view)->role(), QAccessible::Window);
        QCOMPARE(text(p.widget(p.form.Combo1), QAccessible::Name), "速度");
        QCOMPARE(text(p.widget(p.form.Combo1), QAccessible::Value), "10");
        QVERIFY(!text(p.widget(p.form.gamen), QAccessible::Name).isEmpty());
        QVERIFY(!text(p.widget(p.form.gamen), QAccessible::Description).isEmpty());
        // The two rows' boxes share their captions; their descriptions tell them apart.
        QStringList descriptions;
        for (const CheckBox* c :
             {&p.form.Check1[0], &p.form.Check1[1], &p.form.Check2[0], &p.form.Check2[1]})
            descriptions << text(p.widget(*c), QAccessible::Description);
        // The set drops duplicates, so a size of 4 means that no two descriptions are equal.
        QCOMPARE(QSet<QString>(descriptions.begin(), descriptions.end()).size(), 4);
        QVERIFY(descriptions[0].contains("３人ずつ") && descriptions[1].contains("３人ずつ"));
        QVERIFY(descriptions[2].contains("５人ずつ") && descriptions[3].contains("５人ずつ"));
    }

    void qtsOwnStringsAreJapanese()
    {
        QVERIFY(loadQtStrings(*qApp, "ja"));
        Program p;
        auto* box = static_cast<SpeedBox*>(p.widget(p.form.Combo1));
        std::unique_ptr<QMenu> menu(box->lineEdit()->createStandardContextMenu());
        QStringList texts;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QVERIFY2(texts.first().contains(QStringLiteral("元に戻す")), qPrintable(texts.join(", ")));
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
