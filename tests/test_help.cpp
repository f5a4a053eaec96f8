// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The help, as a teacher opens it with F1 in the real window, and what it owes the people
// whose work each edition carries: their licences in full, as their packages give them.

#include "desktop/helpdialog.h"
#include "scene/help.h"
#include "support.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

using namespace scene;

namespace {

QString plain(QString s) { return s.simplified(); }

// The text of a stand-alone licence paragraph ("License: NAME" after a blank line, its text
// indented by one space, "." for an empty line) of a machine-readable Debian copyright file.
QString debianLicence(const QString& path, const QString& name)
{
    QFile f(path);
    // A package that is not installed looks the same to the caller as a file without the licence.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // The name is escaped and must fill the rest of the line, so asking for GPL-3 does not find
    // GPL-3+.
    const QRegularExpression head(QStringLiteral("^License:\\s+") +
                                  QRegularExpression::escape(name) + QStringLiteral("\\s*$"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The blank line before it sets a stand-alone paragraph apart from a License field inside
        // a Files paragraph, which follows other fields. The loop starts at 1 so that there is a
        // line before to look at.
        if (!lines[i - 1].isEmpty() || !head.match(lines[i]).hasMatch())
            continue;
        QStringList text;
        // The text ends at the first line without a leading blank, and an empty line is such a
        // line. Only the one blank of the format is cut off, so deeper indentation stays.
        for (qsizetype j = i + 1; j < lines.size() && lines[j].startsWith(u' '); ++j)
            text << (lines[j].trimmed() == u"." ? QString() : lines[j].mid(1));
        return text.join(u'\n');
    }
    return {};
}

QString licenceOf(Edition edition, const std::string& id)
{
    for (const HelpPart& p : helpFor(edition))
        if (p.id == id)
            return QString::fromStdString(p.licence);
    return {};
}

QString sourceFile(const char* name)
{
    // The directory is a string literal from the build, joined to the slash at compile time, so
    // the tests can run from any working directory.
    QFile f(QStringLiteral(TENT_SOURCE_DIR "/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class HelpTest : public QObject
{
    Q_OBJECT
private slots:
    void f1OpensTheHelpBesideAnUnchangedWindowAndEscapeClosesIt()
    {
        testing::ScriptedWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.view));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // スタート: the scene
        QWidget* focused = QApplication::focusWidget();
        const QSize size = w.view.size();
        const QImage before = w.view.grab().toImage();

        QTest::keyClick(focused, Qt::Key_F1);
        HelpDialog* help = w.view.help();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QTRY_VERIFY(help->isActiveWindow());
        QVERIFY(help->isWindow());
        const QString shown = help->browser()->toPlainText();
        for (const char* wanted :
             {"3x + 6 = 5x − 2", "x = 4", "F11", "F8", "F9", "Ctrl+0", "バージョン"})
            QVERIFY2(shown.contains(QString::fromUtf8(wanted)), wanted);
        QVERIFY(shown.contains(QString::fromUtf8(version().data(), qsizetype(version().size()))));
        // The help opens with the focus on its text, read from its top line by line with the
        // arrow keys (a screen reader speaks each line the caret comes to).
        QTRY_COMPARE(QApplication::focusWidget(), help->browser());
        QCOMPARE(help->browser()->textCursor().position(), 0);
        QTest::keyClick(help->browser(), Qt::Key_Down); // from the heading to the paragraph
        QCOMPARE(help->browser()->textCursor().blockNumber(), 1);
        const int paragraph = help->browser()->textCursor().position();
        QTest::keyClick(help->browser(), Qt::Key_Down); // its next line
        QCOMPARE(help->browser()->textCursor().blockNumber(), 1);
        QVERIFY(help->browser()->textCursor().position() > paragraph);
        QCOMPARE(w.view.size(), size);
        QCOMPARE(w.form.Command1.Caption(), "入り直し");

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        QTRY_VERIFY(w.view.isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(w.view.size(), size);
        QCOMPARE(w.view.grab().toImage(), before);

        // Once more: the same window comes back rather than a second one.
        QTest::keyClick(focused, Qt::Key_F1);
        QCOMPARE(w.view.help(), help);
        QVERIFY(help->isVisible());
        QTRY_VERIFY(help->isActiveWindow());
        QCOMPARE(w.view.findChildren<HelpDialog*>().size(), 1);
    }

    void f1InTheMiddleOfARunOpensTheHelpAndTheRunPlaysOnAsWithout()
    {
        const auto writesOfARun = [](bool withHelp) {
            testing::ScriptedWindow w;
            // The checking macros return without a value and cannot be used in this lambda. A
            // failure is returned as a list of one sentence, which the checks on the result turn
            // down.
            if (!QTest::qWaitForWindowActive(&w.view))
                return QStringList{QStringLiteral("the window is not active")};
            QTest::mouseClick(w.widget(w.form.Command1), Qt::LeftButton); // スタート
            // Attached after the start button, so that the list holds the run alone.
            testing::Recorder rec(w.form);
            bool pressed = false;
            w.runtime.onEvents = [&] {
                // Without the flag the key would be pressed again in each later pause.
                if (withHelp && !pressed) { // in the first step pause
                    pressed = true;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
                }
            };
            QTest::mouseClick(w.widget(w.form.Command3), Qt::LeftButton); // the whole run
            // The hook refers to local variables that are destroyed before the window, so it is
            // taken off first.
            w.runtime.onEvents = nullptr;
            if (withHelp && !(pressed && w.view.help() && w.view.help()->isVisible()))
                return QStringList{QStringLiteral("the help did not open during the run")};
            return rec.writes;
        };
        const QStringList without = writesOfARun(false);
        // Two failed runs would return the same one sentence and compare equal; the minimum length
        // rules that out.
        QVERIFY(without.size() > 100);
        QCOMPARE(writesOfARun(true), without);
    }

    void theHelpGrowsWithTheWindowsZoom()
    {
        testing::ScriptedWindow w;
        w.view.showHelp();
        const qreal at100 = w.view.help()->font().pointSizeF();
        const QSize size100 = w.view.help()->size();
        // The help is closed and shown again around the change of zoom, so this covers the size at
        // opening, not a change while it is open.
        w.view.help()->close();
        w.view.setZoom(2.0);
        w.view.showHelp();
        QCOMPARE(w.view.help()->font().pointSizeF(), 2 * at100);
        QVERIFY(w.view.help()->width() > size100.width());
        QVERIFY(at100 >= 9.0); // never smaller than the lesson's own captions
    }

    void theDesktopsHelpNoticesWhatTheDesktopCarriesAndNothingElse()
    {
        const QString html = HelpDialog::html();
        QTextDocument doc;
        // Searching the laid-out text rather than the HTML keeps tags and escaped characters from
        // breaking up a phrase.
        doc.setHtml(html);
        const QString text = doc.toPlainText();
        QVERIFY(text.contains(QStringLiteral("MIT ライセンス")));
        QVERIFY(plain(text).contains(plain(sourceFile("LICENSE"))));
        QVERIFY(text.contains(QStringLiteral("fast_float")));
        QVERIFY(text.contains(QStringLiteral("GNU Lesser General Public License")));
        // The full texts are looked for only in builds that carry them as a resource. Both are
        // needed then, as the lesser licence is written as an addition to the general one.
        if (QFile::exists(QStringLiteral(":/licences/LGPL-3"))) {
            QVERIFY(text.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
            QVERIFY(text.contains(QStringLiteral("GNU GENERAL PUBLIC LICENSE")));
        }
        // The desktop carries neither the page's font nor emscripten's runtime.
        QVERIFY(!text.contains(QStringLiteral("IPAフォントライセンス")));
        QVERIFY(!text.contains(QStringLiteral("Emscripten")));
    }

    void theLicencesAreTheTextsTheirPackagesGive_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("licence");
        const int desktop = int(Edition::Desktop), web = int(Edition::Web);
        QTest::newRow("fast_float on the desktop") << desktop << "fast_float"
                                                   << "/usr/share/doc/libfast-float-dev/copyright"
                                                   << "Expat";
        QTest::newRow("fast_float on the web") << web << "fast_float"
                                               << "/usr/share/doc/libfast-float-dev/copyright"
                                               << "Expat";
        // Expat is Debian's name for the MIT wording, so the paragraph from another package serves
        // as the reference for this part too.
        QTest::newRow("emscripten's runtime") << web << "emscripten"
                                              << "/usr/share/doc/libfast-float-dev/copyright"
                                              << "Expat";
        QTest::newRow("IPA font") << web << "font"
                                  << "/usr/share/doc/fonts-ipafont-gothic/copyright"
                                  << "IPA-1";
    }

    void theLicencesAreTheTextsTheirPackagesGive()
    {
        QFETCH(int, edition);
        QFETCH(QString, part);
        QFETCH(QString, file);
        QFETCH(QString, licence);
        const QString packaged = debianLicence(file, licence);
        if (packaged.isEmpty())
            TENT_SKIP(file + QStringLiteral(" has no licence ") + licence);
        const QString ours = licenceOf(Edition(edition), part.toStdString());
        QVERIFY2(!ours.isEmpty(), qPrintable(part));
        // The copyright lines come first; the permission and its conditions follow word for
        // word.
        QVERIFY2(plain(ours).endsWith(plain(packaged)), qPrintable(part));
    }

    void theProgramsOwnLicenceIsTheOneItIsDistributedUnder()
    {
        for (Edition e : {Edition::Desktop, Edition::Web})
            QCOMPARE(plain(licenceOf(e, "licence")), plain(sourceFile("LICENSE")));
    }
};

QTEST_MAIN(HelpTest)
#include "test_help.moc"
