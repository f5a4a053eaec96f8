// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// What a pupil with a screen reader is told: the names that say which run a check box
// belongs to, the sentences the lesson says as it plays, and the desktop window's
// accessibility interfaces, which must come from the core's table and from nowhere else.

#include "desktop/announcements.h"
#include "scene/accessible.h"
#include "scene/announcer.h"
#include "scene/naming.h"
#include "support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QtTest>

using namespace scene;
using testing::Recorder;

namespace {

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString nameOf(std::string_view part) { return qstr(accessibleOf(part)->name); }

// What an announcer hears of a form, and of the run's pace where given, sentence by
// sentence, while it lives.
struct Heard {
    explicit Heard(Form& form, animation::Pace* pace = nullptr, scene::Runtime* clock = nullptr)
        : form_(form), pace_(pace), announcer_(form)
    {
        passOn_ = form_.setListener([this, clock](const Write& w) {
            if (const std::string s = announcer_.heard(w); !s.empty()) {
                said << QString::fromStdString(s);
                if (clock)
                    at << clock->tickCount();
            }
            if (passOn_)
                passOn_(w);
        });
        if (pace_)
            pace_->changed = [this](animation::Pace::Change change) {
                if (const std::string s = announcer_.paced(change); !s.empty())
                    said << QString::fromStdString(s);
            };
    }
    ~Heard()
    {
        form_.setListener(std::move(passOn_));
        if (pace_)
            pace_->changed = nullptr;
    }
    QStringList said;
    // When each was said, by the clock given.
    QList<std::uint32_t> at;

private:
    Form& form_;
    animation::Pace* pace_;
    Announcer announcer_;
    Listener passOn_;
};

const char* const kShown = "テントと18人の子どもが出ました。ボタンは「入り直し」になりました。";
const char* const kStarts = "子どもたちが一人ずつテントに入ります。";

QStringList threePerTent()
{
    return {kStarts, "1つ目のテントに3人が入りました。", "2つ目のテントに3人が入りました。",
            "3つ目のテント（・・・）に3人が入りました。", "4つ目のテントに3人が入りました。",
            // The leftover children are told of once, with the end: what the row counts.
            "テントは4つ、6人があまりました。子どもは18人。3×4+6で18人。"};
}

QStringList fivePerTent()
{
    return {kStarts, "1つ目のテントに5人が入りました。", "2つ目のテントに5人が入りました。",
            "3つ目のテント（・・・）に5人が入りました。",
            "4つ目のテントは3人で、2人分があいています。"
            "テントは4つ、2人分の場所があまりました。子どもは18人。5×4−2で18人。"};
}

// The role each edition gives a kind of the table, here Qt's.
QAccessible::Role qtRole(Role r)
{
    switch (r) {
    case Role::Window:
        return QAccessible::Window;
    case Role::Button:
        return QAccessible::PushButton;
    case Role::CheckBox:
        return QAccessible::CheckBox;
    case Role::ComboBox:
        return QAccessible::ComboBox;
    case Role::List:
        return QAccessible::List;
    case Role::Scene:
        return QAccessible::Grouping;
    case Role::Picture:
        return QAccessible::Graphic;
    }
    return QAccessible::NoRole;
}

} // namespace

