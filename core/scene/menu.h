// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The window's menu, as the desktop edition opens it (right-click, the Menu key,
// Shift+F10): the teacher's commands in the order the menu lists them, what each item is
// called, and when each does something. An item that would do nothing shows, disabled, so
// that the menu keeps its shape; the keys that do the same are shown beside each item.

#include "problem/setting.h"
#include "text/catalogue.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace scene {

enum class Command : std::uint8_t { SetProblem, HoldOrResume, Step, FullScreen, Help };

inline constexpr std::array<Command, 5> kMenu{Command::SetProblem, Command::HoldOrResume,
                                              Command::Step, Command::FullScreen, Command::Help};

// What an item says. The hold's item says what it will do: hold the run, or resume it once
// it is held.
inline std::string_view labelOf(Command c, bool held)
{
    switch (c) {
    case Command::SetProblem:
        return text::tr(problem::kTexts.menuItem);
    case Command::HoldOrResume:
        return held ? text::tr(text::NC_("menu", "再開")) : text::tr(text::NC_("menu", "一時停止"));
    case Command::Step:
        return text::tr(text::NC_("menu", "1歩進める"));
    case Command::FullScreen:
        return text::tr(text::NC_("menu", "全画面表示"));
    case Command::Help:
        return text::tr(text::NC_("menu", "ヘルプ"));
    }
    return {};
}

// Whether an item is offered while a run plays (`running`) and is held (`held`). The problem
// is set between runs only: a run plays its problem to the end, in the scene it began in.
// Hold and resume work during a run; the step is offered while the run is held, where it
// plays one pass (its keys also hold a playing run after one, animation/pace.h).
constexpr bool available(Command c, bool running, bool held)
{
    switch (c) {
    case Command::SetProblem:
        return !running;
    case Command::HoldOrResume:
        return running;
    case Command::Step:
        return running && held;
    case Command::FullScreen:
    case Command::Help:
        return true;
    }
    return false;
}

} // namespace scene
