// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "widgets.h"

#include "formview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

namespace scene {

void LessonButton::keyPressEvent(QKeyEvent* event)
{
    // Keypad Enter arrives with KeypadModifier set, so that bit is masked out; Shift+Return or a
    // held key's repeats go to QPushButton instead.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

SceneBox::SceneBox(FormView& view, QWidget* parent) : QWidget(parent), view_(view)
{
    // Qt then skips erasing the background, so paintEvent must cover the whole exposed area
    // itself, hence its white fill before the elements.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

void SceneBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    view_.paintContainer(p, Container::SceneBox, event->rect());
}

} // namespace scene