class AccessibleTest : public QObject
{
    Q_OBJECT
private slots:
    // Both rows' boxes are captioned "数直線" and "移動"; only the names tell a pupil which
    // run a box serves. The run that moves a row's number line is the one the row's boxes
    // are named after, and so is the picture of that number line.
    void eachCheckBoxIsNamedAfterTheRunWhoseNumberLineItMoves_data()
    {
        QTest::addColumn<bool>("five");
        QTest::addColumn<int>("row");
        QTest::newRow("３人ずつ, Check1 ticked") << false << 1;
        QTest::newRow("３人ずつ, Check2 ticked") << false << 2;
        QTest::newRow("５人ずつ, Check1 ticked") << true << 1;
        QTest::newRow("５人ずつ, Check2 ticked") << true << 2;
    }
    void eachCheckBoxIsNamedAfterTheRunWhoseNumberLineItMoves()
    {
        QFETCH(bool, five);
        QFETCH(int, row);
        testing::ScriptedLesson l;
        l.form.Command1.click();
        auto& boxes = row == 1 ? l.form.Check1 : l.form.Check2;
        boxes[0].click();
        boxes[1].click();
        CommandButton& run = five ? l.form.Command4 : l.form.Command3;
        QSet<int> lines;
        {
            const Listener passOn = l.form.setListener([&](const Write& w) {
                if (w.element >= 0 && info(w.element).kind == Kind::Line)
                    lines << w.element;
            });
            run.click();
            l.form.setListener(passOn);
        }
        const QString caption = QString::fromStdString(run.Caption());
        const QString box = QStringLiteral("Check%1").arg(row);
        const QString numberLine = nameOf((box + "(0)").toStdString());
        const QString move = nameOf((box + "(1)").toStdString());
        const bool moved = !lines.isEmpty();
        QCOMPARE(moved, five == (row == 2));
        QCOMPARE(numberLine == caption + "の数直線", moved);
        QCOMPARE(move == caption + "の移動", moved);
        if (moved) {
            // The moved lines lie in the one picture named after the run.
            for (const ScenePicture& p : scenePictures()) {
                const bool holds = std::all_of(lines.begin(), lines.end(),
                                               [&](int id) { return isMember(p, id); });
                QCOMPARE(holds, nameOf(p.part) == "数直線（" + caption + "）");
            }
        }
        // Each name holds the caption that shows, so that a pupil who says it finds it.
        QVERIFY(numberLine.contains("数直線"));
        QVERIFY(move.contains("移動"));
    }

    void theLessonSaysWhatAPupilSeesChange_data()
    {
        QTest::addColumn<bool>("five");
        QTest::addColumn<bool>("moveBox");
        QTest::addColumn<QStringList>("sentences");
        QTest::newRow("３人ずつ") << false << false << threePerTent();
        QTest::newRow("３人ずつ, its number line moving") << false << true << threePerTent();
        QTest::newRow("５人ずつ") << true << false << fivePerTent();
        QTest::newRow("５人ずつ, its number line moving") << true << true << fivePerTent();
    }
    void theLessonSaysWhatAPupilSeesChange()
    {
        QFETCH(bool, five);
        QFETCH(bool, moveBox);
        QFETCH(QStringList, sentences);
        testing::ScriptedLesson l;
        Heard heard(l.form);
        l.form.Command1.click();
        QCOMPARE(heard.said, QStringList{kShown});
        if (moveBox) {
            auto& boxes = five ? l.form.Check2 : l.form.Check1;
            boxes[0].click();
            boxes[1].click();
        }
        heard.said.clear();
        (five ? l.form.Command4 : l.form.Command3).click();
        QCOMPARE(heard.said, sentences);
        heard.said.clear();
        l.form.Command1.click();
        QCOMPARE(heard.said, QStringList{"子どもたちが元の場所に戻りました。"});
        // A second run after the restart is told anew, from its first tent.
        heard.said.clear();
        (five ? l.form.Command4 : l.form.Command3).click();
        QCOMPARE(heard.said, sentences);
    }

    // Once both rows were seen, a run's end counts the children both ways, as the board's
    // equation does; a restart forgets nothing of it.
    void bothRowsCountTheSameChildrenOnceBothRunsWereSeen()
    {
        testing::ScriptedLesson l;
        Heard heard(l.form);
        l.form.Command1.click();
        l.form.Command3.click();
        l.form.Command1.click();
        heard.said.clear();
        l.form.Command4.click();
        QCOMPARE(heard.said.last(), "4つ目のテントは3人で、2人分があいています。"
                                    "テントは4つ、2人分の場所があまりました。"
                                    "子どもは18人。3×4+6で18人、5×4−2で18人。");
        l.form.Command1.click();
        heard.said.clear();
        l.form.Command3.click();
        QCOMPARE(heard.said.last(), "テントは4つ、6人があまりました。"
                                    "子どもは18人。3×4+6で18人、5×4−2で18人。");
    }

