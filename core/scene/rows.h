// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The rows of tents of a scene, as the problem makes them: which elements are a row's
// tents, berths, leftover spots and number line, where each child of its run goes and how
// far the count moves after it. The one place these facts live: the runs, the restart, the
// accessible names and the announcer read them.

#include <array>
#include <cstdint>
#include <vector>

namespace scene {

// Where a child of a run walks.
enum class Target : std::uint8_t {
    Berth,       // Shape1(k + offset); the berth turns solid after the walk
    Ellipsis,    // Label2(offset), standing for the tents that are not drawn
    WaitingSpot, // a spot right of the row's last tent; Shape2(k + offset) replaces the child
};

// One phase of a run: children first…last, one at a time, walk to the same kind of target
// in the same way.
struct Phase {
    std::int16_t first, last;
    Target target;
    std::int16_t offset;
    bool level;       // walks at one height, rather than drifting to the target's
    bool fixedPace;   // steps at the fixed pace, not the speed box's
    bool staysAtSpot; // the child is hidden where it stands, not sent back first
};

// A tent of the story, left to right: drawn with its berths, or one of those that the row's
// "・・・" stands for (no berths).
struct StoryTent {
    std::int16_t firstBerth = 0, lastBerth = -1;
    bool drawn() const { return lastBerth >= firstBerth; }
};

// The lines of a row's number line, as indices of Line1 and Line2: the blue end ticks and
// count bar, the red progress tick and progress bar, whose bar is drawn at height barY.
struct NumberLine {
    std::int16_t leftEnd, rightEnd, countBar, progressTick, progressBar;
    float barY;
};

struct Row {
    int room = 0; // children to a tent: a, or c
    int rest = 0; // b, or d: children left over (+) or places empty in the last tent (−)
    std::int16_t firstTent = 0, drawnTents = 0; // Image2
    std::int16_t firstBerth = 0, berths = 0;    // Shape1, every berth of the drawn tents
    std::int16_t filledBerths = 0;              // those the run fills, from firstBerth on
    std::int16_t firstSpot = 0, spots = 0;      // Shape2, a marker for each child left over
    std::int16_t ellipsis = -1;                 // Label2, or -1 when every tent is drawn
    std::vector<StoryTent> story;               // the x tents
    std::vector<Phase> phases;                  // the run, child by child
    // Where the progress marks go after child k, and where child k walks when it is left
    // over: {TX, TY} of its walk (its R is 0). Indexed by child.
    std::vector<float> progress;
    std::vector<std::array<float, 2>> spotAim;
    NumberLine line;
    // The children who end the run at a spot, not in a berth or the ellipsis.
    int leftOver() const { return rest > 0 ? rest : 0; }
    int emptyPlaces() const { return rest < 0 ? -rest : 0; }
};

// The two rows, upper first.
enum RowIndex : int { kUpper = 0, kLower = 1 };

} // namespace scene
