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

enum class Target : std::uint8_t {
    Berth,       // Shape1(k + offset); the berth turns solid after the walk
    Ellipsis,    // Label2(offset), standing for the tents that are not drawn
    WaitingSpot, // a spot right of the last small tent; Shape2(k − 12) replaces the child
};

// One phase of a run: children first…last, one at a time, walk to the same kind of target
// in the same way. `progress` is where the row's progress marks go after child k.
struct Phase {
    std::int16_t first, last;
    Target target;
    std::int16_t offset;
    Rule rule;
    Delay delay;
    Ending ending;
    double (*progress)(std::int16_t k);
};

// Progress positions are 16-bit integer arithmetic, except the three children at the
// upper ellipsis label, who each stand for a third of the hidden tents' 2300 twips.
constexpr double upperTents(std::int16_t k) { return std::int16_t(1100 + k * 400); }
constexpr double upperEllipsis(std::int16_t k) { return 3100 + (k - 5) * 766.7; }
constexpr double upperLastTent(std::int16_t k) { return std::int16_t(5400 + (k - 8) * 400); }
constexpr double lowerTents(std::int16_t k) { return std::int16_t(1100 + k * 400); }
constexpr double lowerEllipsis(std::int16_t k) { return std::int16_t(4700 + (k - 9) * 620); }
constexpr double lowerLastTent(std::int16_t k) { return std::int16_t(7800 + (k - 14) * 400); }

// clang-format off
constexpr Phase kThreePerTent[] = {
    {0,  5,  Target::Berth,       0, Rule::Drift, Delay::SpeedBox, Ending::RestoreAndHide, upperTents},
    {6,  8,  Target::Ellipsis,    0, Rule::Level, Delay::Fixed10,  Ending::RestoreAndHide, upperEllipsis},
    {9,  11, Target::Berth,      -3, Rule::Drift, Delay::SpeedBox, Ending::RestoreAndHide, upperLastTent},
    {12, 17, Target::WaitingSpot, 0, Rule::Level, Delay::SpeedBox, Ending::HideOnly,       upperLastTent},
};
constexpr Phase kFivePerTent[] = {
    {0,  9,  Target::Berth,       9, Rule::Drift, Delay::SpeedBox, Ending::RestoreAndHide, lowerTents},
    {10, 14, Target::Ellipsis,    1, Rule::Drift, Delay::Fixed10,  Ending::RestoreAndHide, lowerEllipsis},
    {15, 17, Target::Berth,       4, Rule::Drift, Delay::SpeedBox, Ending::RestoreAndHide, lowerLastTent},
};
// clang-format on

// A run: its phases, and the progress tick Line1(tick) and bar Line2(bar) of its row's
// number line, whose bar runs at height barY.
struct RunTable {
    std::span<const Phase> phases;
    std::int16_t tick, bar;
    float barY;
};
constexpr RunTable kThree{kThreePerTent, 2, 2, 1750};
constexpr RunTable kFive{kFivePerTent, 5, 3, 4400};

// Where child k of a phase walks to: TX, TY and R of its walk. `at(name, index)` gives the
// Left and Top of the target element.
struct Aim {
    float TX = 0, TY = 0, R = 350;
};
template <class At> Aim aimOf(const Phase& phase, std::int16_t k, At at)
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
    case Target::WaitingSpot:
        return {float(std::int16_t(6200 + (k - 11) * 390)), 360, 0};
    }
    return {};
}

// The number line of a run's row: moved after every child while its move box is ticked.
struct Row {
    scene::CheckBox& moveBox;
    scene::Line& progressTick;
    scene::Line& progressBar;
    float barY;
};

