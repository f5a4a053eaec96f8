// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// What the lesson says, handed to a screen reader as the desktop's notifications. Qt 6.4
// has no announcement event, and Orca (43) speaks neither a changed description nor a
// changed name of an object other than the focused one: Qt sends those as a change that
// carries no text. What Orca does speak, wherever the focus is, is a notification that
// shows, by its name, and, inside a status bar, without the word "notification". So the
// window holds a status bar of no size with notifications of no size: each sentence is the
// name of the next one, which is hidden and shown again. Orca reads the name when it takes
// the event, which may be after later sentences were given, and takes two waiting events
// of one object for one: taking the notifications in turn keeps each sentence whole, as
// long as no more than their number wait at once. A run at " 1" says six in two seconds,
// and Orca on a loaded machine was seen to come to them seconds late: sixteen.

#include <QWidget>

#include <array>

namespace scene {

class Announcements final : public QWidget
{
    Q_OBJECT
public:
    explicit Announcements(QWidget* window);
    // Keeps a changed name or description of the focused object from a screen reader: Qt
    // 6.4 sends it with the object where the text should be, which Orca takes for something
    // to speak and cannot ("bad content"); what changed is said as a notification instead.
    // Once for the program, before its window shows.
    static void holdBackTextlessChanges();
    void say(const QString& sentence);
    // The notifications, for the tests: the last said is the one before next().
    const std::array<QWidget*, 16>& notifications() const { return notifications_; }
    std::size_t next() const { return next_; }

private:
    std::array<QWidget*, 16> notifications_{};
    std::size_t next_ = 0;
};

// One of the status bar's notifications.
class Notification final : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace scene
