// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The problem as a teacher sets it on the desktop: 「問題の設定」 typed into key by key, the
// lesson played anew in the window for the problem chosen, the window's menu with its keys,
// and the command line.

#include "desktop/commandline.h"
#include "desktop/formview.h"
#include "desktop/helpdialog.h"
#include "desktop/problemdialog.h"
#include "desktop/program.h"
#include "problem/setting.h"
#include "scene/menu.h"
#include "support.h"

#include "text/catalogue.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <QtTest>

using namespace scene;

Q_DECLARE_METATYPE(problem::Problem)
Q_DECLARE_METATYPE(CommandLine::Then)

template <> char* QTest::toString(const problem::Problem& p)
{
    return qstrdup(problem::written(p).c_str());
}

namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString q(text::Text t) { return q(text::tr(t)); }

// The program's lesson window on a scripted clock, opened as the command line asks.
struct Classroom {
    testing::ScriptedRuntime runtime;
    LessonWindow window;
    explicit Classroom(const QStringList& arguments = {})
        : window(runtime, readCommandLine(QStringList{QStringLiteral("tent-lesson")} + arguments))
    {
        window.show();
    }
    FormView& view() const { return window.view(); }
    Form& form() const { return window.form(); }
    animation::Pace& pace() const { return window.lesson().pace(); }
    QWidget* widget(const Element& e) const { return view().widget(e.id()); }
    QString caption(const CommandButton& b) const
    {
        return static_cast<QPushButton*>(widget(b))->text();
    }
};

void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, m);
}

