// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Turns the element writes of the lesson into what a sighted pupil sees happen, as short
// sentences for a screen reader: the scene coming, a run setting off, each tent that fills,
// the children left over, a tent with room left and the run's end with what it shows. A
// front end hands it every write from its listener and says whatever comes back; it writes
// nothing, so the lesson writes exactly what it writes without it.

#include "model.h"

#include <array>
#include <cstdint>
#include <string>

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

private:
    enum class Row : std::uint8_t { Unknown, Three, Five };
    void landedInBerth(int berth, std::string& said);
    void landedAtHiddenTent(std::string& said);
    std::string runEnds();

    const Form& form_;
    bool running_ = false;
    Row row_ = Row::Unknown;
    // A child who has just vanished, before it is known where: a filled berth or a shown
    // marker follows at once, or nothing, when it went to the tent that "・・・" stands for.
    bool vanished_ = false;
    // Children in each of the row's four tents, and those with no place, in this run.
    std::array<int, 4> inTent_{};
    int leftOver_ = 0;
    // Said since the last step of a walk or the last press of a button.
    std::string utterance_;
};

} // namespace scene
