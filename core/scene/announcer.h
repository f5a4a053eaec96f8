// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Turns the element writes of the lesson into what a sighted pupil sees happen, as short
// sentences for a screen reader: the scene coming, a run setting off, each tent that fills,
// and the run's end with what it shows: the tents, the children left over or the places
// left, and the children counted in the run's row as an equation does (both rows once both
// runs were seen). The leftover children are told of once, at the end, not one by one. It
// also says what the teacher's hold, step and resume did. A front end hands it every write
// from its listener and every change of the run's pace, and says whatever comes back; it
// writes nothing, so the lesson writes exactly what it writes without it.

#include "animation/pace.h"
#include "model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scene {

class Announcer
{
public:
    explicit Announcer(const Form& form) : form_(form) {}

    // What is to be said after the write, or an empty text when it is one step of many (a
    // walk's, a number line's) or nothing shows of it. Sentences of writes made with no
    // step between them, which a pupil sees as one change, come as one text: a screen
    // reader that reads the text a moment later would otherwise miss all but the last.
    std::string heard(const Write& w);
    // What is to be said of a change of the run's pace: a hold with where the run stands,
    // a resume; a step says nothing itself, but the first thing its pass says (a child in
    // its place, a tent filled, the end) comes after "1歩進めました。".
    std::string paced(animation::Pace::Change change);

private:
    enum class Row : std::uint8_t { Unknown, Three, Five };
    // The row of the run that plays, once it is known.
    const scene::Row& row() const;
    void landedInBerth(int berth, std::string& said);
    void landedAtHiddenTent(std::string& said);
    std::string runEnds();
    std::string counted(int children) const;

    // What a row's run ended with: children to a tent, tents, and the children with no
    // place (positive) or the places left (negative).
    struct Counted {
        int room, tents, rest;
    };

    const Form& form_;
    bool running_ = false;
    Row row_ = Row::Unknown;
    // A child who has just vanished, before it is known where: a filled berth or a shown
    // marker follows at once, or nothing, when it went to the tent that "・・・" stands for.
    bool vanished_ = false;
    // Children in each of the row's tents, and those with no place, in this run.
    std::vector<int> inTent_;
    int leftOver_ = 0;
    // Each row's last run, kept over restarts: the three-per-tent row's, the five's.
    std::array<std::optional<Counted>, 2> seen_{};
    // A step was taken and its pass has not yet put a child in its place.
    bool stepping_ = false;
    // Said since the last step of a walk or the last press of a button.
    std::string utterance_;
};

} // namespace scene
