// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The view's widgets and how they follow the model: built from the description, told of
// every write, and the keyboard focus kept where the core says it goes.
#include "formview.h"

#include "accessibility.h"
#include "announcements.h"
#include "convert.h"
#include "helpdialog.h"
#include "speedbox.h"
#include "widgets.h"
#include "zoomstyle.h"

#include "scene/accessible.h"
#include "scene/order.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusFrame>
#include <QShortcut>

namespace scene {

FormView::FormView(Form& form, QWidget* parent) : QWidget(parent), form_(form)
{
    installAccessibility();
    Announcements::holdBackTextlessChanges();
    style_ = new ZoomStyle;
    style_->setParent(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(qtext(form_.Caption()));

    // The title picture is wanted at the first paint; the others, wanted at the first press
    // of the start button, and the icon are drawn once the first frame is shown, so as not
    // to take the processor from it.
    pictures_.prefetch({form_.Image1.id()}, zoom_, devicePixelRatioF());
    pictures_.ready = [this] {
        update();
        sceneBox_->update();
    };

    buildWidgets();
    applyLayout();
    form_.setListener([this](const Write& w) { follow(w); });

    const auto key = [this](QKeyCombination k, auto act) {
        connect(new QShortcut(QKeySequence(k), this), &QShortcut::activated, this, act);
    };
    key(Qt::CTRL | Qt::Key_Plus, [this] { zoomIn(); });
    key(Qt::CTRL | Qt::Key_Equal, [this] { zoomIn(); });
    key(Qt::CTRL | Qt::Key_Minus, [this] { zoomOut(); });
    key(Qt::CTRL | Qt::Key_0, [this] { setZoom(1.0); });
    key(Qt::Key_F11, [this] { toggleFullScreen(); });
    key(Qt::Key_F1, [this] { showHelp(); });
    leaveFullScreen_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveFullScreen_->setEnabled(false);
    connect(leaveFullScreen_, &QShortcut::activated, this, [this] { toggleFullScreen(); });
    buildMenu();

    // One ring follows the focus from widget to widget.
    focusFrame_ = new QFocusFrame(this);
    focusFrame_->setStyle(style_);
    followFocus_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        focusFrame_->setWidget(now && now->window() == this ? now : nullptr);
    });
    focusFrame_->setWidget(QApplication::focusWidget());
}

FormView::~FormView()
{
    // The widgets about to go give up the focus on the way; the ring must not follow.
    disconnect(followFocus_);
    form_.setListener({});
    // The pictures' interfaces belong to Qt's registry once made, which deletes them here.
    for (QAccessibleInterface* a : pictureAccessibles_)
        if (a)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(a));
}

