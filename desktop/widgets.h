// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The view's own kinds of widget: the lesson's buttons and the scene box.

#include <QPushButton>
#include <QWidget>

class QKeyEvent;
class QPaintEvent;

namespace scene {

class FormView;

// Return and Enter press a focused button as Space does: a presenter remote sends them, and
// a teacher expects them to.
class LessonButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The scene box: a plain widget whose drawing area holds the scene's graphical elements.
class SceneBox final : public QWidget
{
public:
    SceneBox(FormView& view, QWidget* parent);
    FormView& view() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FormView& view_;
};

} // namespace scene
