// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "lesson.h"

namespace lesson {

namespace {

// The elements of one number line: its number-line box "数直線" and move box "移動", the
// blue end ticks and count bar, the red progress tick and progress bar.
struct NumberLine {
    scene::CheckBox& numberLineBox;
    scene::CheckBox& moveBox;
    scene::Line& leftEnd;
    scene::Line& rightEnd;
    scene::Line& countBar;
    scene::Line& progressTick;
    scene::Line& progressBar;
};

// Both groups work alike. Unticking the move box from here raises its Click nested inside
// the write; that call finds the number-line box clear and writes 0 again, which changes
// nothing and raises nothing, so nesting stops one level deep.
void NumberLine_Click(const NumberLine& g, std::int16_t Index)
{
    if (Index == 0) {
        if (g.numberLineBox) {
            g.leftEnd.setVisible(true);
            g.rightEnd.setVisible(true);
            g.countBar.setVisible(true);
            return;
        }
        g.leftEnd.setVisible(false);
        g.rightEnd.setVisible(false);
        g.countBar.setVisible(false);
        g.moveBox.setValue(0);
        g.progressTick.setVisible(false);
        g.progressBar.setVisible(false);
        return;
    }

    // "移動" cannot stay ticked while "数直線" is clear.
    if (g.numberLineBox.Value() == 0) {
        g.moveBox.setValue(0);
        return;
    }
    // The progress bar is never shown again once hidden; only the tick comes back.
    if (g.moveBox) {
        g.progressTick.setVisible(true);
        return;
    }
    g.progressTick.setVisible(false);
    g.progressBar.setVisible(false);
}

} // namespace

void Lesson::Check1_Click(std::int16_t Index)
{
    NumberLine_Click({form.Check1[0], form.Check1[1], form.Line1[0], form.Line1[1], form.Line2[0],
                      form.Line1[2], form.Line2[2]},
                     Index);
}

void Lesson::Check2_Click(std::int16_t Index)
{
    NumberLine_Click({form.Check2[0], form.Check2[1], form.Line1[3], form.Line1[4], form.Line2[1],
                      form.Line1[5], form.Line2[3]},
                     Index);
}

} // namespace lesson