    // At "10" a run's sentences come at least a step pause apart: none is given in the
    // pass of the one before, where a screen reader would say only the last. (The closest
    // are the five-per-tent run's second tent and the one "・・・" stands for, 550 ms.)
    void atSpeedTenNoSentenceComesUponTheLast_data()
    {
        QTest::addColumn<bool>("five");
        QTest::addColumn<int>("texts"); // the start, the tents that fill, the end
        QTest::newRow("３人ずつ") << false << 6;
        QTest::newRow("５人ずつ") << true << 5;
    }
    void atSpeedTenNoSentenceComesUponTheLast()
    {
        QFETCH(bool, five);
        QFETCH(int, texts);
        testing::ScriptedLesson l;
        l.form.Command1.click();
        l.form.Combo1.userSetText("10");
        Heard heard(l.form, nullptr, &l.runtime);
        (five ? l.form.Command4 : l.form.Command3).click();
        QCOMPARE(heard.said.size(), texts);
        for (qsizetype k = 1; k < heard.at.size(); ++k)
            QVERIFY2(heard.at[k] - heard.at[k - 1] >= 100,
                     qPrintable(QStringLiteral("%1 ms after %2: %3")
                                    .arg(heard.at[k] - heard.at[k - 1])
                                    .arg(heard.said[k - 1], heard.said[k])));
    }

    // A hold says where the run stands; steps say nothing until one puts a child in its
    // place, and then say so before what that shows; a resume says so.
    void holdStepAndResumeSayWhatTheyDid()
    {
        testing::ScriptedLesson l;
        animation::Pace& pace = l.handlers.pace();
        Heard heard(l.form, &pace);
        l.form.Command1.click();
        int pauses = 0;
        l.runtime.onEvents = [&] {
            if (++pauses == 60) // inside the sixth child's walk
                pace.hold();
        };
        heard.said.clear();
        l.form.Command3.click();
        QVERIFY(pace.held());
        l.runtime.onEvents = nullptr;
        QCOMPARE(heard.said, (QStringList{kStarts, "1つ目のテントに3人が入りました。",
                                          "一時停止中。テントに5人が入っています。"}));
        heard.said.clear();
        int steps = 0;
        while (heard.said.isEmpty() && steps < 20) {
            pace.step();
            ++steps;
        }
        QVERIFY2(steps > 1, "the first step already put the child in its tent");
        QCOMPARE(heard.said, QStringList{"1歩進めました。2つ目のテントに3人が入りました。"});
        // A step that puts a child in a berth of a tent not yet full says only that.
        heard.said.clear();
        while (heard.said.isEmpty() && steps < 40) {
            pace.step();
            ++steps;
        }
        QCOMPARE(heard.said, QStringList{"1歩進めました。"});
        heard.said.clear();
        pace.hold(); // held already: nothing more to say
        QVERIFY(heard.said.isEmpty());
        pace.resume();
        QCOMPARE(heard.said.first(), "再開。");
        QCOMPARE(heard.said.last(), threePerTent().last());
    }

    void aRunEndedByTheQuitButtonSaysNothingMore()
    {
        testing::ScriptedLesson l;
        Heard heard(l.form);
        l.form.Command1.click();
        int pauses = 0;
        l.runtime.onEvents = [&] {
            if (++pauses == 60) // inside the sixth child's walk
                l.form.Command2.click();
        };
        l.form.Command3.click();
        QCOMPARE(heard.said, (QStringList{kShown, kStarts, "1つ目のテントに3人が入りました。"}));
    }

