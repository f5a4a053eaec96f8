// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// What a screen reader is told of the window, in Japanese: each control's name and
// description, the parts of the speed box, and the pictures of the scene a pupil looks at
// (the title picture, each row's tents, the children, each number line). Both editions read
// these tables and nothing else, so that a name given in one is given in the other.

#include "description.h"
#include "model.h"
#include "text/catalogue.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace scene {

enum class Role : std::uint8_t {
    Window,
    Button,
    CheckBox,
    ComboBox,
    List,  // the speed box's drop-down list
    Scene, // the scene box: a group of the pictures inside it
    Picture,
};

struct Accessible {
    // The element as nameOf() names it ("Combo1", "Check1(0)"), a part of one
    // ("Combo1.list"), or one of the scene's pictures ("tents.three").
    std::string_view part;
    Role role;
    // Empty for a button or the window: its caption is its name, as it shows.
    std::string name;
    std::string description;
};

// The table of the scene played: its numbers are the problem's (３人ずつ, １８人).
std::span<const Accessible> accessibleTable();

// What the table gives a part; nullptr for a part it does not name.
const Accessible* accessibleOf(std::string_view part);
// The same for an element of the scene by its position.
const Accessible* accessibleOf(int element);

// A picture of the scene box that stands for several elements: what a screen reader finds
// where a sighted pupil sees a row of tents or a number line. It covers the described boxes
// of its members and shows while `shownWith` shows (while any member shows, when empty).
struct MemberRange {
    std::string_view name;
    std::int16_t first, last;
};
struct ScenePicture {
    std::string_view part; // its entry in the accessible table
    std::array<MemberRange, 4> members;
    std::string_view shownWith{};
    std::int16_t shownWithIndex = -1;
};
// Each row's tents and number line, and the children: the same five for every problem.
constexpr int kScenePictureCount = 5;
const std::array<ScenePicture, kScenePictureCount>& scenePictures();

// The elements a scene picture stands for, as positions in the scene.
bool isMember(const ScenePicture& p, int element);
// Left, Top, Width, Height in twips of the scene box's drawing area: the box around every
// member as described.
std::array<int, 4> boxOf(const ScenePicture& p);
// Whether the picture shows in the form as it stands (the scene box itself aside).
bool isShown(const Form& form, const ScenePicture& p);

// What the lesson says of what a sighted pupil sees change, in short sentences for
// listening, as the catalogue has them (tr, trn). "{1}", "{2}" … stand for the numbers the
// announcer puts in, each wherever it stands; a sentence that counts has plural forms.
struct Sentences {
    text::Text shown;        // the first start: the scene comes with its {1} children
    text::Text renamed;      // … and the start button's caption is now "{}"
    text::Text restarted;    // 入り直し: the children are back
    text::Text runStarts;    // a run's first child sets off
    text::Text tentFilled;   // tent {1} holds {2} children, all it has room for
    text::Text hiddenFilled; // the same of the tent that "・・・" stands for
    text::Text placesLeft;   // tent {1} holds {2} children, room for {3} more
    text::Text endLeftOver;  // the run's end: {1} tents, {2} children with no place
    text::Text endRoomLeft;  // the run's end: {1} tents, {2} places empty
    // The children counted by the run's rows: {1} children; {2} to a tent times {3}
    // tents, and {4} more, or {4} fewer, make {1}. Both rows once both runs were seen.
    text::Text counted;      // 子どもは{1}人。 before the rows
    text::Text rowPlus;      // {2}×{3}+{4}で{1}人
    text::Text rowMinus;     // {2}×{3}−{4}で{1}人
    text::Text rowsJoin;     // between two rows
    text::Text rowsEnd;      // after the last row
    text::Text held;         // the teacher held the run
    text::Text heldPlaced;   // … where {1} children are in the tents
    text::Text heldLeftOver; // … and {2} have found no place
    text::Text stepped;      // one pass on, which took a child to its place or ended
    text::Text resumed;      // the run goes on
    text::Text ended;        // 終了: what the page says once the lesson has ended
};
extern const Sentences kSentences;

} // namespace scene
