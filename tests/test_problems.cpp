// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Every problem the lesson can play, laid out and played: the scene fits its box, nothing
// covers what it must not, every child reaches its place, the number lines count in order;
// and the problem's numbers are the ones a pupil reads and hears.

#include "lesson/badge.h"
#include "problem/problem.h"
#include "problem/setting.h"
#include "scene/accessible.h"
#include "scene/announcer.h"
#include "scene/description.h"
#include "scene/fit.h"
#include "scene/help.h"
#include "scene/layout.h"
#include "support.h"
#include "text/measure.h"

#include <QtTest>

#include <algorithm>
#include <map>

using namespace scene;
using problem::Problem;

namespace {

using Box = std::array<int, 4>; // left, top, width, height

// Every problem of the range, in order of a, c, b, d.
std::vector<Problem> everyProblem()
{
    std::vector<Problem> all;
    for (int a = problem::kLeastRoom; a <= problem::kMostRoom; ++a)
        for (int c = a + 1; c <= problem::kMostRoom; ++c)
            for (int b = -(a - 1); b <= problem::kMostLeftOver; ++b)
                for (int d = -(c - 1); d <= problem::kMostLeftOver; ++d)
                    if (problem::solve({a, b, c, d}))
                        all.push_back({a, b, c, d});
    return all;
}

Box boxOf(const ElementInfo& e)
{
    const auto& g = e.geometry;
    if (e.kind != Kind::Line)
        return g;
    // A line's box: around both ends, widened by its pen.
    const int pen = e.borderWidth * kTwipsPerPixel / 2;
    const int l = std::min(g[0], g[2]) - pen, t = std::min(g[1], g[3]) - pen;
    return {l, t, std::max(g[0], g[2]) + pen - l, std::max(g[1], g[3]) + pen - t};
}

// How far two boxes overlap, the lesser of the two overlaps; 0 or less when they do not.
int overlap(const Box& a, const Box& b)
{
    const int x = std::min(a[0] + a[2], b[0] + b[2]) - std::max(a[0], b[0]);
    const int y = std::min(a[1] + a[3], b[1] + b[3]) - std::max(a[1], b[1]);
    return std::min(x, y);
}

bool inside(const Box& in, const Box& out, int spare = 0)
{
    return in[0] >= out[0] - spare && in[1] >= out[1] - spare &&
           in[0] + in[2] <= out[0] + out[2] + spare && in[1] + in[3] <= out[1] + out[3] + spare;
}

std::vector<int> idsOf(const Scene& s, std::string_view name)
{
    std::vector<int> ids;
    for (int i = 0; i < int(s.elements.size()); ++i)
        if (s.elements[std::size_t(i)].name == name)
            ids.push_back(i);
    return ids;
}

const ElementInfo& at(const Scene& s, std::string_view name, int index)
{
    return s.elements.at(std::size_t(s.find(name, index)));
}

// Collects what is wrong with a scene, each as a line naming the problem.
struct Faults {
    QStringList lines;
    QString problem;
    void operator()(bool ok, const QString& what)
    {
        if (!ok && lines.size() < 40)
            lines << problem + ": " + what;
    }
};

// `byHand`: the example as drawn by hand long ago, which has two children stand exactly
// behind others; the rule never does.
void checkLayout(const Scene& s, Faults& fault, bool byHand)
{
    const Box sceneBox{0, 0, info(find("gamen")).geometry[2], info(find("gamen")).geometry[3]};
    // Every caption inside its box: the run buttons' "N人ずつ" and the rest.
    for (const ElementInfo& e : s.elements)
        if (e.container == Container::Window && (isWindowed(e.kind) || e.autoSize))
            for (const std::string& caption : {e.text, e.laterText})
                fault(text::textWidth(caption, captionPixels(e.font, 1.0)) <= captionRoom(e),
                      QStringLiteral("%1's caption is wider than its box").arg(e.name.data()));
    for (const ElementInfo& e : s.elements)
        if (e.container == Container::SceneBox)
            fault(inside(boxOf(e), sceneBox),
                  QStringLiteral("%1(%2) outside the scene box").arg(e.name.data()).arg(e.index));

    // Tents and berths never overlap one another; the drawn-by-hand example's large tents
    // overlap by three pixels of their empty margins, no more.
    const auto apart = [&](std::string_view name, int spare) {
        const auto ids = idsOf(s, name);
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (std::size_t j = i + 1; j < ids.size(); ++j)
                fault(overlap(boxOf(s.elements[std::size_t(ids[i])]),
                              boxOf(s.elements[std::size_t(ids[j])])) <= spare,
                      QStringLiteral("%1 %2 and %3 overlap").arg(name.data()).arg(i).arg(j));
    };
    apart("Image2", 3 * kTwipsPerPixel);
    apart("Shape1", 0);
    apart("Shape2", 0);

    for (const Row& row : s.rows) {
        // Every berth lies on its tent (the example's low berths overhang by a pixel).
        for (int t = 0; t < row.drawnTents; ++t) {
            const Box tent = at(s, "Image2", row.firstTent + t).geometry;
            for (int j = 0; j < row.room; ++j) {
                const int berth = row.firstBerth + t * row.room + j;
                fault(inside(at(s, "Shape1", berth).geometry, tent, kTwipsPerPixel),
                      QStringLiteral("berth %1 is not on tent %2").arg(berth).arg(t));
            }
        }
        // The number line: its ends in order, the count moving on with every child, the
        // children in the tents counted inside the line, those left over beyond its end.
        const ElementInfo& left = at(s, "Line1", row.line.leftEnd);
        const ElementInfo& right = at(s, "Line1", row.line.rightEnd);
        const ElementInfo& bar = at(s, "Line2", row.line.countBar);
        fault(left.geometry[0] < right.geometry[0], "the number line's ends are not in order");
        fault(bar.geometry[0] == left.geometry[0] && bar.geometry[2] == right.geometry[0],
              "the count bar does not run from end to end");
        fault(int(row.progress.size()) == s.children, "not a progress place for every child");
        float before = float(left.geometry[0]);
        const int placed = std::min(s.children, s.tents * row.room);
        for (int k = 0; k < int(row.progress.size()); ++k) {
            const float v = row.progress[std::size_t(k)];
            fault(v > before, QStringLiteral("the count goes back at child %1").arg(k));
            before = v;
            if (k < placed)
                fault(v <= float(right.geometry[0]) + 0.5f,
                      QStringLiteral("child %1 in a tent is counted past the line's end").arg(k));
            else
                fault(v > float(right.geometry[0]),
                      QStringLiteral("child %1 left over is counted inside the line").arg(k));
        }
        // Every child of the run in exactly one phase, in order.
        int next = 0;
        for (const Phase& p : row.phases) {
            fault(p.first == next && p.last >= p.first, "the phases leave out a child");
            next = p.last + 1;
        }
        fault(next == s.children, "the run leaves children out");
        fault(int(row.story.size()) == s.tents, "the story has not x tents");
    }

    // The crowd stands clear of everything else of the scene.
    const auto children = idsOf(s, "Image3");
    for (int id : children) {
        const Box child = s.elements[std::size_t(id)].geometry;
        for (const ElementInfo& e : s.elements)
            if (e.container == Container::SceneBox && e.name != "Image3")
                fault(overlap(child, boxOf(e)) <= 0, QStringLiteral("child %1 stands on %2(%3)")
                                                         .arg(s.elements[std::size_t(id)].index)
                                                         .arg(e.name.data())
                                                         .arg(e.index));
    }
    // No child is hidden by those in front of it, and no two drawings alike stand side by
    // side or walk one after the other.
    for (int id : children) {
        const ElementInfo& c = s.elements[std::size_t(id)];
        int shows = 0, all = 0;
        for (int y = c.geometry[1]; y < c.geometry[1] + c.geometry[3]; y += 15)
            for (int x = c.geometry[0]; x < c.geometry[0] + c.geometry[2]; x += 15) {
                ++all;
                shows += std::none_of(children.begin(), children.end(), [&](int o) {
                    const ElementInfo& f = s.elements[std::size_t(o)];
                    return f.stack < c.stack && inside({x, y, 1, 1}, f.geometry);
                });
            }
        fault(byHand || shows * 8 >= all, QStringLiteral("child %1 is mostly hidden").arg(c.index));
        for (int o : children) {
            const ElementInfo& f = s.elements[std::size_t(o)];
            if (f.index <= c.index)
                continue;
            const Box near{c.geometry[0] - 60, c.geometry[1] - 60, c.geometry[2] + 120,
                           c.geometry[3] + 120};
            if (f.index == c.index + 1 || overlap(near, f.geometry) > 0)
                fault(f.drawing != c.drawing,
                      QStringLiteral("children %1 and %2 look alike").arg(c.index).arg(f.index));
        }
    }
    // The held badge finds a corner where nothing ever is.
    const lesson::Box badge = lesson::heldBadgePlace(s);
    std::vector<lesson::Box> taken = lesson::runReach(s);
    for (const ElementInfo& e : s.elements)
        if (e.container == Container::SceneBox)
            taken.push_back(boxOf(e));
    fault(std::none_of(taken.begin(), taken.end(),
                       [&](const lesson::Box& t) { return overlap(badge, t) > 0; }),
          "the held badge has no free corner");
}

// Plays both runs on the scripted clock and checks where every child went.
void checkRuns(const Scene& s, Faults& fault)
{
    Form form(s);
    testing::ScriptedRuntime runtime;
    lesson::Lesson lesson(form, runtime);
    form.Load();
    form.Combo1.userSetText("0");
    for (int r = 0; r < 2; ++r) {
        const Row& row = s.rows[std::size_t(r)];
        std::map<int, std::vector<float>> lefts; // every Left each child was given
        const auto& scene = s.elements[std::size_t(s.find("gamen"))].geometry;
        const Listener passOn = form.setListener([&](const Write& w) {
            if (w.element < 0)
                return;
            const ElementInfo& e = s.elements[std::size_t(w.element)];
            const State& now = form.state(w.element);
            if (e.name == "Image3" && w.property == Property::Left)
                lefts[e.index].push_back(now.left);
            // Every step of every walk inside the scene box.
            if (e.name == "Image3" && (w.property == Property::Left || w.property == Property::Top))
                fault(now.left >= 0 && now.top >= 0 &&
                          now.left + float(e.geometry[2]) <= float(scene[2]) &&
                          now.top + float(e.geometry[3]) <= float(scene[3]),
                      QStringLiteral("row %1: child %2 walks out of the scene box")
                          .arg(r)
                          .arg(e.index));
        });
        form.Command1.click();
        (r == 0 ? form.Command3 : form.Command4).click();
        form.setListener(passOn);
        for (int j = 0; j < row.berths; ++j) {
            const bool filled = j < row.filledBerths;
            fault(form.Shape1[std::int16_t(row.firstBerth + j)].FillStyle() == (filled ? 0 : 1),
                  QStringLiteral("row %1: berth %2 %3")
                      .arg(r)
                      .arg(j)
                      .arg(filled ? "empty" : "filled"));
        }
        for (int j = 0; j < row.spots; ++j)
            fault(form.Shape2[std::int16_t(row.firstSpot + j)].Visible(),
                  QStringLiteral("row %1: no marker at spot %2").arg(r).arg(j));
        for (const Phase& p : row.phases)
            for (int k = p.first; k <= p.last; ++k) {
                fault(!form.Image3[std::int16_t(k)].Visible(),
                      QStringLiteral("row %1: child %2 still shows").arg(r).arg(k));
                // Its last step within a tenth of its walk of where it was going.
                const std::array<int, 4> start = at(s, "Image3", k).geometry;
                float targetLeft = 0;
                if (p.target == Target::Berth)
                    targetLeft = float(at(s, "Shape1", k + p.offset).geometry[0]);
                else if (p.target == Target::Ellipsis)
                    targetLeft = float(at(s, "Label2", p.offset).geometry[0]);
                else
                    targetLeft = row.spotAim.at(std::size_t(k + p.offset - row.firstSpot))[0];
                const float step = std::abs(float(start[0]) - targetLeft) / 10.0f + 1.0f;
                // A child sent back after its walk was last given its start.
                const std::vector<float>& given = lefts[k];
                const std::size_t back = p.staysAtSpot ? 1 : 2;
                fault(given.size() >= back &&
                          std::abs(given[given.size() - back] - targetLeft) <= step,
                      QStringLiteral("row %1: child %2 did not reach its place").arg(r).arg(k));
            }
    }
}

} // namespace

class ProblemsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { setProblem(problem::kDefault); }

    void theRangeHoldsTheClassesProblems()
    {
        // The textbook's example, one a class made up, nine tents, a class of 36 with nine
        // left over, the largest tents, every sign in either row.
        for (const Problem& p : {Problem{3, 6, 5, -2}, Problem{4, 3, 6, -1}, Problem{2, 7, 3, -2},
                                 Problem{3, 9, 4, 0}, Problem{6, 0, 7, -4}, Problem{3, -1, 4, -3},
                                 Problem{2, 3, 3, 1}, Problem{4, 0, 5, -2}})
            QVERIFY2(problem::solve(p), problem::written(p).c_str());
        QCOMPARE(problem::solve({3, 6, 5, -2}).tents, 4);
        QCOMPARE(problem::solve({3, 6, 5, -2}).children, 18);
        QCOMPARE(problem::solve({6, 0, 7, -4}).children, 24);
        const auto all = everyProblem();
        qInfo("%zu problems in the range", all.size());
        QVERIFY(std::any_of(all.begin(), all.end(),
                            [](const Problem& p) { return problem::solve(p).children == 36; }));
        QVERIFY(std::any_of(all.begin(), all.end(),
                            [](const Problem& p) { return problem::solve(p).tents == 9; }));
    }

    void aProblemThatCannotBePlayedSaysWhy_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not whole") << "3,6,5,-1"
                                   << "テントの数が整数になりません";
        QTest::newRow("a class") << "6,9,7,1"
                                 << "子どもが多すぎます（３６人まで）";
        QTest::newRow("rows") << "5,-2,3,6"
                              << "下の段のテントには、上の段より多く入るようにしてください";
        QTest::newRow("same room") << "3,6,3,6"
                                   << "下の段のテントには、上の段より多く入るようにしてください";
        QTest::newRow("too large") << "3,6,8,-9"
                                   << "１つのテントに入る人数は２人から７人までです";
        QTest::newRow("one to a tent") << "1,6,3,2"
                                       << "１つのテントに入る人数は２人から７人までです";
        QTest::newRow("empty tent") << "3,-3,5,-7"
                                    << "空きは、テント１つに入る人数より少なくしてください";
        QTest::newRow("ten over") << "3,10,5,4"
                                  << "入れない子どもは９人までです";
        QTest::newRow("one tent") << "3,2,5,0"
                                  << "テントが２つより少なくなります";
        QTest::newRow("no tent") << "3,0,5,0"
                                 << "テントが２つより少なくなります";
        QTest::newRow("ten tents") << "2,9,3,-1"
                                   << "テントが多すぎます（９つまで）";
    }
    void aProblemThatCannotBePlayedSaysWhy()
    {
        QFETCH(QString, written);
        QFETCH(QString, reason);
        Problem p{};
        QVERIFY(problem::read(written.toStdString(), p));
        const problem::Solved solved = problem::solve(p);
        QVERIFY(!solved);
        QCOMPARE(QString::fromStdString(problem::reason(solved.fault)), reason);
        // It is never played: the scene stays the one before.
        const Scene& before = current();
        QCOMPARE(&setProblem(p), &before);
        QVERIFY(!problem::preview(p).playable);
        QVERIFY(problem::preview(p).answer.empty());
    }

    void theNumbersAreReadAsTheLinkAndCommandLineWriteThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("default") << "3,6,5,-2" << true;
        QTest::newRow("spaces") << "4, 3, 6, -1" << true;
        QTest::newRow("plus") << "4,+3,6,-1" << true;
        QTest::newRow("three") << "4,3,6" << false;
        QTest::newRow("five") << "4,3,6,-1,2" << false;
        QTest::newRow("letters") << "4,3,six,-1" << false;
        QTest::newRow("trailing") << "4,3,6,-1x" << false;
        QTest::newRow("decimal") << "4,3.5,6,-1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("huge") << "4,3,6,99999999999" << false;
        QTest::newRow("plus minus") << "4,+-3,6,-1" << false;
    }
    void theNumbersAreReadAsTheLinkAndCommandLineWriteThem()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        Problem p{};
        QCOMPARE(problem::read(text.toStdString(), p), read);
        if (read)
            QCOMPARE(problem::written(p),
                     std::string(text.startsWith("3") ? "3,6,5,-2" : "4,3,6,-1"));
    }

    // A problem asked for from outside: played when it can be, else the example with the
    // notice; the dialog's preview of the fields as they stand.
    void aProblemAskedForFromOutsideIsPlayedOrSaysWhy_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("played");
        QTest::addColumn<QString>("notice");
        QTest::newRow("playable") << "4,3,6,-1"
                                  << "4,3,6,-1"
                                  << "";
        QTest::newRow("not whole") << "3,6,5,-1"
                                   << "3,6,5,-2"
                                   << "指定された問題は使えないので、はじめの問題にしました："
                                      "テントの数が整数になりません。";
        QTest::newRow("unreadable") << "4,x,6,-1"
                                    << "3,6,5,-2"
                                    << "指定された問題は使えないので、はじめの問題にしました："
                                       "４つの整数として読めません。";
        QTest::newRow("empty") << ""
                               << "3,6,5,-2"
                               << "指定された問題は使えないので、はじめの問題にしました："
                                  "４つの整数として読めません。";
    }
    void aProblemAskedForFromOutsideIsPlayedOrSaysWhy()
    {
        QFETCH(QString, written);
        QFETCH(QString, played);
        QFETCH(QString, notice);
        const problem::Asked asked = problem::ask(written.toStdString());
        QCOMPARE(QString::fromStdString(problem::written(asked.problem)), played);
        QCOMPARE(QString::fromStdString(asked.notice), notice);
        const problem::Preview p = problem::preview(written.toStdString());
        QCOMPARE(p.playable, notice.isEmpty());
        if (notice.isEmpty())
            QVERIFY(!p.sentence.empty() && !p.answer.empty());
        else
            QVERIFY(p.answer.empty());
    }

    void everyProblemIsLaidOutWithinItsBox()
    {
        Faults fault;
        for (const Problem& p : everyProblem()) {
            fault.problem = QString::fromStdString(problem::written(p));
            // As the lesson plays it, and as the rule alone lays it out.
            const Scene played = sceneFor(p), ruled = laidOut(p);
            checkLayout(played, fault, played.elements != ruled.elements);
            checkLayout(ruled, fault, false);
        }
        if (!fault.lines.isEmpty())
            QFAIL(qPrintable(fault.lines.join('\n')));
    }

    void everyChildOfEveryProblemReachesItsPlace()
    {
        Faults fault;
        for (const Problem& p : everyProblem()) {
            fault.problem = QString::fromStdString(problem::written(p));
            checkRuns(setProblem(p), fault);
        }
        if (!fault.lines.isEmpty())
            QFAIL(qPrintable(fault.lines.join('\n')));
    }

    void whatAPupilReadsAndHearsHasTheProblemsNumbers()
    {
        // Four to a tent leaves three over; six to a tent leaves one place empty: two tents,
        // eleven children.
        const Scene& s = setProblem({4, 3, 6, -1});
        QCOMPARE(s.tents, 2);
        QCOMPARE(s.children, 11);
        const auto name = [](std::string_view part) {
            const Accessible* a = accessibleOf(part);
            return a ? a->name + "|" + a->description : std::string("none");
        };
        QCOMPARE(name("tents.three"),
                 std::string("４人ずつのテント|小さいテントが２つ。右はあまった子どもの場所"));
        QCOMPARE(name("tents.five"), std::string("６人ずつのテント|大きいテントが２つ"));
        QCOMPARE(name("children"), std::string("１１人の子ども|テントに入るのを待つ子どもたち"));
        QCOMPARE(
            name("numberline.five"),
            std::string("数直線（６人ずつ）|青い線はテントの場所の数 6x、赤い目盛りは入った人数"));
        QCOMPARE(name("gamen"), std::string("テントの場面|"
                                            "上の段に４人用の小さいテント、下の段に６人用の大きいテ"
                                            "ント、右に１１人の子どもたち"));

        testing::HeardLesson played(s);
        Form& form = played.form;
        const QStringList& heard = played.heard;
        QCOMPARE(form.Command3.Caption(), std::string("４人ずつ"));
        QCOMPARE(form.Command4.Caption(), std::string("６人ずつ"));
        form.Command1.click();
        QVERIFY(heard.last().startsWith("テントと11人の子どもが出ました。"));
        form.Command3.click();
        QCOMPARE(heard.last(), "テントは2つ、3人があまりました。子どもは11人。4×2+3で11人。");
        form.Command1.click();
        form.Command4.click();
        QCOMPARE(heard.last(), "2つ目のテントは5人で、1人分があいています。"
                               "テントは2つ、1人分の場所があまりました。子どもは11人。"
                               "4×2+3で11人、6×2−1で11人。");

        // Nine tents: the "・・・" stands for six of them, which fill one after another.
        const Scene& nine = setProblem({2, 7, 3, -2});
        QCOMPARE(nine.tents, 9);
        testing::HeardLesson more(nine);
        more.form.Command1.click();
        more.form.Command3.click();
        const QStringList& moreHeard = more.heard;
        for (int t = 3; t <= 8; ++t)
            QVERIFY2(moreHeard.join("").contains(
                         QStringLiteral("%1つ目のテント（・・・）に2人が入りました。").arg(t)),
                     qPrintable(moreHeard.join('\n')));
        QCOMPARE(QString::fromStdString(accessibleOf("tents.three")->description),
                 "小さいテントが９つ。３つ目から８つ目までは「・・・」。右はあまった子どもの場所");
    }

    void theHelpTellsTheProblemPlayed()
    {
        const auto lessonPart = [] {
            for (const HelpPart& p : helpFor(Edition::Desktop))
                if (p.id == "lesson" || p.id == "use")
                    return QString::fromStdString(p.text);
            return QString();
        };
        QVERIFY(lessonPart().contains(
            "方程式 3x + 6 = 5x − 2 を解くと x = 4：テントは４つ、子どもは１８人です。"));
        setProblem({4, 3, 6, -1});
        QVERIFY2(lessonPart().contains(
                     "１つのテントに４人ずつ入れると、３人が入れません。６人ずつ入れると、"
                     "最後のテントには５人しか入らず、１人分の空きができます。"),
                 qPrintable(lessonPart()));
        QVERIFY(lessonPart().contains(
            "方程式 4x + 3 = 6x − 1 を解くと x = 2：テントは２つ、子どもは１１人です。"));
        QVERIFY(!lessonPart().contains("・・・"));
        const auto preview = problem::preview({4, 3, 6, -1});
        QVERIFY(preview.playable);
        QCOMPARE(preview.answer,
                 std::string("x = 2：テントは２つ、子どもは１１人（4x + 3 = 6x − 1）"));
    }
};

QTEST_MAIN(ProblemsTest)
#include "test_problems.moc"
