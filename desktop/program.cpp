// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "program.h"

#include "application.h"
#include "qtruntime.h"

#include "problem/setting.h"
#include "scene/help.h"
#include "text/catalogue.h"

#include <QTimer>

#include <cstdio>

namespace scene {

// Made in this order and gone in the reverse: the view follows the form and the pace.
struct LessonWindow::Played {
    Form form;
    lesson::Lesson lesson;
    FormView view;
    explicit Played(Runtime& runtime) : lesson(form, runtime), view(form)
    {
        view.followPace(lesson.pace());
        view.closeRequested = [&runtime] { runtime.end(); };
        form.Load();
    }
};

LessonWindow::LessonWindow(Runtime& runtime, const CommandLine& line)
    : runtime_(runtime), notice_(line.notice)
{
    setProblem(line.problem);
    build();
}

void LessonWindow::build()
{
    played_ = std::make_unique<Played>(runtime_);
    // Played from the event loop, once the dialog's closing is over.
    view().problemChosen = [this](const problem::Problem& p) {
        QTimer::singleShot(0, &home_, [this, p] { play(p); });
    };
}

LessonWindow::~LessonWindow() = default;

Form& LessonWindow::form() const { return played_->form; }
lesson::Lesson& LessonWindow::lesson() const { return played_->lesson; }
FormView& LessonWindow::view() const { return played_->view; }

void LessonWindow::show()
{
    view().show();
    if (!notice_.empty())
        view().showNotice(notice_);
}

void LessonWindow::play(const problem::Problem& p)
{
    const QPoint place = view().pos();
    const qreal zoom = view().windowZoom();
    const bool fullScreen = view().fullScreen();
    // The last lesson goes before the scene played changes: its pictures are drawn from
    // the scene played, by workers that its view waits for as it goes.
    played_.reset();
    setProblem(p);
    build();
    view().setZoom(zoom);
    view().move(place);
    if (fullScreen)
        view().toggleFullScreen();
    else
        view().show();
    view().activateWindow();
}

int runLesson(int argc, char* argv[], const std::function<void(QWidget&)>& beforeShow)
{
    // The lesson speaks the system's language where it has a catalogue for it ("LANGUAGE=en",
    // "LANG=en_US.UTF-8"), Japanese otherwise; from the first text on, --help's included.
    text::setLanguage(systemLanguage());
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = readCommandLine(arguments);
    // Printed as the core wrote them, in UTF-8.
    if (line.then == CommandLine::Then::PrintHelp) {
        std::fputs(problem::commandLineHelp().c_str(), stdout);
        return 0;
    }
    if (line.then == CommandLine::Then::PrintVersion) {
        std::printf("tent-lesson %.*s\n", int(version().size()), version().data());
        return 0;
    }
    for (const QString& a : line.ignored)
        std::fprintf(stderr, "tent-lesson: %s\n",
                     problem::ignoredArgument(a.toStdString()).c_str());
    if (!line.unknownLanguage.empty())
        std::fprintf(stderr, "tent-lesson: %s\n", line.unknownLanguage.c_str());
    if (!line.notice.empty())
        std::fprintf(stderr, "tent-lesson: %s\n", line.notice.c_str());

    const auto app = makeApplication(argv[0]);
    QtRuntime runtime;
    LessonWindow window(runtime, line);
    runtime.onEnd = [&] { window.view().hide(); };
    if (beforeShow)
        beforeShow(window.view());
    window.show();
    return QApplication::exec();
}

} // namespace scene
