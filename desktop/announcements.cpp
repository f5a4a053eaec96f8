// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "announcements.h"

namespace scene {

Announcements::Announcements(QWidget* window) : QWidget(window)
{
    // No room and no focus: it is there for a screen reader alone, and stays shown, since
    // a notification inside a hidden widget tells nothing when it shows.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    for (QWidget*& n : notifications_) {
        n = new Notification(this);
        n->setFixedSize(0, 0);
        n->setFocusPolicy(Qt::NoFocus);
        n->hide();
    }
}

void Announcements::say(const QString& sentence)
{
    QWidget* n = notifications_[next_];
    next_ = (next_ + 1) % notifications_.size();
    n->hide();
    n->setAccessibleName(sentence);
    n->show();
}

} // namespace scene
