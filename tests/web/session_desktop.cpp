// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Plays a session script (session.txt) on the desktop edition, with its real widgets on
// Qt's offscreen platform, and prints every element write as the core words it, one line
// each. The web edition's test compares these lines with the ones its page logs. One more
// action, `shot FILE`, saves the window as it is drawn (for the web edition's figures).
//   session_desktop SESSION [a,b,c,d]
// plays the problem given, as the page plays the one of its address, or else the example.

#include "desktop/formview.h"
#include "desktop/qtruntime.h"
#include "lesson/lesson.h"
#include "problem/problem.h"
#include "scene/description.h"
#include "scene/model.h"
#include "scene/naming.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int elementNamed(const std::string& name)
{
    const auto open = name.find('(');
    if (open == std::string::npos)
        return scene::find(name);
    return scene::find(name.substr(0, open), std::stoi(name.substr(open + 1)));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s SESSION [a,b,c,d]\n", argv[0]);
        return 2;
    }
    problem::Problem asked = problem::kDefault;
    if (argc == 3 && (!problem::read(argv[2], asked) || !problem::solve(asked))) {
        std::fprintf(stderr, "not a problem the lesson plays: %s\n", argv[2]);
        return 2;
    }
    // The form takes its scene from the problem played: it is made after this.
    scene::setProblem(asked);
    std::ifstream script(argv[1]);
    if (!script) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    scene::Form form;
    scene::QtRuntime runtime;
    lesson::Lesson lesson(form, runtime);
    scene::FormView view(form);
    const scene::Listener toView = form.setListener({});
    form.setListener([&](const scene::Write& w) {
        std::cout << scene::describe(form, w) << '\n';
        toView(w);
    });
    form.Load();
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    std::string line;
    while (std::getline(script, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "idle") {
            // A run plays on in the event loop until its end.
            while (lesson.pace().running() && !runtime.ending())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        const auto space = line.find(' ');
        const std::string what = line.substr(0, space), rest = line.substr(space + 1);
        if (what == "click") {
            QWidget* w = view.widget(elementNamed(rest));
            if (!w) {
                std::fprintf(stderr, "no control %s\n", rest.c_str());
                return 2;
            }
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        } else if (what == "type") {
            auto* box = static_cast<QComboBox*>(view.widget(form.Combo1.id()));
            QLineEdit* field = box->lineEdit();
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromStdString(rest));
        } else if (what == "shot") {
            QApplication::processEvents();
            if (!view.grab()
                     .toImage()
                     .convertToFormat(QImage::Format_RGB888)
                     .save(QString::fromStdString(rest)))
                return 1;
        } else {
            std::fprintf(stderr, "unknown action: %s\n", line.c_str());
            return 2;
        }
        if (runtime.ending())
            break;
    }
    std::cout.flush();
    return 0;
}
