// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The lesson in each language of its catalogues: every caption, name and sentence comes
// from the language's catalogue, with the problem's numbers put in, and Japanese is exactly
// as it is written.

#include "scene/accessible.h"
#include "scene/announcer.h"
#include "scene/description.h"
#include "scene/fit.h"
#include "support.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/measure.h"

#include <QtTest>

#include <map>

using namespace scene;

namespace {

// Whether a text holds Japanese: kana, kanji or full-width forms.
bool holdsJapanese(std::string_view s)
{
    const QString q = QString::fromUtf8(s.data(), qsizetype(s.size()));
    return std::any_of(q.begin(), q.end(), [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

// What the announcer says of a whole session: start, both runs, a hold and a step.
QStringList heardSession(const Scene& s)
{
    Form form(s);
    testing::ScriptedRuntime runtime;
    lesson::Lesson lesson(form, runtime);
    Announcer announcer(form);
    QStringList heard;
    form.setListener([&](const Write& w) {
        if (const std::string said = announcer.heard(w); !said.empty())
            heard << QString::fromStdString(said);
    });
    form.Load();
    form.Command1.click();
    form.Command3.click();
    form.Command1.click();
    form.Command4.click();
    return heard;
}

} // namespace

class LanguagesTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        text::setLanguage("ja");
        setProblem(problem::kDefault);
    }

    void theLanguagesArePickedAsTheSystemOrTheBrowserPrefersThem_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("picked");
        QTest::newRow("nothing") << QStringList{} << "ja";
        QTest::newRow("Japanese") << QStringList{"ja-JP"} << "ja";
        QTest::newRow("English") << QStringList{"en-US", "ja"} << "en";
        QTest::newRow("locale") << QStringList{"en_GB.UTF-8"} << "en";
        QTest::newRow("first known") << QStringList{"fr-FR", "de", "en"} << "en";
        QTest::newRow("unknown") << QStringList{"fr-FR", "de"} << "ja";
        QTest::newRow("case") << QStringList{"EN"} << "en";
    }
    void theLanguagesArePickedAsTheSystemOrTheBrowserPrefersThem()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, picked);
        std::vector<std::string> tags;
        for (const QString& t : preferred)
            tags.push_back(t.toStdString());
        QCOMPARE(QString::fromUtf8(text::pick(tags).data()), picked);
        QVERIFY(!text::setLanguage("fr"));
        QCOMPARE(text::language(), std::string_view("ja"));
    }

    void everyLanguageGivesEveryTextAndPutsTheNumbersIn()
    {
        for (std::string_view code : text::languages()) {
            QVERIFY(text::setLanguage(code));
            for (const problem::Problem& p : {problem::kDefault, problem::Problem{4, 3, 6, -1}}) {
                const Scene& s = setProblem(p);
                QCOMPARE(s.language, std::string(code));
                const bool japanese = code == "ja";
                for (const ElementInfo& e : s.elements)
                    if (!e.text.empty())
                        QVERIFY2(holdsJapanese(e.text) == japanese || e.text == "10",
                                 (std::string(code) + ": " + e.text).c_str());
                for (const Accessible& a : accessibleTable()) {
                    for (const std::string& t : {a.name, a.description}) {
                        QVERIFY2(t.find('{') == std::string::npos, t.c_str());
                        if (!t.empty())
                            QVERIFY2(holdsJapanese(t) == japanese,
                                     (std::string(code) + ": " + t).c_str());
                    }
                }
                for (const QString& said : heardSession(s)) {
                    QVERIFY2(!said.contains('{'), qPrintable(said));
                    QVERIFY2(holdsJapanese(said.toStdString()) == japanese, qPrintable(said));
                    QVERIFY2(!said.endsWith(' '), qPrintable(said));
                }
            }
        }
    }

    void englishIsWhatATeacherSays()
    {
        QVERIFY(text::setLanguage("en"));
        const Scene& s = setProblem(problem::kDefault);
        QCOMPARE(s.elements[std::size_t(s.find("Command1"))].text, std::string("Start"));
        QCOMPARE(s.elements[std::size_t(s.find("Command3"))].text, std::string("3 per tent"));
        QCOMPARE(s.elements[std::size_t(s.find("Check1", 0))].text, std::string("Number line"));
        QCOMPARE(s.elements[std::size_t(s.find("Command2"))].text, std::string("Quit"));
        const QStringList heard = heardSession(s);
        QCOMPARE(heard.first(),
                 "Here are the tents and 18 children. The button now says \"Start again\".");
        QVERIFY2(heard.contains("4 tents, and 6 children left over. 18 children: 3 × 4 + 6 = 18."),
                 qPrintable(heard.join('\n')));
        QCOMPARE(heard.last(), "Tent 4 has 3, with room for 2 more. 4 tents, and 2 empty places. "
                               "18 children: 3 × 4 + 6 = 18, 5 × 4 − 2 = 18.");
        QCOMPARE(QString::fromStdString(accessibleOf("children")->name), "18 children");
        QCOMPARE(QString::fromStdString(accessibleOf("tents.three")->description),
                 "4 small tents; tent 3 is the \"...\"; on the right, the places of the children "
                 "left over");
    }

    void everyCaptionFitsItsBoxAndNoBoxMeetsAnother()
    {
        QVERIFY(text::setLanguage("ja"));
        std::map<std::string, float> describedPoints;
        for (const ElementInfo& e : setProblem(problem::kDefault).elements)
            describedPoints[std::string(e.name) + std::to_string(e.index)] = e.font.points;
        for (std::string_view code : text::languages()) {
            QVERIFY(text::setLanguage(code));
            const Scene& s = setProblem(problem::kDefault);
            std::vector<const ElementInfo*> window;
            for (const ElementInfo& e : s.elements)
                if (e.container == Container::Window && (isWindowed(e.kind) || e.autoSize))
                    window.push_back(&e);
            for (const ElementInfo* e : window) {
                const std::string what =
                    std::string(code) + ": " + std::string(e->name) + " " + e->text;
                const double px = captionPixels(e->font, 1.0);
                for (const std::string& caption : {e->text, e->laterText})
                    QVERIFY2(text::textWidth(caption, px) <= captionRoom(*e), what.c_str());
                QVERIFY2(e->font.points >=
                             describedPoints[std::string(e->name) + std::to_string(e->index)] / 2,
                         what.c_str());
                for (const ElementInfo* o : window) {
                    if (o == e || o->name == "gamen" || e->name == "gamen")
                        continue;
                    const auto& a = e->geometry;
                    const auto& b = o->geometry;
                    const int x = std::min(a[0] + a[2], b[0] + b[2]) - std::max(a[0], b[0]);
                    const int y = std::min(a[1] + a[3], b[1] + b[3]) - std::max(a[1], b[1]);
                    QVERIFY2(x <= 0 || y <= kTwipsPerPixel,
                             (what + " meets " + std::string(o->name)).c_str());
                }
            }
        }
        // Japanese as described: no caption needed a wider box or a smaller font.
        QVERIFY(text::setLanguage("ja"));
        const Scene& ja = setProblem(problem::kDefault);
        const Scene ruled = sceneFor(problem::kDefault);
        QCOMPARE(ja.elements[std::size_t(ja.find("Command1"))].geometry[2], 1335);
        QCOMPARE(ja.elements[std::size_t(ja.find("Label1"))].font.points, 24.0f);
        QVERIFY(ja.elements == ruled.elements);
    }

    void japaneseCaptionsWriteFullWidthDigits()
    {
        QCOMPARE(text::captionNumber(18), std::string("１８"));
        QVERIFY(text::setLanguage("en"));
        QCOMPARE(text::captionNumber(18), std::string("18"));
    }
};

QTEST_MAIN(LanguagesTest)
#include "test_languages.moc"
