// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "announcer.h"

#include "accessible.h"
#include "text/format.h"

#include <initializer_list>

namespace scene {

namespace {

// A sentence of the announcer with its numbers, in the form for `count`.
std::string say(const text::Text& sentence, int count, std::initializer_list<int> numbers)
{
    return text::fill(text::trn(sentence, (unsigned long)(count)), numbers);
}
std::string say(const text::Text& sentence) { return std::string(text::tr(sentence)); }

// A language that puts a space after each sentence ends the last one with it too; what is
// said ends with the sentence.
std::string spoken(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The sentence with "{}" replaced by a caption.
std::string named(const text::Text& sentence, const std::string& caption)
{
    std::string s(text::tr(sentence));
    if (const auto at = s.find("{}"); at != std::string::npos)
        s.replace(at, 2, caption);
    return s;
}

} // namespace

std::string Announcer::heard(const Write& w)
{
    if (w.element == kFormId)
        return {};
    const ElementInfo& e = form_.scene().elements[std::size_t(w.element)];
    const State& now = form_.state(w.element);
    std::string said;
    // A step of a walk is followed by a pause, a button's press comes in a pass of its own:
    // what was said before has had its time.
    bool afresh = false;
    // A child reached its place: a berth, the tent that "・・・" stands for, a leftover spot.
    bool landed = false;

    if (e.name == "Command1") {
        if (w.property == Property::Caption) {
            // The first press turns "スタート" into "入り直し"; a restart writes it again.
            afresh = true;
            // The focus stays on the button: its new caption is said with the scene.
            const int children = form_.scene().children;
            said = w.before.text == now.text ? say(kSentences.restarted)
                                             : say(kSentences.shown, children, {children}) +
                                                   named(kSentences.renamed, now.text);
        } else if (w.property == Property::Enabled && !now.enabled && w.before.enabled) {
            // Only a run disables the start button, and only a run's end enables it again.
            afresh = true;
            running_ = true;
            row_ = Row::Unknown;
            vanished_ = false;
            inTent_.assign(std::size_t(form_.scene().tents), 0);
            leftOver_ = 0;
            said = say(kSentences.runStarts);
        } else if (w.property == Property::Enabled && now.enabled && running_) {
            said = runEnds();
        }
    } else if (!running_) {
        return {};
    } else if (e.name == "Image3") {
        afresh = w.property == Property::Left || w.property == Property::Top;
        // The next child sets off (its first step writes Left): the one before went where
        // nothing was written, to the tent that "・・・" stands for.
        if (w.property == Property::Left && vanished_) {
            landedAtHiddenTent(said);
            landed = true;
        }
        if (w.property == Property::Visible && !now.visible) {
            if (vanished_) {
                landedAtHiddenTent(said);
                landed = true;
            }
            vanished_ = true;
        }
    } else if (e.name == "Shape1" && w.property == Property::FillStyle && now.fillStyle == 0 &&
               vanished_) {
        vanished_ = false;
        landed = true;
        landedInBerth(e.index, said);
    } else if (e.name == "Shape2" && w.property == Property::Visible && now.visible && vanished_) {
        // Counted for the end, which says how many found no place.
        vanished_ = false;
        ++leftOver_;
        landed = true;
    }

    if (afresh)
        utterance_.clear();
    if (stepping_ && (landed || !said.empty())) {
        stepping_ = false;
        said.insert(0, say(kSentences.stepped));
    }
    if (said.empty())
        return {};
    utterance_ += said;
    return spoken(utterance_);
}

std::string Announcer::paced(animation::Pace::Change change)
{
    using Change = animation::Pace::Change;
    switch (change) {
    case Change::Stepped:
        stepping_ = true;
        return {};
    case Change::Held: {
        stepping_ = false;
        int placed = 0;
        for (int in : inTent_)
            placed += in;
        std::string said = say(kSentences.held);
        if (leftOver_ > 0)
            said += say(kSentences.heldLeftOver, leftOver_, {placed, leftOver_});
        else if (placed > 0)
            said += say(kSentences.heldPlaced, placed, {placed});
        utterance_ = said;
        return spoken(said);
    }
    case Change::Resumed:
        stepping_ = false;
        utterance_ = say(kSentences.resumed);
        return spoken(utterance_);
    case Change::Began:
    case Change::Finished:
        break;
    }
    return {};
}

const Row& Announcer::row() const
{
    return form_.scene().rows[row_ == Row::Three ? kUpper : kLower];
}

void Announcer::landedInBerth(int berth, std::string& said)
{
    if (row_ == Row::Unknown) {
        const scene::Row& upper = form_.scene().rows[kUpper];
        row_ = berth < upper.firstBerth + upper.berths ? Row::Three : Row::Five;
    }
    const auto& story = row().story;
    for (int t = 0; t < int(story.size()); ++t) {
        const StoryTent& tent = story[std::size_t(t)];
        if (berth < tent.firstBerth || berth > tent.lastBerth)
            continue;
        ++inTent_[std::size_t(t)];
        if (berth == tent.lastBerth)
            said += say(kSentences.tentFilled, inTent_[std::size_t(t)],
                        {t + 1, inTent_[std::size_t(t)]});
    }
}

void Announcer::landedAtHiddenTent(std::string& said)
{
    vanished_ = false;
    if (row_ == Row::Unknown)
        return; // every run fills a drawn tent first
    // The tents that "・・・" stands for fill one after another, left to right.
    const scene::Row& r = row();
    for (int t = 0; t < int(r.story.size()); ++t) {
        int& in = inTent_[std::size_t(t)];
        if (r.story[std::size_t(t)].drawn() || in == r.room)
            continue;
        if (++in == r.room)
            said += say(kSentences.hiddenFilled, in, {t + 1, in});
        return;
    }
}

std::string Announcer::runEnds()
{
    running_ = false;
    std::string said;
    if (vanished_)
        landedAtHiddenTent(said);
    if (row_ == Row::Unknown)
        return said;
    const int roomOf = row().room;
    int tents = 0, room = 0;
    for (int t = 0; t < int(inTent_.size()); ++t) {
        const int in = inTent_[std::size_t(t)];
        if (in == 0)
            continue;
        ++tents;
        if (in < roomOf) {
            said += say(kSentences.placesLeft, roomOf - in, {t + 1, in, roomOf - in});
            room += roomOf - in;
        }
    }
    if (leftOver_ > 0)
        said += say(kSentences.endLeftOver, leftOver_, {tents, leftOver_});
    else
        said += say(kSentences.endRoomLeft, room, {tents, room});
    const int rest = leftOver_ > 0 ? leftOver_ : -room;
    seen_[row_ == Row::Three ? 0 : 1] = Counted{roomOf, tents, rest};
    return said + counted(roomOf * tents + rest);
}

std::string Announcer::counted(int children) const
{
    // The run's own row alone, or both rows in the board's order once both were seen.
    const bool both = seen_[0] && seen_[1];
    std::string said = say(kSentences.counted, children, {children});
    bool first = true;
    for (std::size_t r = 0; r < seen_.size(); ++r) {
        const bool own = (r == 0) == (row_ == Row::Three);
        if (!seen_[r] || (!both && !own))
            continue;
        const Counted& c = *seen_[r];
        if (!first)
            said += say(kSentences.rowsJoin);
        first = false;
        const int made = c.room * c.tents + c.rest;
        said += say(c.rest >= 0 ? kSentences.rowPlus : kSentences.rowMinus, made,
                    {made, c.room, c.tents, c.rest >= 0 ? c.rest : -c.rest});
    }
    return said + say(kSentences.rowsEnd);
}

} // namespace scene