void FormView::buildWidgets()
{
    sceneBox_ = new SceneBox(*this, this);
    announcements_ = new Announcements(this);
    widgets_[std::size_t(form_.gamen.id())] = sceneBox_;

    for (CommandButton* model :
         {&form_.Command1, &form_.Command2, &form_.Command3, &form_.Command4}) {
        auto* b = new LessonButton(qtext(model->Caption()), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [model] { model->click(); });
        widgets_[std::size_t(model->id())] = b;
    }

    // Each move box is made after its number-line box, so it lies on top of the 15-twip
    // strip where the two meet.
    for (auto* array : {&form_.Check1, &form_.Check2}) {
        for (CheckBox& model : *array) {
            const ElementInfo& e = info(model.id());
            auto* c = new QCheckBox(qtext(form_.state(model.id()).text), this);
            connect(c, &QCheckBox::clicked, this, [&model] { model.click(); });
            QPalette pal = c->palette();
            pal.setColor(QPalette::Window, qcolor(e.back));
            pal.setColor(QPalette::WindowText, qcolor(e.fore));
            c->setPalette(pal);
            c->setStyle(style_);
            // Buttons fill with the Button role by default; a check box shows the green
            // of its own BackColor.
            c->setBackgroundRole(QPalette::Window);
            c->setAutoFillBackground(true);
            widgets_[std::size_t(model.id())] = c;
        }
    }

    auto* combo = new SpeedBox(this);
    combo->setStyle(style_);
    for (std::string_view item : kSpeedList)
        combo->addItem(qtext(item));
    combo->setEditText(qtext(form_.Combo1.Text()));
    connect(combo, &QComboBox::editTextChanged, this,
            [this](const QString& t) { form_.Combo1.userSetText(t.toStdString()); });
    widgets_[std::size_t(form_.Combo1.id())] = combo;

    // The focus order of the description; hidden and disabled widgets are skipped by Qt.
    const std::span<const int> tabbed = focusOrder();
    for (std::size_t i = 1; i < tabbed.size(); ++i)
        setTabOrder(widget(tabbed[i - 1]), widget(tabbed[i]));
    widget(tabbed.front())->setFocus();

    // What a screen reader says of each control: the core's table, the one both editions
    // read. A button without a name of its own is named by its caption, as Qt does anyway.
    for (int id = 0; id < elementCount(); ++id) {
        QWidget* w = widget(id);
        const Accessible* a = w ? accessibleOf(id) : nullptr;
        if (!a)
            continue;
        if (!a->name.empty())
            w->setAccessibleName(qtext(a->name));
        w->setAccessibleDescription(qtext(a->description));
    }
    // The speed box's drop-down list, a pop-up of its own.
    combo->view()->setAccessibleName(qtext(accessibleOf("Combo1.list")->name));
    setAccessibleName(qtext(form_.Caption()));
}

void FormView::showHelp()
{
    if (!help_) {
        help_ = new HelpDialog(this);
        // Closed, the help hands the keyboard back to the lesson where it was, whatever
        // window the desktop would activate next.
        connect(help_, &QDialog::finished, this, [this] { activateWindow(); });
    }
    help_->setZoom(zoom_);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void FormView::follow(const Write& w)
{
    followWrite(w);
    if (w.property == Property::Visible)
        tellPicturesShown();
}

void FormView::say(const std::string& said)
{
    if (!said.empty())
        announcements_->say(qtext(said));
}

void FormView::followWrite(const Write& w)
{
    say(announcer_.heard(w));
    if (w.element == kFormId) {
        setWindowTitle(qtext(form_.Caption()));
        setAccessibleName(qtext(form_.Caption()));
        return;
    }
    const State& now = form_.state(w.element);
    if (QWidget* widget = this->widget(w.element)) {
        switch (w.property) {
        case Property::Visible:
            if (!now.visible)
                keepFocusFrom(widget, w.element);
            widget->setVisible(now.visible);
            break;
        case Property::Enabled:
            // A run disables the button that started it; the core says where the focus goes
            // (the scene box, during a run) and who takes it back at the run's end.
            if (!now.enabled)
                keepFocusFrom(widget, w.element);
            widget->setEnabled(now.enabled);
            if (now.enabled && takesWaitingFocus(w.element) && focusIsParked())
                widget->setFocus(Qt::OtherFocusReason);
            break;
        case Property::Caption:
            static_cast<QPushButton*>(widget)->setText(qtext(now.text));
            break;
        case Property::Value:
            static_cast<QCheckBox*>(widget)->setChecked(now.value != 0);
            break;
        default: // the speed box's text comes from the widget itself
            break;
        }
        return;
    }
    repaint(w.element, w.before);
}

void FormView::keepFocusFrom(QWidget* going, int id)
{
    if (!going->hasFocus())
        return;
    const int to = focusAfterLosing(form_, id);
    if (QWidget* w = to == kNoElement ? nullptr : widget(to); w && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

bool FormView::focusIsParked() const
{
    const QWidget* f = QApplication::focusWidget();
    return !f || f == sceneBox_ || !f->isEnabled();
}

void FormView::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closeRequested)
        closeRequested();
}

} // namespace scene
