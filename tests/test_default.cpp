// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The default problem, 3x + 6 = 5x − 2, exactly as the lesson has always shown it: every
// element of the scene and every write of a whole session against copies kept in
// tests/default. Set TENT_GOLDEN_OUT to a folder to have the lines written there to compare.

#include "scene/description.h"
#include "scene/naming.h"
#include "support.h"

#include <QFile>
#include <QtTest>

using namespace scene;

namespace {

// Renders the scene and a scripted session as lists of text lines and checks each list against a
// kept file, by position. The scene test turns each element description into one line. The session
// test replays the actions of session.txt on a form with a Lesson and a scripted runtime, while a
// Recorder gathers the writes. Both lists end in the same comparison, which can write the actual
// lines out before it judges them.
QString sourceFile(const QString& name)
{
    return QStringLiteral(TENT_SOURCE_DIR "/tests/default/") + name;
}

QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // The final newline yields one extra empty entry: "a\nb\n" splits into three, and dropping the
    // last leaves the two real lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// One element as one line: every field of its description.
QString line(const ElementInfo& e)
{
    const auto hex = [](Colour c) { return QString::number(c, 16); };
    QStringList f;
    f << QString::number(int(e.kind)) << QString::fromUtf8(e.name.data(), qsizetype(e.name.size()))
      << QString::number(e.index) << QString::number(int(e.container));
    for (int g : e.geometry)
        f << QString::number(g);
    f << hex(e.back) << hex(e.fore) << hex(e.border) << hex(e.fill)
      << QString::number(e.borderWidth) << QString::number(e.fillStyle)
      << QString::fromUtf8(e.text.data(), qsizetype(e.text.size()))
      << QString::number(double(e.font.points)) << QString::number(e.font.weight)
      << QString::number(int(e.autoSize)) << QString::number(int(e.picture))
      << QString::number(e.stack) << QString::number(e.tab);
    return f.join('|');
}

// Compares line by line, so that a difference is shown where it starts.
void compareWithCopy(const QStringList& actual, const QString& copy)
{
    // Written before the kept copy is read, so the new lines are there even when the comparison
    // fails or the copy is missing.
    if (const QByteArray out = qgetenv("TENT_GOLDEN_OUT"); !out.isEmpty()) {
        QFile f(QString::fromUtf8(out) + '/' + copy);
        if (f.open(QIODevice::WriteOnly | QIODevice::Text))
            f.write((actual.join('\n') + '\n').toUtf8());
    }
    const QStringList expected = linesOf(sourceFile(copy));
    // Stops at the shorter list; surplus or missing lines at the end are caught by the size check
    // below.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        // QFAIL returns from this helper only, not from the test that called it, so callers make
        // the comparison their last step.
        if (actual[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("%1, line %2:\n  now  %3\n  kept %4")
                                 .arg(copy)
                                 .arg(i + 1)
                                 .arg(actual[i], expected[i])));
    }
    QCOMPARE(actual.size(), expected.size());
}

} // namespace

class DefaultTest : public QObject
{
    Q_OBJECT
private slots:
    // Order counts as well as content: an element inserted in the middle shifts every line after
    // it.
    void theSceneIsTheKeptOne()
    {
        QStringList lines;
        for (const ElementInfo& e : elements())
            lines << line(e);
        compareWithCopy(lines, QStringLiteral("elements.txt"));
    }

    void aWholeSessionWritesWhatTheKeptLogHolds()
    {
        // Recorded from the window's Load on.
        scene::Form form;
        testing::Recorder log(form);
        testing::ScriptedRuntime runtime;
        lesson::Lesson lesson(form, runtime);
        form.Load();
        const auto clickNamed = [&](const QString& name) {
            for (int id = 0; id < elementCount(); ++id) {
                if (testing::nameOf(id) != name)
                    continue;
                const ElementInfo& e = info(id);
                if (e.kind == Kind::CheckBox)
                    (e.name == "Check1" ? form.Check1 : form.Check2)[e.index].click();
                else if (e.name == "Command1")
                    form.Command1.click();
                else if (e.name == "Command2")
                    form.Command2.click();
                else if (e.name == "Command3")
                    form.Command3.click();
                else if (e.name == "Command4")
                    form.Command4.click();
                return;
            }
            qFatal("no control %s", qPrintable(name));
        };
        for (const QString& action : linesOf(sourceFile(QStringLiteral("session.txt")))) {
            if (action.isEmpty() || action.startsWith('#'))
                continue;
            // Only the first blank separates, so "type  5" with two blanks passes " 5" on, its
            // leading blank kept.
            const QString what = action.section(' ', 0, 0), rest = action.section(' ', 1);
            if (what == QLatin1String("click")) {
                clickNamed(rest);
            } else if (what == QLatin1String("type")) {
                form.Combo1.userSetText(rest.toStdString());
            } else if (what == QLatin1String("runs")) {
                for (const char* name : {"Command1", "Command3", "Command1", "Command4"})
                    clickNamed(QString::fromLatin1(name));
            } else {
                QFAIL(qPrintable("unknown action: " + action));
            }
            // The marker follows the writes its action caused, and those before the first marker
            // come from the set-up. It is compared too, so rewording an action changes the log.
            log.writes << "# " + action;
        }
        // The session has to finish the program; if it does not, the test stops here and no log is
        // compared or written out.
        QVERIFY(runtime.ended);
        compareWithCopy(log.writes, QStringLiteral("writes.txt"));
    }
};

QTEST_MAIN(DefaultTest)
#include "test_default.moc"
