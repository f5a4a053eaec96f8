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

    // The entry that Down (or the wheel turned towards the user) picks from the text shown:
    // the next entry after the one the text equals; for a text that equals no entry, the
    // first entry from the top whose value is larger than the text's. Up is the mirror: the
    // entry before, or the last entry from the top whose value is smaller. -1 when there is
    // none, at either end of the list.
    int entryBelow() const;
    int entryAbove() const;
    // The entry the drop-down highlights when it opens: the one the text equals, or else
    // the first from the top whose value is at least the text's (the last when none is).
    int entryForText() const;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void pick(int entry);
};

} // namespace scene
