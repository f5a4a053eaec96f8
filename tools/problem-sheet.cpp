// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Draws a sheet of the scene for several problems, each as the start button shows it, after
// its upper row's run and after its lower row's (with both number lines shown and moved),
// in the desktop's
// real window on the offscreen platform: for looking at, not for a test to judge.
//
//   problem-sheet [--lang CODE] OUT.png 3,6,5,-2 4,3,6,-1 …

#include "desktop/formview.h"
#include "lesson/lesson.h"
#include "problem/problem.h"
#include "scene/description.h"
#include "tests/support.h"
#include "text/catalogue.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>
#include <string_view>

int main(int argc, char* argv[])
{
    int first = 1;
    if (argc > 2 && std::string_view(argv[1]) == "--lang") {
        if (!text::setLanguage(argv[2])) {
            std::fprintf(stderr, "no catalogue for %s\n", argv[2]);
            return 2;
        }
        first = 3;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--lang CODE] OUT.png a,b,c,d …\n", argv[0]);
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::vector<std::pair<QString, QImage>> shots;
    for (int i = first + 1; i < argc; ++i) {
        problem::Problem p{};
        if (!problem::read(argv[i], p) || !problem::solve(p)) {
            std::fprintf(stderr, "not a problem the lesson plays: %s\n", argv[i]);
            return 2;
        }
        const scene::Scene& scene = scene::setProblem(p);
        scene::Form form(scene);
        testing::ScriptedRuntime runtime;
        lesson::Lesson lesson(form, runtime);
        scene::FormView view(form);
        form.Load();
        view.show();
        form.Combo1.userSetText("0");
        form.Command1.click();
        for (auto* box : {&form.Check1[0], &form.Check1[1], &form.Check2[0], &form.Check2[1]})
            box->click();
        const QString name = QString::fromStdString(problem::equation(p));
        QApplication::processEvents();
        shots.emplace_back(name, view.grab().toImage());
        form.Command3.click();
        QApplication::processEvents();
        shots.emplace_back(name + QStringLiteral("  (上の段)"), view.grab().toImage());
        form.Command1.click();
        form.Command4.click();
        QApplication::processEvents();
        shots.emplace_back(name + QStringLiteral("  (下の段)"), view.grab().toImage());
    }
    const QSize one = shots.front().second.size();
    const int columns = 3, caption = 22;
    const int rows = int(shots.size() + columns - 1) / columns;
    QImage sheet(one.width() * columns, (one.height() + caption) * rows, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(16);
    painter.setFont(font);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const int x = int(i % columns) * one.width(),
                  y = int(i / columns) * (one.height() + caption);
        painter.drawText(QRect(x + 6, y, one.width(), caption), Qt::AlignVCenter, shots[i].first);
        painter.drawImage(x, y + caption, shots[i].second);
    }
    painter.end();
    return sheet.save(QString::fromLocal8Bit(argv[first])) ? 0 : 1;
}
