// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "lesson.h"

namespace lesson {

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
    form.Command1.setCaption("入り直し");

    // The progress bars Line2(2) and Line2(3) are left alone.
    if (form.Check1[0].Value() == 0) {
        form.Line1[0].setVisible(false);
        form.Line1[1].setVisible(false);
        form.Line1[2].setVisible(false);
        form.Line2[0].setVisible(false);
    }
    if (form.Check2[0].Value() == 0) {
        form.Line1[3].setVisible(false);
        form.Line1[4].setVisible(false);
        form.Line1[5].setVisible(false);
        form.Line2[1].setVisible(false);
    }

    // The three-per-tent run leaves these six at their waiting spots.
    form.Image3[12].setLeft(11280);
    form.Image3[12].setTop(0);
    form.Image3[13].setLeft(11040);
    form.Image3[13].setTop(600);
    form.Image3[14].setLeft(10560);
    form.Image3[14].setTop(1920);
    form.Image3[15].setLeft(11640);
    form.Image3[15].setTop(720);
    form.Image3[16].setLeft(11400);
    form.Image3[16].setTop(1080);
    form.Image3[17].setLeft(11640);
    form.Image3[17].setTop(0);

    for (std::int16_t k = 0; k <= 17; ++k)
        form.Image3[k].setVisible(true);

    if (form.Check1[1].Value() == 0) {
        for (std::int16_t j = 0; j <= 8; ++j)
            form.Shape1[j].setFillStyle(1);
        for (std::int16_t j = 0; j <= 5; ++j)
            form.Shape2[j].setVisible(false);
    }
    // Berths 22 and 23 are never filled: the last large tent holds only three children.
    if (form.Check2[1].Value() == 0) {
        for (std::int16_t j = 9; j <= 21; ++j)
            form.Shape1[j].setFillStyle(1);
    }
}

} // namespace lesson