// Whether `w` has come to be the window that takes the keys.
bool becomesActive(QWidget* w)
{
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// F2 from where the focus is; the dialog once it has the keyboard, or nullptr.
ProblemDialog* openByF2(Classroom& c)
{
    press(Qt::Key_F2);
    ProblemDialog* d = c.view().problemDialog();
    if (!d || !d->isVisible() || !becomesActive(d))
        return nullptr;
    return d;
}

// What the fields show, as the core writes a problem ("4,3,6,-1"; "-" where one holds no
// number), and the preview the core gives for it.
QString fieldsShown(const ProblemDialog& d)
{
    QStringList n;
    for (int i = 0; i < 4; ++i)
        n << d.field(i)->cleanText();
    return n.join(u',');
}
QString previewOf(const ProblemDialog& d)
{
    problem::Problem p;
    if (!problem::read(fieldsShown(d).toStdString(), p))
        return q(problem::previewUnread().reason);
    const problem::Preview v = problem::preview(p);
    return q(v.playable ? v.sentence : v.reason);
}

// Selects all of a field's number (Ctrl+A) and types keys into it one by one, the preview
// checked after every key: it must say at once what the fields show, not what they showed.
void typeInto(ProblemDialog& d, int field, const QString& keys, QStringList& stale)
{
    QSpinBox* box = d.field(field);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (QChar k : keys) {
        QTest::keyClicks(box, QString(k));
        if (d.preview()->text() != previewOf(d))
            stale << QStringLiteral("after '%1' in field %2 (%3): %4")
                         .arg(k)
                         .arg(field)
                         .arg(fieldsShown(d), d.preview()->text());
    }
}

// The items of the window's menu as a teacher reads them: "問題の設定…|F2|on".
QStringList itemsOf(const FormView& view)
{
    QStringList items;
    for (Command c : kMenu) {
        const QAction* a = view.action(c);
        items << a->text() + u'|' + a->shortcut().toString(QKeySequence::NativeText) + u'|' +
                     (a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    }
    return items;
}

const QStringList kIdleItems{QStringLiteral("問題の設定…|F2|on"), QStringLiteral("一時停止|F8|off"),
                             QStringLiteral("1歩進める|F9|off"),
                             QStringLiteral("全画面表示|F11|on"), QStringLiteral("ヘルプ|F1|on")};
const QStringList kPlayingItems{
    QStringLiteral("問題の設定…|F2|off"), QStringLiteral("一時停止|F8|on"),
    QStringLiteral("1歩進める|F9|off"), QStringLiteral("全画面表示|F11|on"),
    QStringLiteral("ヘルプ|F1|on")};
const QStringList kHeldItems{QStringLiteral("問題の設定…|F2|off"), QStringLiteral("再開|F8|on"),
                             QStringLiteral("1歩進める|F9|on"), QStringLiteral("全画面表示|F11|on"),
                             QStringLiteral("ヘルプ|F1|on")};

// A right-click where the window shows `at` (a point of `w`), through the window system as
// a mouse's would come.
void rightClick(QWidget* w, QPoint at)
{
    QTest::mouseClick(w->window()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      w->mapTo(w->window(), at));
}

// Clicks a menu's item where it shows.
void clickItem(QMenu* menu, QAction* item)
{
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
}

} // namespace

class ProblemDialogTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row's keys are typed into the four fields in turn, each field's number selected
    // first as a teacher does; "" leaves a field as it opened, '\b' is Backspace. Enter then
    // plays the problem where it can be played, and only there.
    void theDialogTypedIntoKeyByKeyShowsTheProblemOrWhyNot_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<bool>("offered");
        const auto sentence = [](problem::Problem p) { return q(problem::sentence(p)); };
        const auto because = [](problem::Fault f) {
            return QStringLiteral("この数では授業ができません：") + q(problem::reason(f)) + u'。';
        };
        const QString unread = q(problem::previewUnread().reason);
        QTest::newRow("opened with the problem played")
            << QStringList{"", "", "", ""} << "3,6,5,-2" << sentence({3, 6, 5, -2}) << true;
        QTest::newRow("4, 3, 6, −1")
            << QStringList{"4", "3", "6", "-1"} << "4,3,6,-1" << sentence({4, 3, 6, -1}) << true;
        QTest::newRow("tents that are not whole")
            << QStringList{"", "", "", "-1"} << "3,6,5,-1" << because(problem::Fault::TentsNotWhole)
            << false;
        QTest::newRow("more children than a class")
            << QStringList{"6", "9", "7", "1"} << "6,9,7,1"
            << because(problem::Fault::TooManyChildren) << false;
        QTest::newRow("stray keys among the digits")
            << QStringList{"x4", "3a", " 6.", "-*1"} << "4,3,6,-1" << sentence({4, 3, 6, -1})
            << true;
        QTest::newRow("a digit too many")
            << QStringList{"45", "12", "", ""} << "4,1,5,-2" << sentence({4, 1, 5, -2}) << true;
        QTest::newRow("a number the field will not keep")
            << QStringList{"1", "", "", ""} << "1,6,5,-2" << because(problem::Fault::RoomOutOfRange)
            << false;
        QTest::newRow("a lone minus")
            << QStringList{"", "", "", "-"} << "3,6,5,-" << unread << false;
        QTest::newRow("a field emptied")
            << QStringList{"\b", "", "", ""} << ",6,5,-2" << unread << false;
        QTest::newRow("the last row's places all empty")
            << QStringList{"", "", "", "-5"} << "3,6,5,-5" << because(problem::Fault::TooManyEmpty)
            << false;
    }
    void theDialogTypedIntoKeyByKeyShowsTheProblemOrWhyNot()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        QFETCH(QString, preview);
        QFETCH(bool, offered);
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        ProblemDialog* d = openByF2(c);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), q(problem::kTexts.title));
        QStringList stale;
        for (int i = 0; i < 4; ++i)
            if (!keys[i].isEmpty())
                typeInto(*d, i, keys[i], stale);
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join(u'\n')));
        QCOMPARE(fieldsShown(*d), shown);
        QCOMPARE(d->preview()->text(), preview);
        QCOMPARE(d->acceptButton()->isEnabled(), offered);
        QVERIFY(!d->answer()->isVisible());

        // Enter, in the field typed last, as a teacher ends typing.
        const QPointer<FormView> before(&c.view());
        press(Qt::Key_Return);
        QCOMPARE(d->isVisible(), !offered);
        if (!offered) {
            QCOMPARE(fieldsShown(*d), shown);
            QCOMPARE(d->preview()->text(), preview);
            return;
        }
        QTRY_VERIFY(before.isNull());
        problem::Problem played;
        QVERIFY(problem::read(shown.toStdString(), played));
        QCOMPARE(c.form().scene().problem, played);
    }

    void theAnswerShowsOnlyWhenAsked()
    {
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        ProblemDialog* d = openByF2(c);
        QVERIFY(d);
        QPushButton* toggle = d->answerButton();
        const auto answerOf = [](problem::Problem p) { return q(problem::preview(p).answer); };
        QVERIFY(!d->answer()->isVisible());
        QCOMPARE(toggle->text(), q(problem::kTexts.showAnswer));

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(d->answer()->isVisible());
        QCOMPARE(d->answer()->text(), answerOf({3, 6, 5, -2}));
        QCOMPARE(toggle->text(), q(problem::kTexts.hideAnswer));

        // Shown, it follows the numbers typed.
        QStringList stale;
        typeInto(*d, 0, QStringLiteral("4"), stale);
        typeInto(*d, 1, QStringLiteral("3"), stale);
        typeInto(*d, 2, QStringLiteral("6"), stale);
        typeInto(*d, 3, QStringLiteral("-1"), stale);
        QVERIFY(d->answer()->isVisible());
        QCOMPARE(d->answer()->text(), answerOf({4, 3, 6, -1}));

        // Numbers with no answer hide it until the next ones that have one.
        typeInto(*d, 3, QStringLiteral("-2"), stale);
        QVERIFY(!d->answer()->isVisible());
        QVERIFY(!toggle->isEnabled());
        typeInto(*d, 3, QStringLiteral("-1"), stale);
        QVERIFY(d->answer()->isVisible());
        QVERIFY(toggle->isEnabled());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!d->answer()->isVisible());
        QCOMPARE(toggle->text(), q(problem::kTexts.showAnswer));
        typeInto(*d, 3, QStringLiteral("-5"), stale); // 4x + 3 = 6x − 5, hidden as asked
        QVERIFY(d->acceptButton()->isEnabled());
        QVERIFY(!d->answer()->isVisible());
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join(u'\n')));
    }

    // この問題にする after a run: the window that comes is the new problem's, fresh, in the
    // same place and at the same zoom, and plays the new problem as a program started with
    // it does.
    void acceptingPlaysTheNewProblemInAFreshWindowWhereTheLastWas_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("in a window at 150 %") << false;
        QTest::newRow("in full screen") << true;
    }
    void acceptingPlaysTheNewProblemInAFreshWindowWhereTheLastWas()
    {
        QFETCH(bool, fullScreen);
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        c.view().setZoom(1.5);
        c.view().move(120, 80);
        if (fullScreen)
            c.view().toggleFullScreen();
        const QPoint place = c.view().pos();
        QTest::mouseClick(c.widget(c.form().Command1), Qt::LeftButton); // スタート
        QTest::mouseClick(c.widget(c.form().Command3), Qt::LeftButton); // the whole run
        QVERIFY(!c.pace().running());
        QCOMPARE(c.caption(c.form().Command3), QStringLiteral("３人ずつ"));

        const QPointer<FormView> last(&c.view());
        ProblemDialog* d = openByF2(c);
        QVERIFY(d);
        QStringList stale;
        for (int i = 0; i < 4; ++i)
            typeInto(*d, i, QStringList{"4", "3", "6", "-1"}[i], stale);
        QTest::mouseClick(d->acceptButton(), Qt::LeftButton);
        QTRY_VERIFY(last.isNull());

        FormView& view = c.view();
        QCOMPARE(c.form().scene().problem, (problem::Problem{4, 3, 6, -1}));
        QCOMPARE(c.caption(c.form().Command3), QStringLiteral("４人ずつ"));
        QCOMPARE(c.caption(c.form().Command4), QStringLiteral("６人ずつ"));
        // A fresh window: the title screen, the focus on スタート.
        QCOMPARE(c.caption(c.form().Command1), QStringLiteral("スタート"));
        QVERIFY(!c.widget(c.form().Command3)->isVisible());
        QVERIFY(c.form().Image1.Visible());
        QVERIFY(becomesActive(&view));
        QTRY_COMPARE(QApplication::focusWidget(), c.widget(c.form().Command1));
        QCOMPARE(view.fullScreen(), fullScreen);
        QCOMPARE(view.windowZoom(), 1.5);
        if (fullScreen) {
            QVERIFY(view.isFullScreen());
            QCOMPARE(view.geometry(), view.screen()->geometry());
        } else {
            QCOMPARE(view.pos(), place);
            QCOMPARE(view.zoom(), 1.5);
            QCOMPARE(view.size(), QSize(1287, 662)); // 858 × 441 at 150 %
        }

        // Start and the upper row's run, clicked in the window, write exactly what a lesson
        // of the new problem writes from its first start.
        testing::Recorder inWindow(c.form());
        QTest::mouseClick(c.widget(c.form().Command1), Qt::LeftButton);
        QTest::mouseClick(c.widget(c.form().Command3), Qt::LeftButton);
        QVERIFY(!c.pace().running());
        QVERIFY(c.form().Command1.Enabled());
        testing::ScriptedLesson fresh;
        testing::Recorder asStarted(fresh.form);
        fresh.form.Command1.click();
        fresh.form.Command3.click();
        QCOMPARE(inWindow.writes, asStarted.writes);
        // Four to a tent leave three children at their spots, in red.
        int left = 0;
        for (std::int16_t k = 0; k < c.form().Shape2.size(); ++k)
            left += c.form().Shape2[k].Visible() ? 1 : 0;
        QCOMPARE(left, 3);
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join(u'\n')));
    }

    void cancelKeepsTheProblemAndTheWindow_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("キャンセル") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelKeepsTheProblemAndTheWindow()
    {
        QFETCH(bool, byEscape);
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        press(Qt::Key_Space); // スタート: the focus stays on 入り直し
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused, c.widget(c.form().Command1));
        const QPointer<FormView> view(&c.view());
        ProblemDialog* d = openByF2(c);
        QVERIFY(d);
        QStringList stale;
        for (int i = 0; i < 4; ++i)
            typeInto(*d, i, QStringList{"4", "3", "6", "-1"}[i], stale);
        if (byEscape)
            press(Qt::Key_Escape);
        else
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(view.data(), &c.view());
        QCOMPARE(c.form().scene().problem, problem::kDefault);
        QCOMPARE(c.caption(c.form().Command3), QStringLiteral("３人ずつ"));
        QCOMPARE(c.form().Command1.Caption(), "入り直し");

        // Opened again, it shows the problem played, not what was typed and cancelled.
        d = openByF2(c);
        QVERIFY(d);
        QCOMPARE(fieldsShown(*d), QStringLiteral("3,6,5,-2"));
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join(u'\n')));
    }

    // Wherever it is asked for, the menu shows the core's commands with their keys.
    void theMenuOpensByMouseAndByKeys_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("started");
        QTest::newRow("right-click on the title screen") << "right-click" << false;
        QTest::newRow("right-click on the scene") << "right-click" << true;
        QTest::newRow("Shift+F10 on スタート") << "Shift+F10" << false;
        QTest::newRow("Shift+F10 on the scene box") << "Shift+F10 in the scene" << true;
    }
    void theMenuOpensByMouseAndByKeys()
    {
        QFETCH(QString, how);
        QFETCH(bool, started);
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        if (started)
            press(Qt::Key_Space);
        QMenu* menu = c.view().menu();
        QVERIFY(!menu->isVisible());
        QWidget* scene = c.widget(c.form().gamen);
        if (how == u"right-click")
            rightClick(started ? scene : &c.view(), QPoint(200, 200));
        else if (how == u"Shift+F10")
            press(Qt::Key_F10, Qt::ShiftModifier);
        else {
            scene->setFocus(Qt::TabFocusReason);
            press(Qt::Key_F10, Qt::ShiftModifier);
        }
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(itemsOf(c.view()), kIdleItems);
        QCOMPARE(menu->actions().size(), 7); // the five items and two separators
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(!c.view().problemDialog());
    }

    void inTheSpeedBoxTheKeysOpenTheFieldsOwnMenu()
    {
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        auto* field = c.widget(c.form().Combo1)->findChild<QLineEdit*>();
        QVERIFY(field);
        field->setFocus(Qt::TabFocusReason);
        press(Qt::Key_F10, Qt::ShiftModifier);
        QMenu* own = nullptr;
        QTRY_VERIFY((own = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QVERIFY(own != c.view().menu());
        QVERIFY(!c.view().menu()->isVisible());
        own->close();
    }

    // The items before, during, held in and after a run; the menu, open as the run ends,
    // follows it.
    void theMenuOffersEachItemOnlyWhileItDoesSomething()
    {
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        QCOMPARE(itemsOf(c.view()), kIdleItems);
        press(Qt::Key_Space); // スタート
        QCOMPARE(itemsOf(c.view()), kIdleItems);

        QStringList playing, held;
        c.runtime.onEvents = [&] {
            if (c.runtime.processed != 5)
                return;
            playing = itemsOf(c.view());
            c.pace().hold();
            held = itemsOf(c.view());
        };
        QTest::mouseClick(c.widget(c.form().Command3), Qt::LeftButton);
        c.runtime.onEvents = nullptr;
        QCOMPARE(playing, kPlayingItems);
        QCOMPARE(held, kHeldItems);
        QVERIFY(c.pace().held());

        rightClick(c.widget(c.form().gamen), QPoint(300, 200));
        QTRY_VERIFY(c.view().menu()->isVisible());
        QCOMPARE(itemsOf(c.view()), kHeldItems);
        c.pace().resume(); // the rest of the run, with the menu open
        QVERIFY(!c.pace().running());
        QCOMPARE(itemsOf(c.view()), kIdleItems);
        c.view().menu()->close();
    }

    // During a run the dialog opens by neither F2 nor the menu; the run plays on to its
    // end, and then F2 opens it.
    void duringARunNeitherF2NorTheMenuOpensTheDialog()
    {
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        press(Qt::Key_Space);
        bool tried = false;
        c.runtime.onEvents = [&] {
            if (tried || c.runtime.processed < 5)
                return;
            tried = true;
            press(Qt::Key_F2);
            rightClick(c.widget(c.form().gamen), QPoint(300, 200));
            QMenu* menu = c.view().menu();
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
                return;
            clickItem(menu, c.view().action(Command::SetProblem));
            menu->close();
            c.view().openProblemDialog();
        };
        QTest::mouseClick(c.widget(c.form().Command3), Qt::LeftButton);
        c.runtime.onEvents = nullptr;
        QVERIFY(tried);
        QVERIFY(!c.view().problemDialog());
        QVERIFY(!c.pace().running());
        QVERIFY(!c.form().Image3[17].Visible()); // the run went to its end
        QVERIFY(c.form().Command1.Enabled());
        QVERIFY(openByF2(c));
    }

    // Each item does what its key does.
    void theMenusItemsDoWhatTheirKeysDo()
    {
        Classroom c;
        QVERIFY(becomesActive(&c.view()));
        QMenu* menu = c.view().menu();
        const auto choose = [&](Command item, QWidget* over) {
            rightClick(over, QPoint(200, 200));
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
                return false;
            clickItem(menu, c.view().action(item));
            return !menu->isVisible();
        };
        QVERIFY(choose(Command::FullScreen, &c.view()));
        QVERIFY(c.view().fullScreen());
        QVERIFY(choose(Command::FullScreen, &c.view()));
        QVERIFY(!c.view().fullScreen());
        QVERIFY(choose(Command::Help, &c.view()));
        QVERIFY(c.view().help() && c.view().help()->isVisible());
        c.view().help()->close();
        QVERIFY(becomesActive(&c.view()));
        QVERIFY(choose(Command::SetProblem, &c.view()));
        QVERIFY(c.view().problemDialog() && c.view().problemDialog()->isVisible());
        c.view().problemDialog()->reject();
        QVERIFY(becomesActive(&c.view()));

        // In a run: hold it, step it by one pass, and resume it to its end.
        press(Qt::Key_Space);
        QWidget* scene = c.widget(c.form().gamen);
        bool held = false, stepped = false;
        int passesBeforeTheStep = 0;
        c.runtime.onEvents = [&] {
            if (held || c.runtime.processed < 5)
                return;
            held = choose(Command::HoldOrResume, scene) && c.pace().held() &&
                   c.view().heldBadgeShown();
        };
        QTest::mouseClick(c.widget(c.form().Command3), Qt::LeftButton);
        c.runtime.onEvents = nullptr;
        QVERIFY(held);
        QVERIFY(c.pace().running());
        passesBeforeTheStep = c.runtime.processed;
        testing::Recorder step(c.form());
        stepped = choose(Command::Step, scene);
        QVERIFY(stepped);
        QVERIFY(c.pace().held());
        QVERIFY(!step.writes.isEmpty());
        QVERIFY(c.runtime.processed <= passesBeforeTheStep + 1);
        QVERIFY(choose(Command::HoldOrResume, scene));
        QVERIFY(!c.pace().running());
        QVERIFY(!c.form().Image3[17].Visible());
    }

    void theCommandLineIsReadAsTheManualPageSays_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Then>("then");
        QTest::addColumn<problem::Problem>("played");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("ignored");
        using Then = CommandLine::Then;
        const problem::Problem def = problem::kDefault;
        const QString unread = q(problem::notRead());
        QTest::newRow("nothing") << QStringList{} << Then::Play << def << "" << QStringList{};
        QTest::newRow("--problem 4,3,6,-1") << QStringList{"--problem", "4,3,6,-1"} << Then::Play
                                            << problem::Problem{4, 3, 6, -1} << "" << QStringList{};
        QTest::newRow("--problem=, spaces after the commas")
            << QStringList{"--problem=4, 3, 6, -1"} << Then::Play << problem::Problem{4, 3, 6, -1}
            << "" << QStringList{};
        QTest::newRow("-problem, one dash") << QStringList{"-problem", "2,3,5,-3"} << Then::Play
                                            << problem::Problem{2, 3, 5, -3} << "" << QStringList{};
        QTest::newRow("three numbers")
            << QStringList{"--problem", "4,3,6"} << Then::Play << def << unread << QStringList{};
        QTest::newRow("words") << QStringList{"--problem", "four,3,6,-1"} << Then::Play << def
                               << unread << QStringList{};
        QTest::newRow("nothing after --problem")
            << QStringList{"--problem"} << Then::Play << def << unread << QStringList{};
        QTest::newRow("tents that are not whole")
            << QStringList{"--problem", "3,6,5,-1"} << Then::Play << def
            << q(problem::notPlayed({3, 6, 5, -1})) << QStringList{};
        QTest::newRow("more children than a class")
            << QStringList{"--problem", "6,9,7,1"} << Then::Play << def
            << q(problem::notPlayed({6, 9, 7, 1})) << QStringList{};
        QTest::newRow("a first number below zero")
            << QStringList{"--problem", "-1,2,3,4"} << Then::Play << def
            << q(problem::notPlayed({-1, 2, 3, 4})) << QStringList{};
        QTest::newRow("Qt's -reverse, a word and a mistyped option around --problem")
            << QStringList{"-reverse", "--problem", "4,3,6,-1", "lesson.txt", "--problme=1"}
            << Then::Play << problem::Problem{4, 3, 6, -1} << ""
            << QStringList{"-reverse", "--problme=1", "lesson.txt"};
        QTest::newRow("--help") << QStringList{"--help"} << Then::PrintHelp << def << ""
                                << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << Then::PrintHelp << def << "" << QStringList{};
        QTest::newRow("--version")
            << QStringList{"--version"} << Then::PrintVersion << def << "" << QStringList{};
        QTest::newRow("-v") << QStringList{"-v"} << Then::PrintVersion << def << ""
                            << QStringList{};
    }
    void theCommandLineIsReadAsTheManualPageSays()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Then, then);
        QFETCH(problem::Problem, played);
        QFETCH(QString, notice);
        QFETCH(QStringList, ignored);
        const CommandLine line =
            readCommandLine(QStringList{QStringLiteral("tent-lesson")} + arguments);
        QCOMPARE(line.then, then);
        QCOMPARE(line.problem, played);
        QCOMPARE(q(line.notice), notice);
        QCOMPARE(line.ignored, ignored);
    }

    // What --help lists is what the command line takes: every option by each of its names.
    void theHelpListsEveryOptionTheProgramTakes()
    {
        const QString help = q(problem::commandLineHelp());
        for (const problem::Option& o : problem::kOptions) {
            QStringList names{QStringLiteral("--") + q(o.longName)};
            if (!o.shortName.empty())
                names << QStringLiteral("-") + q(o.shortName);
            for (const QString& name : names) {
                QVERIFY2(help.contains(name + u' ') || help.contains(name + u','),
                         qPrintable(name));
                QStringList arguments{QStringLiteral("tent-lesson"), name};
                if (!o.valueName.empty())
                    arguments << QStringLiteral("4,3,6,-1");
                QCOMPARE(readCommandLine(arguments).ignored, QStringList());
            }
            // Up to its placeholder, which the help fills in (the languages there are).
            QVERIFY(help.contains(q(text::tr(o.does)).section(QStringLiteral("{1}"), 0, 0)));
        }
    }

    // --lang picks the lesson's language before anything is said, so that the help and the
    // notices are in it; a language without a catalogue keeps the one there was.
    void theCommandLinesLanguageIsTheLessons()
    {
        // Japanese again for the tests after this one, whatever this one finds.
        const struct Japanese {
            ~Japanese()
            {
                text::setLanguage("ja");
                scene::setProblem(problem::kDefault);
            }
        } japaneseAfter;
        const CommandLine english = readCommandLine(
            {QStringLiteral("tent-lesson"), QStringLiteral("--lang"), QStringLiteral("en"),
             QStringLiteral("--problem"), QStringLiteral("3,6,5,-1")});
        QCOMPARE(text::language(), std::string_view("en"));
        QVERIFY(english.unknownLanguage.empty());
        QVERIFY2(q(english.notice).contains(QStringLiteral("The number of tents is not a whole")),
                 english.notice.c_str());
        QVERIFY(q(problem::commandLineHelp()).contains(QStringLiteral("--lang CODE")));
        QVERIFY(q(problem::commandLineHelp()).contains(QStringLiteral("(en, ja")) ||
                q(problem::commandLineHelp()).contains(QStringLiteral("ja, en")));
        const CommandLine french =
            readCommandLine({QStringLiteral("tent-lesson"), QStringLiteral("--lang=fr")});
        QCOMPARE(text::language(), std::string_view("en"));
        QVERIFY(q(french.unknownLanguage).contains(QStringLiteral("fr")));
    }

    // A problem from the command line that cannot be played opens the lesson all the same,
    // with the default problem and the notice over the window; one that can opens as asked.
    void theCommandLinesProblemOpensOrTheDefaultWithTheNotice_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("upperRun");
        QTest::newRow("4,3,6,-1") << "4,3,6,-1"
                                  << ""
                                  << "４人ずつ";
        QTest::newRow("tents that are not whole")
            << "3,6,5,-1" << q(problem::notPlayed({3, 6, 5, -1})) << "３人ずつ";
        QTest::newRow("three numbers") << "4,3,6" << q(problem::notRead()) << "３人ずつ";
    }
    void theCommandLinesProblemOpensOrTheDefaultWithTheNotice()
    {
        QFETCH(QString, written);
        QFETCH(QString, notice);
        QFETCH(QString, upperRun);
        Classroom c({QStringLiteral("--problem"), written});
        QCOMPARE(c.caption(c.form().Command3), upperRun);
        auto* box = c.view().findChild<QMessageBox*>(QStringLiteral("notice"));
        if (notice.isEmpty()) {
            QVERIFY(!box);
            QVERIFY(becomesActive(&c.view()));
            QCOMPARE(QApplication::focusWidget(), c.widget(c.form().Command1));
            return;
        }
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), notice);
        QVERIFY(becomesActive(box));
        press(Qt::Key_Return); // OK
        QVERIFY(becomesActive(&c.view()));
        QTRY_COMPARE(QApplication::focusWidget(), c.widget(c.form().Command1));
        QCOMPARE(c.form().scene().problem, problem::kDefault);
    }
};

QTEST_MAIN(ProblemDialogTest)
#include "test_problem_dialog.moc"