// Walks every child of the phases in order. Gives false when the program ended during a
// walk; nothing more may be written then.
animation::Task<bool> play(scene::Form& form, animation::Pace& pace, std::span<const Phase> phases,
                           Row row)
{
    for (const Phase& phase : phases) {
        for (std::int16_t k = phase.first; k <= phase.last; ++k) {
            const auto [TX, TY, R] = aimOf(phase, k, [&form](std::string_view name, int i) {
                const scene::State& s = form.state(scene::find(name, i));
                return std::pair{s.left, s.top};
            });
            if (!co_await animation::Walk(form, pace, k, TX, TY, R, phase.rule, phase.delay,
                                          phase.ending))
                co_return false;

            if (phase.target == Target::Berth)
                form.Shape1[std::int16_t(k + phase.offset)].setFillStyle(0);
            else if (phase.target == Target::WaitingSpot)
                form.Shape2[std::int16_t(k - 12)].setVisible(true);

            if (row.moveBox) {
                const float v = float(phase.progress(k));
                row.progressTick.setX1(v);
                row.progressTick.setX2(v);
                row.progressBar.setX2(v);
                row.progressBar.setY2(row.barY);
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

// Three to a tent: twelve children fill the small tents and the ellipsis label, the last six
// find no place and become red leftover markers in the waiting row.
Run Lesson::Command3_Click()
{
    enterBusy(form);
    pace_.begin();
    // Named, not braced inside the co_await: GCC 12 miscompiles that temporary.
    const Row upper{form.Check1[1], form.Line1[kThree.tick], form.Line2[kThree.bar], kThree.barY};
    if (!co_await play(form, pace_, kThree.phases, upper))
        co_return;
    pace_.finish();
    enterIdle(form);
}

// Five to a tent: the eighteen children fill the large tents and the ellipsis label, and
// the last tent's two last berths stay empty.
Run Lesson::Command4_Click()
{
    enterBusy(form);
    pace_.begin();
    const Row lower{form.Check2[1], form.Line1[kFive.tick], form.Line2[kFive.bar], kFive.barY};
    if (!co_await play(form, pace_, kFive.phases, lower))
        co_return;
    pace_.finish();
    enterIdle(form);
}

std::vector<Box> runReach()
{
    // The targets never move: the description's places are where the runs find them.
    const auto described = [](std::string_view name, int i) {
        const auto& g = scene::kElements[std::size_t(scene::find(name, i))].geometry;
        return std::pair{float(g[0]), float(g[1])};
    };
    const auto box = [](float left, float top, float right, float bottom) {
        const int l = int(std::floor(left)), t = int(std::floor(top));
        return Box{l, t, int(std::ceil(right)) - l, int(std::ceil(bottom)) - t};
    };
    std::vector<Box> reach;
    for (const RunTable& run : {kThree, kFive}) {
        const auto& tick = scene::kElements[std::size_t(scene::find("Line1", run.tick))];
        const auto& bar = scene::kElements[std::size_t(scene::find("Line2", run.bar))];
        float from = float(std::min({tick.geometry[0], bar.geometry[0], bar.geometry[2]}));
        float to = float(std::max({tick.geometry[0], bar.geometry[0], bar.geometry[2]}));
        for (const Phase& phase : run.phases) {
            for (std::int16_t k = phase.first; k <= phase.last; ++k) {
                const auto& child = scene::kElements[std::size_t(scene::find("Image3", k))];
                const auto& g = child.geometry;
                const Aim a = aimOf(phase, k, described);
                const auto r =
                    animation::walkReach(float(g[0]), float(g[1]), a.TX, a.TY, a.R, phase.rule);
                reach.push_back(box(r[0], r[1], r[2] + float(g[2]), r[3] + float(g[3])));
                const float v = float(phase.progress(k));
                from = std::min(from, v);
                to = std::max(to, v);
            }
        }
        // The tick stands between its described heights, the bar at barY from its start.
        const float pen = float(tick.borderWidth * scene::kTwipsPerPixel);
        const float top = std::min({float(tick.geometry[1]), run.barY, float(bar.geometry[1])});
        const float bottom = std::max({float(tick.geometry[3]), run.barY, float(bar.geometry[3])});
        reach.push_back(box(from - pen, top - pen, to + pen, bottom + pen));
    }
    return reach;
}

} // namespace lesson
