// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "application.h"

#include "text/catalogue.h"
#include "text/format.h"
#include "text/frame.h"

#include "pictures.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace scene {

namespace {

// What the platform plugin said while the application was being made: kept back, so that
// a failed start prints only the program's own line, and passed on when it succeeds.
struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<Held>* held = nullptr;

[[noreturn]] void noDisplay()
{
    const QByteArray x11 = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    const std::string line =
        !wayland.isEmpty() ? text::fill(text::tr(text::frame::kNoWayland), {wayland.constData()})
        : !x11.isEmpty()   ? text::fill(text::tr(text::frame::kNoDisplay), {x11.constData()})
                           : std::string(text::tr(text::frame::kNoDisplaySet));
    std::fprintf(stderr, "%s\n", line.c_str());
    // Straight out: Qt would abort after a fatal message, and nothing of the program has
    // been made yet that needs an orderly end.
    std::_Exit(1);
}

// The platform plugins that load but find no display say so before Qt's fatal message,
// which is the same for every failure: xcb "could not connect to display", Wayland
// "Failed to create wl_display".
bool displayUnreachable()
{
    for (const Held& m : *held)
        if (m.text.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive) ||
            m.text.contains(QLatin1String("wl_display"), Qt::CaseInsensitive))
            return true;
    return false;
}

// Any other failure (a platform without its plugin, a plugin that cannot load) is Qt's
// to explain: what it said while failing, in its own format, then its fatal message.
[[noreturn]] void qtFailed(const QString& fatal)
{
    std::fprintf(stderr, "%s\n", std::string(text::tr(text::frame::kQtFailed)).c_str());
    for (const Held& m : *held) {
        const QByteArray category =
            m.category.isEmpty() || m.category == "default" ? QByteArray() : m.category + ": ";
        std::fprintf(stderr, "%s%s\n", category.constData(), m.text.toLocal8Bit().constData());
    }
    std::fprintf(stderr, "%s\n", fatal.toLocal8Bit().constData());
    std::_Exit(1);
}

void holdBack(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        if (displayUnreachable())
            noDisplay();
        qtFailed(text);
    }
    held->push_back({type, QByteArray(context.category), text});
}

} // namespace

std::unique_ptr<QApplication> makeApplication(const char* programPath)
{
    // QApplication keeps argc and argv for the life of the program.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programPath), nullptr};

    std::vector<Held> messages;
    held = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(holdBack);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    held = nullptr;
    for (const Held& m : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }

    // The program ends by its quit button or the window's close button (Runtime::end), never
    // because no window shows: between two problems there is a moment without one.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("tent-lesson"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.tentlesson.TentLesson"));
    loadQtStrings(*app, text::language());
    return app;
}

std::string_view systemLanguage()
{
    std::vector<std::string> preferred;
    for (const QString& tag : QLocale::system().uiLanguages())
        preferred.push_back(tag.toStdString());
    return text::pick(preferred);
}

bool loadQtStrings(QCoreApplication& app, std::string_view language)
{
    auto* qt = new QTranslator(&app);
    const QString name =
        QStringLiteral("qtbase_") + QString::fromUtf8(language.data(), qsizetype(language.size()));
    if (!qt->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

} // namespace scene
