// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The lesson in each language of its catalogues: every caption, name and sentence comes
// from the language's catalogue, with the problem's numbers put in, and Japanese is exactly
// as it is written.

#include "animation/pace.h"
#include "scene/accessible.h"
#include "scene/announcer.h"
#include "scene/description.h"
#include "scene/fit.h"
#include "scene/help.h"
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
    // The view need not end in a zero byte, so its length goes along with the pointer. From here
    // on the test works on UTF-16 units rather than UTF-8 bytes.
    const QString q = QString::fromUtf8(s.data(), qsizetype(s.size()));
    return std::any_of(q.begin(), q.end(), [](QChar c) {
        const ushort u = c.unicode();
        // The first range starts at the ideographic space U+3000 and takes in brackets such as 「,
        // kana and the common kanji; the second holds full-width forms such as ３. The signs ×
        // (U+00D7) and − (U+2212) lie outside both, so "3 × 4 + 6 = 18" does not count as
        // Japanese. One matching character is enough, and an empty text gives false.
        return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

// A text without the names that every language writes as their owners do, in Japanese:
// the font ＭＳ Ｐゴシック.
std::string withoutJapaneseNames(std::string s)
{
    // Works on the by-value copy, so the caller's text stays whole. Each erase shortens the text
    // by the name's UTF-8 bytes and the search starts over from the front, so the loop ends once
    // no occurrence is left.
    for (const std::string name : {"ＭＳ Ｐゴシック"})
        for (auto at = s.find(name); at != std::string::npos; at = s.find(name))
            s.erase(at, name.size());
    return s;
}

// What the announcer says of a whole session: start, both runs.
QStringList heardSession(const Scene& s)
{
    testing::HeardLesson played(s);
    // The order matters: the first press of Command1 brings up the tents and the children, and the
    // second puts the children back after the first run, without which Command4 would have no
    // crowd to move.
    played.form.Command1.click();
    played.form.Command3.click();
    played.form.Command1.click();
    played.form.Command4.click();
    return played.heard;
}

} // namespace

// The language and the current problem are global state that these tests switch freely. The
// pattern throughout is setLanguage() first, then setProblem(), which gives the scene in that
// language; captions, accessible names, announcements and help are then read and checked for
// leftover placeholders and for the right script.
class LanguagesTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after every test function and every data row, also when one fails early,
    // so a language or problem set in one test does not leak into the next. The language goes
    // first, so that the default scene is set up in Japanese.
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
        // The order of preference decides: en-US comes before ja, so English wins although
        // Japanese is on the list too. The region after the hyphen does not matter.
        QTest::newRow("English") << QStringList{"en-US", "ja"} << "en";
        QTest::newRow("locale") << QStringList{"en_GB.UTF-8"} << "en";
        // Tags without a catalogue are passed over rather than ending the search: fr-FR and de are
        // skipped and en is taken. In the next row nothing is left after them, and the result
        // falls back to ja.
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
        // A refused language must leave the current one in place. The comparison after it relies
        // on Japanese being current here without any call that sets it.
        QVERIFY(!text::setLanguage("fr"));
        QCOMPARE(text::language(), std::string_view("ja"));
    }

    void everyLanguageGivesEveryTextAndPutsTheNumbersIn()
    {
        for (std::string_view code : text::languages()) {
            QVERIFY(text::setLanguage(code));
            // The second problem reads as 4x + 3 = 6x − 1, so x = 2 with 11 children. Its numbers
            // differ from those of 3x + 6 = 5x − 2, so the texts are filled in for more than one
            // set of values.
            for (const problem::Problem& p : {problem::kDefault, problem::Problem{4, 3, 6, -1}}) {
                const Scene& s = setProblem(p);
                QCOMPARE(s.language, std::string(code));
                const bool japanese = code == "ja";
                // The speed box's "10" is the one exception: plain digits hold no Japanese in any
                // language, so the check would fail on it in Japanese.
                for (const ElementInfo& e : s.elements)
                    if (!e.text.empty())
                        QVERIFY2(holdsJapanese(e.text) == japanese || e.text == "10",
                                 (std::string(code) + ": " + e.text).c_str());
                for (const Accessible& a : accessibleTable()) {
                    for (const std::string& t : {a.name, a.description}) {
                        // An opening brace marks a placeholder that was not replaced by its
                        // number. An empty name or description passes this check and is left out
                        // of the script check below.
                        QVERIFY2(t.find('{') == std::string::npos, t.c_str());
                        if (!t.empty())
                            QVERIFY2(holdsJapanese(t) == japanese,
                                     (std::string(code) + ": " + t).c_str());
                    }
                }
                for (const QString& said : heardSession(s)) {
                    QVERIFY2(!said.contains('{'), qPrintable(said));
                    QVERIFY2(holdsJapanese(said.toStdString()) == japanese, qPrintable(said));
                    // A trailing space would show that a sentence was joined to a following part
                    // that turned out empty.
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
        // contains() on a list compares whole entries, so the announcement must match from its
        // first to its last character, not merely include these words.
        QVERIFY2(heard.contains("4 tents, and 6 children left over. 18 children: 3 × 4 + 6 = 18."),
                 qPrintable(heard.join('\n')));
        // With 5 per tent, three full tents take 15 of the 18 children. The fourth gets the
        // remaining 3, which leaves room for 2: 5 × 4 − 2 = 18.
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
        // The Japanese font sizes are the yardstick for every language below, so they are
        // collected first. The index is part of the key because the members of a control array,
        // such as Check1, share one name.
        for (const ElementInfo& e : setProblem(problem::kDefault).elements)
            describedPoints[std::string(e.name) + std::to_string(e.index)] = e.font.points;
        for (std::string_view code : text::languages()) {
            QVERIFY(text::setLanguage(code));
            const Scene& s = setProblem(problem::kDefault);
            std::vector<const ElementInfo*> window;
            // Only elements placed directly on the window that are controls or size themselves to
            // their text are compared. Elements inside another container are left out, as their
            // positions are not on the window's own scale.
            for (const ElementInfo& e : s.elements)
                if (e.container == Container::Window && (isWindowed(e.kind) || e.autoSize))
                    window.push_back(&e);
            for (const ElementInfo* e : window) {
                const std::string what =
                    std::string(code) + ": " + std::string(e->name) + " " + e->text;
                const double px = captionPixels(e->font, 1.0);
                // A caption can change while the program runs, as the start button's does after
                // its first press, so the later text has to fit the same box in the same font.
                for (const std::string& caption : {e->text, e->laterText})
                    QVERIFY2(text::textWidth(caption, px) <= captionRoom(*e), what.c_str());
                // A font may shrink to make a caption fit, but not below half its Japanese size:
                // Label1 with 24 points may go down to 12.
                QVERIFY2(e->font.points >=
                             describedPoints[std::string(e->name) + std::to_string(e->index)] / 2,
                         what.c_str());
                for (const ElementInfo* o : window) {
                    if (o == e || o->name == "gamen" || e->name == "gamen")
                        continue;
                    const auto& a = e->geometry;
                    const auto& b = o->geometry;
                    // The overlap along one axis is the smaller far edge minus the larger near
                    // edge, with geometry as left, top, width, height. Boxes spanning 0 to 100 and
                    // 90 to 150 give 10; with the second starting at 120 the result is −20, a gap.
                    // Two boxes meet only if both axes overlap, and a vertical overlap of up to
                    // one pixel is let through.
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
        // This compares every element with the scene as sceneFor() gives it; the two checks before
        // it name a width and a font size, so that a failure there is easier to read.
        QVERIFY(ja.elements == ruled.elements);
    }

    void japaneseCaptionsWriteFullWidthDigits()
    {
        // No language is set first: the full-width result depends on Japanese being current, which
        // cleanup() restores after each test.
        QCOMPARE(text::captionNumber(18), std::string("１８"));
        QVERIFY(text::setLanguage("en"));
        QCOMPARE(text::captionNumber(18), std::string("18"));
    }

    void theHelpOfBothEditionsIsInTheLanguageWithNothingLeftToFillIn_data()
    {
        QTest::addColumn<QString>("code");
        for (std::string_view code : text::languages())
            QTest::newRow(std::string(code).c_str())
                << QString::fromUtf8(code.data(), qsizetype(code.size()));
    }
    void theHelpOfBothEditionsIsInTheLanguageWithNothingLeftToFillIn()
    {
        QFETCH(QString, code);
        const std::string language = code.toStdString();
        const bool japanese = language == "ja";
        // Both rows' 「・・・」, none, the lower row's alone; one child left over.
        for (const problem::Problem& p :
             {problem::kDefault, problem::Problem{4, 3, 6, -1}, problem::Problem{3, 6, 7, -6},
              problem::Problem{2, 1, 3, -1}}) {
            for (Edition edition : {Edition::Desktop, Edition::Web}) {
                // The Japanese help is taken first as the reference for structure. It is kept in
                // its own vector, so it stays available after the language and scene change below.
                QVERIFY(text::setLanguage("ja"));
                setProblem(p);
                const std::vector<HelpPart> written = helpFor(edition);
                QVERIFY(text::setLanguage(language));
                setProblem(p);
                const std::vector<HelpPart> help = helpFor(edition);
                const std::string guide = helpGuide(edition);
                const std::string where = language + " " + problem::written(p) +
                                          (edition == Edition::Web ? " web: " : " desktop: ");
                // This has to come before the loop: QCOMPARE leaves the test function on a
                // mismatch, so written[i] is not read past its end.
                QCOMPARE(help.size(), written.size());
                for (std::size_t i = 0; i < help.size(); ++i) {
                    const HelpPart& part = help[i];
                    QCOMPARE(part.id, written[i].id);
                    QCOMPARE(part.keys.size(), written[i].keys.size());
                    // The licences and their copyright lines, as their holders wrote them.
                    QCOMPARE(part.licence, written[i].licence);
                    QVERIFY2(!part.heading.empty(), (where + part.id).c_str());
                    QVERIFY2(guide.find(part.heading) != std::string::npos,
                             (where + guide).c_str());
                    std::vector<std::string> read{part.heading, part.text};
                    for (const auto& [keys, action] : part.keys)
                        read.insert(read.end(), {keys, action});
                    // The "keys" part may have no running text, because its content is the table
                    // of key and action pairs, which was added to the list just above.
                    if (part.id != "keys")
                        QVERIFY2(!part.text.empty(), (where + part.id).c_str());
                    for (const std::string& t : read) {
                        QVERIFY2(t.find('{') == std::string::npos, (where + t).c_str());
                        if (!japanese)
                            QVERIFY2(!holdsJapanese(withoutJapaneseNames(t)), (where + t).c_str());
                    }
                    if (part.id == "version")
                        QVERIFY2(part.text.find(version()) != std::string::npos,
                                 (where + part.text).c_str());
                }
                QVERIFY2(guide.find('{') == std::string::npos, (where + guide).c_str());
                // Unlike the parts, the guide is checked without removing the font's name, so in
                // other languages it may hold no Japanese at all.
                QVERIFY2(japanese || !holdsJapanese(guide), (where + guide).c_str());
            }
        }
        QVERIFY(!text::tr(animation::kHeldBadge).empty());
        QCOMPARE(holdsJapanese(text::tr(animation::kHeldBadge)), japanese);
        if (language != "en")
            return;

        // As a teacher reads it out in class, for the textbook's problem.
        setProblem(problem::kDefault);
        // The loop ended on the problem with one child left over, hence the default is set again
        // before this call. The language is still English from the loop's last pass.
        const std::vector<HelpPart> help = helpFor(Edition::Desktop);
        const auto part = [&](std::string_view id) {
            const auto it = std::find_if(help.begin(), help.end(),
                                         [&](const HelpPart& p) { return p.id == id; });
            // An unknown id gives an empty part, so a renamed part shows up as a failed comparison
            // instead of reading past the end of the list.
            return it == help.end() ? HelpPart{} : *it;
        };
        const auto lines = [&](std::string_view id) {
            return QString::fromStdString(part(id).text).split(u'\n');
        };
        // The numbers follow from the equation: 6 + 2 = 2x, so x = 4, and 3 × 4 + 6 = 18. As the
        // text is split at line breaks, the whole line has to match.
        QVERIFY2(lines("lesson").contains(
                     "Let x be the number of tents: the number of children is both 3x + 6 and "
                     "5x − 2. Solving the equation 3x + 6 = 5x − 2 gives x = 4: there are 4 tents "
                     "and 18 children."),
                 qPrintable(lines("lesson").join(u'\n')));
        QVERIFY2(lines("use").contains(
                     "2. Press \"3 per tent\": the children go one by one into the small tents of "
                     "the upper row. The 6 children left over stand on the right and turn into "
                     "red circles (3x + 6)."),
                 qPrintable(lines("use").join(u'\n')));
        QVERIFY2(lines("use").contains(
                     "3. Press \"Start again\" to put the children back, then \"5 per tent\": "
                     "the children go into the large tents of the lower row. The last tent keeps "
                     "2 empty places (5x − 2)."),
                 qPrintable(lines("use").join(u'\n')));
        QCOMPARE(lines("version").first(),
                 "Using Linear Equations (tent-lesson), version " + QString::fromUtf8(version()));
        const auto holdKeys = std::pair<std::string, std::string>(
            "F8, Pause, P", "Pauses the run. Press again to go on (P only outside the speed box).");
        const HelpPart keys = part("keys");
        // Counting, rather than searching, also catches the same row appearing twice in the table.
        QVERIFY(std::count(keys.keys.begin(), keys.keys.end(), holdKeys) == 1);
        QCOMPARE(QString::fromStdString(helpGuide(Edition::Desktop)),
                 "The help has these parts: \"About this lesson\", \"Using it in class\", "
                 "\"Keys\", \"Version\", \"Licence\", \"Qt\", \"fast_float\". Read it line by "
                 "line with the up and down arrow keys; Escape closes it.");
        QCOMPARE(text::tr(animation::kHeldBadge), std::string_view("Paused"));
    }
};

QTEST_MAIN(LanguagesTest)
#include "test_languages.moc"
