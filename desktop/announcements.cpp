// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "announcements.h"

#include <QAccessible>

namespace scene {

namespace {

void passOnUpdate(QAccessibleEvent* event)
{
    const auto type = event->type();
    if (type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged) {
        const QAccessibleInterface* i = event->accessibleInterface();
        if (i && i->state().focused)
            return;
    }
    // An installed handler takes the place of the platform's bridge: without it for the
    // moment, the event goes on to the bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passOnUpdate);
}

} // namespace

void Announcements::holdBackTextlessChanges()
{
    static const bool installed = (QAccessible::installUpdateHandler(passOnUpdate), true);
    Q_UNUSED(installed);
}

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
