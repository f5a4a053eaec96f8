// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "accessibility.h"

#include "announcements.h"
#include "convert.h"
#include "formview.h"
#include "speedbox.h"
#include "widgets.h"

#include "scene/accessible.h"

#include <QAccessible>

namespace scene {

namespace {

// Qt asks each installed factory in turn; a null answer leaves the object to the others. The kind
// is found by the cast, not by the class name Qt passes.
QAccessibleInterface* accessibleFor(const QString&, QObject* o)
{
    if (auto* box = dynamic_cast<SpeedBox*>(o))
        return new SpeedBoxAccessible(box);
    // The top level is the lesson's window, not a plain filler.
    if (auto* view = dynamic_cast<FormView*>(o))
        return new ContainerAccessible(view, *view, QAccessible::Window);
    if (auto* scene = dynamic_cast<SceneBox*>(o))
        return new ContainerAccessible(scene, scene->view(), QAccessible::Grouping);
    if (auto* board = dynamic_cast<Announcements*>(o))
        return new QAccessibleWidget(board, QAccessible::StatusBar);
    if (auto* notification = dynamic_cast<Notification*>(o))
        return new QAccessibleWidget(notification, QAccessible::Notification);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The static's initialiser runs once, so later calls add no second factory. The comma gives
    // the void call a value to store.
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}

SpeedBoxAccessible::SpeedBoxAccessible(SpeedBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{}

QString SpeedBoxAccessible::text(QAccessible::Text t) const
{
    // Only the value is answered here; the name and the rest stay with QAccessibleWidget.
    if (t == QAccessible::Value)
        return static_cast<SpeedBox*>(widget())->currentText();
    return QAccessibleWidget::text(t);
}

QWindow* PictureAccessible::window() const { return view_.windowHandle(); }

QAccessibleInterface* PictureAccessible::parent() const
{
    // This must be the container whose child() lists the picture, so both go by
    // pictureContainer().
    return QAccessible::queryAccessibleInterface(view_.pictureContainer(picture_));
}

QString PictureAccessible::text(QAccessible::Text t) const
{
    const Accessible* a = accessibleOf(view_.picturePart(picture_));
    if (t == QAccessible::Name)
        return qtext(a->name);
    if (t == QAccessible::Description)
        return qtext(a->description);
    return {};
}

QRect PictureAccessible::rect() const
{
    const QWidget* c = view_.pictureContainer(picture_);
    const QRect r = view_.pictureBox(picture_);
    // The box is in the container's coordinates, while assistive technology expects screen
    // coordinates. Only the corner needs mapping, as the size stays the same.
    return QRect(c->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State PictureAccessible::state() const
{
    QAccessible::State s;
    s.invisible = !view_.pictureShown(picture_);
    return s;
}

ContainerAccessible::ContainerAccessible(QWidget* w, FormView& view, QAccessible::Role role)
    : QAccessibleWidget(w, role), view_(view)
{
    // Picked once, in ascending order: the window gets picture 0 and the scene box the rest.
    // child() and indexOfChild() both count by this order.
    for (int i = 0; i < FormView::kPictureCount; ++i)
        if (view.pictureContainer(i) == w)
            pictures_.push_back(i);
}

int ContainerAccessible::childCount() const
{
    return QAccessibleWidget::childCount() + int(pictures_.size());
}

QAccessibleInterface* ContainerAccessible::child(int index) const
{
    const int widgets = QAccessibleWidget::childCount();
    // Widgets come first, then pictures. With 3 widgets and pictures 1 and 2, index 4 is picture 2
    // and index 5 is null.
    if (index < widgets)
        return QAccessibleWidget::child(index);
    if (index - widgets >= int(pictures_.size()))
        return nullptr;
    return view_.pictureAccessible(pictures_[std::size_t(index - widgets)]);
}

int ContainerAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // The reverse of child(). Comparing pointers works because pictureAccessible() returns the
    // same interface for a picture every time; asking also creates those not made yet.
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (view_.pictureAccessible(pictures_[i]) == child)
            return QAccessibleWidget::childCount() + int(i);
    return QAccessibleWidget::indexOfChild(child);
}

// The view's pictures, as the interfaces above ask for them.

std::string_view FormView::picturePart(int picture) const
{
    // Picture 0 is Image1, drawn on the window; picture n from 1 on is entry n - 1 of
    // scenePictures(). The other picture methods count the same way, and at() throws for a number
    // past the table.
    return picture == 0 ? std::string_view("Image1")
                        : scenePictures().at(std::size_t(picture - 1)).part;
}

QWidget* FormView::pictureContainer(int picture) const
{
    return containerWidget(picture == 0 ? Container::Window : Container::SceneBox);
}

QRect FormView::pictureBox(int picture) const
{
    // Image1's box is shifted by the view's origin_; the scene's pictures are placed relative to
    // the scene box and need no shift.
    if (picture == 0)
        return box(form_.Image1.id()).translated(origin_);
    const auto g = scene::boxOf(scenePictures().at(std::size_t(picture - 1)));
    return QRect(px(float(g[0])), px(float(g[1])), px(float(g[2])), px(float(g[3])));
}

bool FormView::pictureShown(int picture) const
{
    // A picture has no widget to be hidden with its container, so the container is checked first.
    if (!pictureContainer(picture)->isVisible())
        return false;
    return picture == 0 ? form_.Image1.Visible()
                        : isShown(form_, scenePictures().at(std::size_t(picture - 1)));
}

QAccessibleInterface* FormView::pictureAccessible(int picture)
{
    // A reference to the slot, so the interface made below is kept there for later calls.
    QAccessibleInterface*& a = pictureAccessibles_.at(std::size_t(picture));
    if (!a) {
        a = new PictureAccessible(*this, picture);
        // Registering hands the interface to Qt's cache, which then owns it; it must happen just
        // once for each interface.
        QAccessible::registerAccessibleInterface(a);
        // The starting point for tellPicturesShown(), which then reports only changes after this.
        pictureToldShown_.at(std::size_t(picture)) = pictureShown(picture);
    }
    return a;
}

void FormView::tellPicturesShown()
{
    // Only pictures a screen reader has asked for: it keeps what it was told of them.
    for (int i = 0; i < kPictureCount; ++i) {
        QAccessibleInterface* a = pictureAccessibles_.at(std::size_t(i));
        // Without an interface nobody has asked for the picture, and its state is not looked up.
        const bool shown = a && pictureShown(i);
        if (!a || shown == pictureToldShown_.at(std::size_t(i)))
            continue;
        // Noted before the event goes out, so a picture that stays as it is gets no second event
        // on the next call.
        pictureToldShown_.at(std::size_t(i)) = shown;
        // The event is made from the interface, since the picture has no QObject to name.
        QAccessibleEvent told(a, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&told);
    }
}

} // namespace scene
