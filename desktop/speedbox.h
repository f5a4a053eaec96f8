// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The speed box: an editable combo box whose text is exactly what the teacher typed or
// picked. Qt's own combo box completes typed text from its list and steps the keys, the
// wheel and the drop-down from an entry it remembers, not from the text it shows; here all
// three start from the text.

#include <QComboBox>

namespace scene {

class SpeedBox final : public QComboBox
{
public:
    explicit SpeedBox(QWidget* parent = nullptr);

    // The entry that Down (or the wheel turned towards the user) and Up pick from the text
    // shown, and the one the drop-down opens on (animation::speedListStep and
    // speedListEntryFor); -1 when there is none.
    int entryBelow() const;
    int entryAbove() const;
    int entryForText() const;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void pick(int entry);
};

} // namespace scene
