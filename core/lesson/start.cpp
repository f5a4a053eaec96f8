// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "lesson.h"

#include <algorithm>

namespace lesson {

namespace {

// Empties the berths a row's run fills, and hides the markers of those it left over.
void emptyRow(scene::Form& form, const scene::Row& row)
{
    for (std::int16_t j = row.firstBerth; j < row.firstBerth + row.filledBerths; ++j)
        form.Shape1[j].setFillStyle(1);
    for (std::int16_t j = row.firstSpot; j < row.firstSpot + row.spots; ++j)
        form.Shape2[j].setVisible(false);
}

} // namespace

// First press: leaves the title screen. Later presses (a restart) set the scene up for
// another run; berths and markers of a row stay filled while its move box is ticked, so a
// finished run can be compared with the next. Processes no events: the screen shows all
// of it together once the handler returns.
void Lesson::Command1_Click()
{
    form.Command3.setVisible(true);
    form.Command4.setVisible(true);
    form.Command3.setEnabled(true);
    form.Command4.setEnabled(true);
    form.Check1[0].setVisible(true);
    form.Check1[1].setVisible(true);
    form.Check2[0].setVisible(true);
    form.Check2[1].setVisible(true);
    form.gamen.setVisible(true);
    form.Image1.setVisible(false);
    form.Command1.setCaption(form.scene().elements[std::size_t(form.Command1.id())].laterText);

    // The progress bars are left alone.
    const scene::Scene& scene = form.scene();
    const scene::Row& upper = scene.rows[scene::kUpper];
    const scene::Row& lower = scene.rows[scene::kLower];
    if (form.Check1[0].Value() == 0) {
        form.Line1[upper.line.leftEnd].setVisible(false);
        form.Line1[upper.line.rightEnd].setVisible(false);
        form.Line1[upper.line.progressTick].setVisible(false);
        form.Line2[upper.line.countBar].setVisible(false);
    }
    if (form.Check2[0].Value() == 0) {
        form.Line1[lower.line.leftEnd].setVisible(false);
        form.Line1[lower.line.rightEnd].setVisible(false);
        form.Line1[lower.line.progressTick].setVisible(false);
        form.Line2[lower.line.countBar].setVisible(false);
    }

    // A run leaves the children it had no place for standing at their spots; they go back
    // to where the scene has them wait.
    for (std::int16_t k = 0; k < form.Image3.size(); ++k) {
        if (k < scene.children - std::max(upper.leftOver(), lower.leftOver()))
            continue;
        const auto& g = scene.elements[std::size_t(form.Image3[k].id())].geometry;
        form.Image3[k].setLeft(float(g[0]));
        form.Image3[k].setTop(float(g[1]));
    }

    for (std::int16_t k = 0; k < form.Image3.size(); ++k)
        form.Image3[k].setVisible(true);

    // The berths a run leaves empty, such as the last tent's places nobody took, are never
    // filled, so they are left alone.
    if (form.Check1[1].Value() == 0)
        emptyRow(form, upper);
    if (form.Check2[1].Value() == 0)
        emptyRow(form, lower);
}

} // namespace lesson