    // The desktop window: every control and picture as the table gives it, with Qt's roles.
    void theWindowTellsWhatTheCoresTableSays()
    {
        testing::ScriptedWindow p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.view));
        for (int id = 0; id < elementCount(); ++id) {
            QWidget* w = p.view.widget(id);
            if (!w)
                continue;
            const Accessible* a = accessibleOf(id);
            QVERIFY2(a, qPrintable(testing::nameOf(id)));
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            const QString name =
                a->name.empty() ? QString::fromStdString(p.form.state(id).text) : qstr(a->name);
            QCOMPARE(i->text(QAccessible::Name), name);
            QCOMPARE(i->text(QAccessible::Description), qstr(a->description));
            QCOMPARE(i->role(), qtRole(a->role));
        }
        auto* speed = static_cast<QComboBox*>(p.widget(p.form.Combo1));
        QCOMPARE(QAccessible::queryAccessibleInterface(speed->view())->text(QAccessible::Name),
                 nameOf("Combo1.list"));
        p.form.Command1.click();
        // The pictures: the title picture on the window, the scene's in the scene box.
        // Each picture knows its place among its container's children.
        const auto pictures = [](QWidget* w) {
            QMap<QString, QAccessibleInterface*> out;
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            for (int c = 0; c < i->childCount(); ++c) {
                QAccessibleInterface* child = i->child(c);
                if (child->role() == QAccessible::Graphic && child->parent() == i &&
                    i->indexOfChild(child) == c)
                    out.insert(child->text(QAccessible::Name), child);
            }
            return out;
        };
        const auto onWindow = pictures(&p.view);
        QCOMPARE(onWindow.keys(), QStringList{nameOf("Image1")});
        QVERIFY(onWindow.first()->state().invisible); // the title screen is gone
        const auto inScene = pictures(p.widget(p.form.gamen));
        QStringList names;
        for (const ScenePicture& sp : scenePictures())
            names << nameOf(sp.part);
        names.sort();
        QCOMPARE(inScene.keys(), names);
        // A number line is there for a screen reader while it shows, and where it shows.
        QAccessibleInterface* line = inScene.value("数直線（３人ずつ）");
        QVERIFY(line->state().invisible);
        p.form.Check1[0].click();
        QVERIFY(!line->state().invisible);
        QVERIFY(!inScene.value("１８人の子ども")->state().invisible);
        const QRect scene = p.widget(p.form.gamen)->geometry();
        const QRect r = line->rect().translated(-p.view.mapToGlobal(QPoint()));
        QVERIFY2(scene.contains(r) && r.width() > 390 && r.height() >= 30,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(r.x())
                                .arg(r.y())
                                .arg(r.width())
                                .arg(r.height())));
    }

    // Qt 6.4 has no announcement: each sentence is the name of the window's next
    // notification, hidden and shown again, in a status bar; the scene box keeps its
    // description of what the scene holds. (What a screen reader says of them needs a
    // platform with an accessibility bridge: the end-to-end tests ask Orca.)
    void eachSentenceShowsAsTheNextNotification()
    {
        testing::ScriptedWindow p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.view));
        auto* board = p.view.findChild<Announcements*>();
        QVERIFY(board);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(board);
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QVERIFY(!bar->state().invisible && !bar->state().focusable);
        for (QWidget* n : board->notifications()) {
            QCOMPARE(QAccessible::queryAccessibleInterface(n)->role(), QAccessible::Notification);
            QCOMPARE(QAccessible::queryAccessibleInterface(n)->parent(), bar);
        }
        QStringList told;
        const Listener toView = p.form.setListener({});
        p.form.setListener([&](const Write& w) {
            const std::size_t before = board->next();
            toView(w);
            if (board->next() != before) {
                const auto& all = board->notifications();
                QWidget* shown = all[(board->next() + all.size() - 1) % all.size()];
                QVERIFY(shown->isVisible());
                told << shown->accessibleName();
            }
        });
        p.form.Command1.click();
        p.form.Command3.click();
        QCOMPARE(told, QStringList{kShown} + threePerTent());
        QWidget* scene = p.widget(p.form.gamen);
        QCOMPARE(scene->accessibleDescription(), qstr(accessibleOf("gamen")->description));
    }
};

QTEST_MAIN(AccessibleTest)
#include "test_accessible.moc"
