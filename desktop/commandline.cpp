// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "commandline.h"

#include "convert.h"

#include "problem/setting.h"
#include "text/catalogue.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace scene {

namespace {

QCommandLineOption optionFor(problem::OptionId id)
{
    const problem::Option& o = problem::optionOf(id);
    QStringList names;
    if (!o.shortName.empty())
        names << qtext(o.shortName);
    names << qtext(o.longName);
    return QCommandLineOption(names, qtext(text::tr(o.does)), qtext(o.valueName));
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-problem 4,3,6,-1" is read as "--problem", and Qt's own "-reverse" stays one word
    // rather than the letters r, e, v (--version) …
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption problemOption = optionFor(problem::OptionId::Problem);
    const QCommandLineOption language = optionFor(problem::OptionId::Language);
    const QCommandLineOption help = optionFor(problem::OptionId::Help);
    const QCommandLineOption version = optionFor(problem::OptionId::Version);
    parser.addOptions({problemOption, language, help, version});

    CommandLine line;
    // An unknown option fails the parse, yet the options around it are read all the same;
    // a value missing after the last --problem fails it with no unknown option.
    const bool parsed = parser.parse(arguments);
    // Each unknown option as it was typed, "-reverse" or "--x=2", in its place.
    const QStringList unknown = parser.unknownOptionNames();
    for (const QString& a : arguments.mid(1)) {
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).section(u'=', 0, 0);
        if (a.startsWith(u'-') && unknown.contains(name))
            line.ignored << a;
    }
    line.ignored << parser.positionalArguments();

    if (parser.isSet(language)) {
        const std::string code = parser.value(language).toStdString();
        if (!text::setLanguage(code))
            line.unknownLanguage = problem::unknownLanguage(code);
    }

    if (parser.isSet(help))
        line.then = CommandLine::Then::PrintHelp;
    else if (parser.isSet(version))
        line.then = CommandLine::Then::PrintVersion;

    if (!parser.isSet(problemOption))
        return line;
    problem::Problem asked{};
    const bool valueMissing = !parsed && parser.unknownOptionNames().isEmpty();
    if (valueMissing || !problem::read(parser.value(problemOption).toStdString(), asked))
        line.notice = problem::notRead();
    else if (!problem::solve(asked))
        line.notice = problem::notPlayed(asked);
    else
        line.problem = asked;
    return line;
}

} // namespace scene
