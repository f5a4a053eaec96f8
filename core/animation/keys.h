// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The teacher's hold and step keys: one table that each front end's key handling reads and
// that the help's key table is built from, so that a key and what the help says of it
// cannot part. A front end turns each Key into its toolkit's own key at its edge.

#include "text/catalogue.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace animation {

// What a key asks of the run's pace (Pace::toggleHold, Pace::step).
enum class PaceCommand : std::uint8_t { HoldOrResume, Step };

enum class Key : std::uint8_t { F8, Pause, P, F9, Right };

struct PaceKey {
    Key key;
    PaceCommand command;
    // A key that types or moves the cursor in a text field: in the speed box it does that
    // and holds or steps nothing. The function keys and Pause type nothing and work there.
    bool typing;
    // As the help names it.
    std::string_view label;
};

// In the order the help lists them, each command's keys together.
inline constexpr std::array<PaceKey, 5> kPaceKeys{{
    {Key::F8, PaceCommand::HoldOrResume, false, "F8"},
    {Key::Pause, PaceCommand::HoldOrResume, false, "Pause"},
    {Key::P, PaceCommand::HoldOrResume, true, "P"},
    {Key::F9, PaceCommand::Step, false, "F9"},
    {Key::Right, PaceCommand::Step, true, "→"},
}};

// What the help says each command does: as it stands when every key of the command works in
// the speed box too, and with the keys that work outside the speed box only put in.
struct PaceCommandHelp {
    PaceCommand command;
    text::Text does;
    text::Text doesOutsideTheSpeedBox;
};
inline constexpr std::array<PaceCommandHelp, 2> kPaceCommandHelp{{
    {PaceCommand::HoldOrResume, text::N_("動きを一時停止します。もう一度押すと続けます。"),
     // TRANSLATORS: {1} names the keys of the command that type in the speed box ("P").
     text::N_("動きを一時停止します。もう一度押すと続けます（{1} は速度の欄の外で）。")},
    {PaceCommand::Step, text::N_("一時停止している間に、一歩だけ進めます。"),
     // TRANSLATORS: {1} names the keys of the command that move the cursor in the speed box.
     text::N_("一時停止している間に、一歩だけ進めます（{1} は速度の欄の外で）。")},
}};

} // namespace animation
