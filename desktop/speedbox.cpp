// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "speedbox.h"

#include "animation/speed.h"
#include "scene/description.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace scene {

SpeedBox::SpeedBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: a typed "1" must stay "1", not become "10".
    setCompleter(nullptr);
    // The wheel over the box changes the speed only once the box has the focus: a turn of
    // the wheel on the way to another control must not change a running lesson.
    setFocusPolicy(Qt::StrongFocus);
    // Qt's own limit for a line edit, said here because the page keeps the same one.
    lineEdit()->setMaxLength(kSpeedTextMax);
}

// The rule of the list is the core's, shared by every edition; the box's entries are the
// core's list, in its order.
int SpeedBox::entryForText() const
{
    return animation::speedListEntryFor(currentText().toStdString());
}

int SpeedBox::entryBelow() const
{
    return animation::speedListStep(currentText().toStdString(), +1);
}

int SpeedBox::entryAbove() const
{
    return animation::speedListStep(currentText().toStdString(), -1);
}

void SpeedBox::pick(int entry)
{
    if (entry < 0)
        return;
    // setCurrentIndex leaves the text alone when the entry is already the current one.
    if (entry == currentIndex())
        setEditText(itemText(entry));
    else
        setCurrentIndex(entry);
    lineEdit()->selectAll();
}

void SpeedBox::showPopup()
{
    const int entry = entryForText();
    QComboBox::showPopup();
    // Only the highlight follows the text; the text changes when an entry is picked.
    view()->setCurrentIndex(model()->index(entry, modelColumn(), rootModelIndex()));
}

void SpeedBox::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    switch (event->key()) {
    case Qt::Key_Down:
        if (plain) {
            pick(entryBelow());
            return;
        }
        break;
    case Qt::Key_Up:
        if (plain) {
            pick(entryAbove());
            return;
        }
        break;
    case Qt::Key_PageDown:
        pick(count() - 1);
        return;
    case Qt::Key_PageUp:
        pick(0);
        return;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void SpeedBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    const int dy = event->angleDelta().y();
    if (dy != 0)
        pick(dy < 0 ? entryBelow() : entryAbove());
    event->accept();
}

} // namespace scene
