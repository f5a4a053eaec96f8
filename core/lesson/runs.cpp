// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "lesson.h"

#include "animation/walk.h"
#include "badge.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace lesson {

using animation::Delay;
using animation::Ending;
using animation::Rule;

namespace {

using scene::Phase;
using scene::Target;

// Where child k of a phase walks to: TX, TY and R of its walk. `at(name, index)` gives the
// Left and Top of the target element.
struct Aim {
    float TX = 0, TY = 0, R = 350;
};
template <class At> Aim aimOf(const scene::Row& row, const Phase& phase, std::int16_t k, At at)
{
    switch (phase.target) {
    case Target::Berth: {
        const auto [x, y] = at("Shape1", std::int16_t(k + phase.offset));
        return {x, y};
    }
    case Target::Ellipsis: {
        const auto [x, y] = at("Label2", phase.offset);
        return {x, y};
    }
    case Target::WaitingSpot: {
        const auto [x, y] = row.spotAim.at(std::size_t(k + phase.offset - row.firstSpot));
        return {x, y, 0};
    }
    }
    return {};
}

// How a phase's children walk, in the walk's own terms.
Rule ruleOf(const Phase& p) { return p.level ? Rule::Level : Rule::Drift; }
Delay delayOf(const Phase& p) { return p.fixedPace ? Delay::Fixed10 : Delay::SpeedBox; }
Ending endingOf(const Phase& p)
{
    return p.staysAtSpot ? Ending::HideOnly : Ending::RestoreAndHide;
}

// The number line of a run's row: moved after every child while its move box is ticked.
struct Row {
    const scene::Row& row;
    scene::CheckBox& moveBox;
    scene::Line& progressTick;
    scene::Line& progressBar;
};

// Walks every child of the row's run in order. Gives false when the program ended during a
// walk; nothing more may be written then.
animation::Task<bool> play(scene::Form& form, animation::Pace& pace, Row run)
{
    const scene::Row& row = run.row;
    for (const Phase& phase : row.phases) {
        for (std::int16_t k = phase.first; k <= phase.last; ++k) {
            const auto [TX, TY, R] = aimOf(row, phase, k, [&form](std::string_view name, int i) {
                const scene::State& s = form.state(form.scene().find(name, i));
                return std::pair{s.left, s.top};
            });
            if (!co_await animation::Walk(form, pace, k, TX, TY, R, ruleOf(phase), delayOf(phase),
                                          endingOf(phase)))
                co_return false;

            if (phase.target == Target::Berth)
                form.Shape1[std::int16_t(k + phase.offset)].setFillStyle(0);
            else if (phase.target == Target::WaitingSpot)
                form.Shape2[std::int16_t(k + phase.offset)].setVisible(true);

            if (run.moveBox) {
                const float v = row.progress.at(std::size_t(k));
                run.progressTick.setX1(v);
                run.progressTick.setX2(v);
                run.progressBar.setX2(v);
                run.progressBar.setY2(row.line.barY);
            }
        }
    }
    co_return true;
}

// While a run plays, only the quit button and the speed box stay live.
void enterBusy(scene::Form& form)
{
    form.Command1.setEnabled(false);
    form.Command3.setEnabled(false);
    form.Command4.setEnabled(false);
    form.Check1[0].setEnabled(false);
    form.Check1[1].setEnabled(false);
    form.Check2[0].setEnabled(false);
    form.Check2[1].setEnabled(false);
}

// The run buttons stay disabled: only the start button arms them again.
void enterIdle(scene::Form& form)
{
    form.Command1.setEnabled(true);
    form.Check1[0].setEnabled(true);
    form.Check1[1].setEnabled(true);
    form.Check2[0].setEnabled(true);
    form.Check2[1].setEnabled(true);
}

} // namespace

// The upper row: a children to each small tent; those left over become red markers at the
// waiting spots, or the last tent keeps its empty places.
Run Lesson::Command3_Click()
{
    enterBusy(form);
    pace_.begin();
    const scene::Row& row = form.scene().rows[scene::kUpper];
    // Named, not braced inside the co_await: GCC 12 miscompiles that temporary.
    const Row upper{row, form.Check1[1], form.Line1[row.line.progressTick],
                    form.Line2[row.line.progressBar]};
    if (!co_await play(form, pace_, upper))
        co_return;
    pace_.finish();
    enterIdle(form);
}

// The lower row: c children to each large tent, alike.
Run Lesson::Command4_Click()
{
    enterBusy(form);
    pace_.begin();
    const scene::Row& row = form.scene().rows[scene::kLower];
    const Row lower{row, form.Check2[1], form.Line1[row.line.progressTick],
                    form.Line2[row.line.progressBar]};
    if (!co_await play(form, pace_, lower))
        co_return;
    pace_.finish();
    enterIdle(form);
}

std::vector<Box> runReach(const scene::Scene& scene)
{
    // The targets never move: the description's places are where the runs find them.
    const auto described = [&scene](std::string_view name, int i) {
        const auto& g = scene.elements[std::size_t(scene.find(name, i))].geometry;
        return std::pair{float(g[0]), float(g[1])};
    };
    const auto box = [](float left, float top, float right, float bottom) {
        const int l = int(std::floor(left)), t = int(std::floor(top));
        return Box{l, t, int(std::ceil(right)) - l, int(std::ceil(bottom)) - t};
    };
    std::vector<Box> reach;
    for (const scene::Row& row : scene.rows) {
        const auto& tick = scene.elements[std::size_t(scene.find("Line1", row.line.progressTick))];
        const auto& bar = scene.elements[std::size_t(scene.find("Line2", row.line.progressBar))];
        float from = float(std::min({tick.geometry[0], bar.geometry[0], bar.geometry[2]}));
        float to = float(std::max({tick.geometry[0], bar.geometry[0], bar.geometry[2]}));
        for (const Phase& phase : row.phases) {
            for (std::int16_t k = phase.first; k <= phase.last; ++k) {
                const auto& child = scene.elements[std::size_t(scene.find("Image3", k))];
                const auto& g = child.geometry;
                const Aim a = aimOf(row, phase, k, described);
                const auto r =
                    animation::walkReach(float(g[0]), float(g[1]), a.TX, a.TY, a.R, ruleOf(phase));
                reach.push_back(box(r[0], r[1], r[2] + float(g[2]), r[3] + float(g[3])));
                const float v = row.progress.at(std::size_t(k));
                from = std::min(from, v);
                to = std::max(to, v);
            }
        }
        // The tick stands between its described heights, the bar at barY from its start.
        const float pen = float(tick.borderWidth * scene::kTwipsPerPixel);
        const float barY = row.line.barY;
        const float top = std::min({float(tick.geometry[1]), barY, float(bar.geometry[1])});
        const float bottom = std::max({float(tick.geometry[3]), barY, float(bar.geometry[3])});
        reach.push_back(box(from - pen, top - pen, to + pen, bottom + pen));
    }
    return reach;
}

} // namespace lesson
