// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// What the view tells assistive technology beyond Qt's own: the speed box named by its
// accessible name, the pictures it draws as images of their own, and the window and the
// scene box holding those pictures after their widgets.

#include <QAccessibleInterface>
#include <QAccessibleWidget>

#include <vector>

namespace scene {

class FormView;
class SpeedBox;

// Makes the view's kinds known to Qt's accessibility; once, whatever the number of views.
void installAccessibility();

// Qt names an editable combo box after its text on Linux, expecting a label widget beside it
// to give the name; the window's "速度" is drawn, not a widget. The speed box is therefore
// named by its accessible name, and its text is its value.
class SpeedBoxAccessible final : public QAccessibleWidget
{
public:
    explicit SpeedBoxAccessible(SpeedBox* box);
    QString text(QAccessible::Text t) const override;
};

// A picture the view draws, told to assistive technology as an image of its own: it has no
// widget, so it answers for itself, from the core's table and the view's boxes.
class PictureAccessible final : public QAccessibleInterface
{
public:
    PictureAccessible(FormView& view, int picture) : view_(view), picture_(picture) {}
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override;

private:
    FormView& view_;
    const int picture_;
};

// The window and the scene box hold, after their widgets, the pictures drawn on them.
class ContainerAccessible final : public QAccessibleWidget
{
public:
    ContainerAccessible(QWidget* w, FormView& view, QAccessible::Role role);
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    FormView& view_;
    std::vector<int> pictures_;
};

} // namespace scene
