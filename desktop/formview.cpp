// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "formview.h"

#include "announcements.h"
#include "helpdialog.h"
#include "speedbox.h"
#include "stretch.h"
#include "zoomstyle.h"

#include "animation/keys.h"
#include "lesson/badge.h"
#include "scene/order.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusFrame>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

QColor qcolor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

Qt::Key qtKey(animation::Key k)
{
    switch (k) {
    case animation::Key::F8:
        return Qt::Key_F8;
    case animation::Key::Pause:
        return Qt::Key_Pause;
    case animation::Key::P:
        return Qt::Key_P;
    case animation::Key::F9:
        return Qt::Key_F9;
    case animation::Key::Right:
        return Qt::Key_Right;
    }
    return Qt::Key_unknown;
}

// The core's texts are UTF-8; they become Qt's UTF-16 here, and only here.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

const QString& faceName()
{
    static const QString face = qtext(kFontFace);
    return face;
}

// "ＭＳ Ｐゴシック" where it is installed; elsewhere the proportional IPA face comes closest.
// Left to itself Qt would pick the fixed-width IPAGothic, whose captions overflow their
// boxes. Naming an installed face directly also spares a fallback search for every font;
// with none of these, Qt falls back to any face that has the Japanese glyphs.
const QString& faceUsed()
{
    static const QString face = [] {
        for (const QString& f :
             {faceName(), QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
              QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")})
            if (QFontDatabase::hasFamily(f))
                return f;
        return faceName();
    }();
    return face;
}

// Return and Enter press a focused button as Space does: a presenter remote sends them, and
// a teacher expects them to.
class LessonButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Qt names an editable combo box after its text on Linux, expecting a label widget beside it
// to give the name; the window's "速度" is drawn, not a widget. The speed box is therefore
// named by its accessible name, and its text is its value.
class SpeedBoxAccessible final : public QAccessibleWidget
{
public:
    explicit SpeedBoxAccessible(SpeedBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<SpeedBox*>(widget())->currentText();
        return QAccessibleWidget::text(t);
    }
};

// The scene box: a plain widget whose drawing area holds the scene's graphical elements.
class SceneBox final : public QWidget
{
public:
    SceneBox(FormView& view, QWidget* parent) : QWidget(parent), view_(view)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::TabFocus);
    }
    FormView& view() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::white);
        view_.paintContainer(p, Container::SceneBox, event->rect());
    }

private:
    FormView& view_;
};

// A picture the view draws, told to assistive technology as an image of its own: it has no
// widget, so it answers for itself, from the core's table and the view's boxes.
class PictureAccessible final : public QAccessibleInterface
{
public:
    PictureAccessible(FormView& view, int picture) : view_(view), picture_(picture) {}
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_.windowHandle(); }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(view_.pictureContainer(picture_));
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const Accessible* a = accessibleOf(view_.picturePart(picture_));
        if (t == QAccessible::Name)
            return qtext(a->name);
        if (t == QAccessible::Description)
            return qtext(a->description);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const QWidget* c = view_.pictureContainer(picture_);
        const QRect r = view_.pictureBox(picture_);
        return QRect(c->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !view_.pictureShown(picture_);
        return s;
    }

private:
    FormView& view_;
    const int picture_;
};

// The window and the scene box hold, after their widgets, the pictures drawn on them.
class ContainerAccessible final : public QAccessibleWidget
{
public:
    ContainerAccessible(QWidget* w, FormView& view, QAccessible::Role role)
        : QAccessibleWidget(w, role), view_(view)
    {
        for (int i = 0; i < FormView::kPictureCount; ++i)
            if (view.pictureContainer(i) == w)
                pictures_.push_back(i);
    }
    int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(pictures_.size());
    }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        if (index - widgets >= int(pictures_.size()))
            return nullptr;
        return view_.pictureAccessible(pictures_[std::size_t(index - widgets)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < pictures_.size(); ++i)
            if (view_.pictureAccessible(pictures_[i]) == child)
                return QAccessibleWidget::childCount() + int(i);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    FormView& view_;
    std::vector<int> pictures_;
};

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

FormView::FormView(Form& form, QWidget* parent) : QWidget(parent), form_(form)
{
    static const bool accessible = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(accessible);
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

std::string_view FormView::picturePart(int picture) const
{
    return picture == 0 ? std::string_view("Image1")
                        : kScenePictures.at(std::size_t(picture - 1)).part;
}

QWidget* FormView::pictureContainer(int picture) const
{
    return containerWidget(picture == 0 ? Container::Window : Container::SceneBox);
}

QRect FormView::pictureBox(int picture) const
{
    if (picture == 0)
        return box(form_.Image1.id()).translated(origin_);
    const auto g = scene::boxOf(kScenePictures.at(std::size_t(picture - 1)));
    return QRect(px(float(g[0])), px(float(g[1])), px(float(g[2])), px(float(g[3])));
}

bool FormView::pictureShown(int picture) const
{
    if (!pictureContainer(picture)->isVisible())
        return false;
    return picture == 0 ? form_.Image1.Visible()
                        : isShown(form_, kScenePictures.at(std::size_t(picture - 1)));
}

QAccessibleInterface* FormView::pictureAccessible(int picture)
{
    QAccessibleInterface*& a = pictureAccessibles_.at(std::size_t(picture));
    if (!a) {
        a = new PictureAccessible(*this, picture);
        QAccessible::registerAccessibleInterface(a);
        pictureToldShown_.at(std::size_t(picture)) = pictureShown(picture);
    }
    return a;
}

int FormView::px(float twips) const
{
    return int(std::lround(double(twips) * zoom_ / kTwipsPerPixel));
}

QFont FormView::fontOf(const ElementInfo& e) const { return fontOf(e, zoom_); }

QFont FormView::fontOf(const ElementInfo& e, qreal zoom)
{
    QFont f(faceUsed());
    f.setPixelSize(captionPixels(e.font, zoom));
    f.setWeight(e.font.weight >= 700 ? QFont::Bold : QFont::Normal);
    return f;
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
            const ElementInfo& e = kElements[std::size_t(model.id())];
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
    for (int id = 0; id < kElementCount; ++id) {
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

void FormView::setZoom(qreal zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    applyLayout();
    update();
    // A window grown at its top left corner may now reach past the screen's edge.
    if (const QScreen* s = screen(); s && !fullScreen_ && isVisible()) {
        const QRect room = s->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveRight(std::min(frame.right(), room.right()));
        frame.moveBottom(std::min(frame.bottom(), room.bottom()));
        frame.moveLeft(std::max(frame.left(), room.left()));
        frame.moveTop(std::max(frame.top(), room.top()));
        if (frame.topLeft() != frameGeometry().topLeft())
            move(frame.topLeft());
    }
}

bool FormView::fits(qreal zoom) const
{
    const QScreen* s = screen();
    if (!s)
        return true;
    // In a window, the room the desktop leaves (panels and docks off) less the window's
    // frame; in full screen, the whole screen.
    QSize room = fullScreen_ ? s->geometry().size() : s->availableGeometry().size();
    if (!fullScreen_ && isVisible())
        room -= frameGeometry().size() - geometry().size();
    return std::lround(kWindow.clientWidth * zoom / kTwipsPerPixel) <= room.width() &&
           std::lround(kWindow.clientHeight * zoom / kTwipsPerPixel) <= room.height();
}

void FormView::zoomIn()
{
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
    if (next != kZoomSteps.end() && fits(*next))
        setZoom(*next);
}

void FormView::zoomOut()
{
    const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
    if (below != kZoomSteps.begin())
        setZoom(*(below - 1));
}

void FormView::toggleFullScreen()
{
    if (fullScreen_) {
        fullScreen_ = false;
        leaveFullScreen_->setEnabled(false);
        showNormal();
        setZoom(zoomBeforeFullScreen_);
        applyLayout();
        return;
    }
    zoomBeforeFullScreen_ = zoom_;
    fullScreen_ = true;
    leaveFullScreen_->setEnabled(true);
    qreal best = kZoomSteps.front();
    for (qreal z : kZoomSteps)
        if (fits(z))
            best = z;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setZoom(best);
    // Where no window manager does it, the window covers the screen by itself.
    if (screen())
        setGeometry(screen()->geometry());
    applyLayout();
    showFullScreen();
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

void FormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fullScreen_)
        applyLayout();
}

void FormView::applyLayout()
{
    const QSize content(px(float(kWindow.clientWidth)), px(float(kWindow.clientHeight)));
    if (fullScreen_) {
        origin_ = QPoint((width() - content.width()) / 2, (height() - content.height()) / 2);
    } else {
        origin_ = QPoint();
        setFixedSize(content);
    }
    style_->zoom = zoom_;
    if (heldBadgeShown())
        placeHeldBadge();
    for (int id = 0; id < kElementCount; ++id) {
        const ElementInfo& e = kElements[std::size_t(id)];
        if (QWidget* w = widget(id)) {
            const auto& g = e.geometry;
            w->setGeometry(QRect(origin_ + QPoint(px(float(g[0])), px(float(g[1]))),
                                 QSize(px(float(g[2])), px(float(g[3])))));
            w->setFont(fontOf(e));
        } else if (e.kind == Kind::Label) {
            fonts_[std::size_t(id)] = fontOf(e);
            labelText_[std::size_t(id)] = qtext(form_.state(id).text);
            labelSize_[std::size_t(id)].reset();
        }
    }
}

void FormView::followPace(animation::Pace& pace)
{
    // A child of the window over the scene box's corner, not of the scene box: a screen
    // reader that reads the scene box hears what the scene holds, and the hold is said by
    // the announcer.
    heldBadge_ = new QLabel(qtext(animation::kHeldBadge), this);
    heldBadge_->setObjectName(QStringLiteral("heldBadge"));
    heldBadge_->setAlignment(Qt::AlignCenter);
    heldBadge_->setAccessibleName(heldBadge_->text());
    heldBadge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    heldBadge_->hide();

    const auto key = [this](QKeySequence k, auto act) {
        auto* s = new QShortcut(k, this);
        s->setEnabled(false);
        // A line edit claims the keys it types or moves by, so P and Right stay the speed
        // box's there; the function keys and Pause type nothing and reach the shortcut.
        connect(s, &QShortcut::activated, this, act);
        paceKeys_.push_back(s);
    };
    for (const animation::PaceKey& k : animation::kPaceKeys) {
        if (k.command == animation::PaceCommand::HoldOrResume)
            key(QKeySequence(qtKey(k.key)), [&pace] { pace.toggleHold(); });
        else
            key(QKeySequence(qtKey(k.key)), [&pace] { pace.step(); });
    }

    pace.changed = [this, &pace](animation::Pace::Change change) {
        for (QShortcut* s : paceKeys_)
            s->setEnabled(pace.running());
        // Laid out when it shows, so that a zoom step pays nothing for it meanwhile.
        if (pace.held() && !heldBadge_->isVisible())
            placeHeldBadge();
        heldBadge_->setVisible(pace.held());
        say(announcer_.paced(change));
    };
}

bool FormView::heldBadgeShown() const { return heldBadge_ && heldBadge_->isVisible(); }

void FormView::placeHeldBadge()
{
    // Large enough to read from the back of a class, in white on red, at any zoom.
    QFont f(faceUsed());
    f.setPixelSize(int(std::lround(22 * zoom_)));
    f.setBold(true);
    heldBadge_->setFont(f);
    const int pad = int(std::lround(6 * zoom_));
    heldBadge_->setStyleSheet(
        QStringLiteral("color: white; background: #c00000; border: %1px solid white; "
                       "padding: 0 %2px;")
            .arg(std::max(1, int(std::lround(2 * zoom_))))
            .arg(pad));
    // Where nothing of the scene ever is, in the scene box as its widget is placed.
    const lesson::Box place = lesson::heldBadgePlace();
    const auto& g = kElements[std::size_t(form_.gamen.id())].geometry;
    const QPoint scene = origin_ + QPoint(px(float(g[0])), px(float(g[1])));
    heldBadge_->setGeometry(QRect(scene + QPoint(px(float(place[0])), px(float(place[1]))),
                                  QSize(px(float(place[2])), px(float(place[3])))));
    heldBadge_->raise();
}

QWidget* FormView::containerWidget(Container c) const
{
    return c == Container::SceneBox ? sceneBox_ : const_cast<FormView*>(this);
}

QRect FormView::boxOf(int id, const State& s) const
{
    const ElementInfo& e = kElements[std::size_t(id)];
    switch (e.kind) {
    case Kind::Line: {
        const int pad = int(std::ceil(e.borderWidth * zoom_)) + 1;
        return QRect(QPoint(px(s.left), px(s.top)), QPoint(px(s.x2), px(s.y2)))
            .normalized()
            .adjusted(-pad, -pad, pad, pad);
    }
    case Kind::Label:
        return QRect(QPoint(px(s.left), px(s.top)), labelSize(id));
    default:
        return QRect(px(s.left), px(s.top), px(float(e.geometry[2])), px(float(e.geometry[3])));
    }
}

QSize FormView::labelSize(int id) const
{
    // Measured when first needed: a caption hidden on the title screen loads no font for
    // the first frame.
    std::optional<QSize>& size = labelSize_[std::size_t(id)];
    if (!size) {
        const QFontMetrics fm(fonts_[std::size_t(id)]);
        size = QSize(fm.horizontalAdvance(labelText_[std::size_t(id)]), fm.height());
    }
    return *size;
}

void FormView::follow(const Write& w)
{
    followWrite(w);
    if (w.property == Property::Visible)
        tellPicturesShown();
}

void FormView::tellPicturesShown()
{
    // Only pictures a screen reader has asked for: it keeps what it was told of them.
    for (int i = 0; i < kPictureCount; ++i) {
        QAccessibleInterface* a = pictureAccessibles_.at(std::size_t(i));
        const bool shown = a && pictureShown(i);
        if (!a || shown == pictureToldShown_.at(std::size_t(i)))
            continue;
        pictureToldShown_.at(std::size_t(i)) = shown;
        QAccessibleEvent told(a, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&told);
    }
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

void FormView::repaint(int id, const State& before)
{
    // A walk writes Left, then Top, then pauses: the element is drawn anew once, from where
    // it was last shown to where it stands when the pause lets events run, not at the
    // halfway place between the two writes.
    std::optional<State>& shown = shownAs_[std::size_t(id)];
    if (shown)
        return;
    shown = before;
    pending_.push_back(id);
    if (pending_.size() == 1)
        QMetaObject::invokeMethod(
            this, [this] { repaintPending(); }, Qt::QueuedConnection);
}

void FormView::repaintPending()
{
    for (int id : pending_) {
        std::optional<State>& shown = shownAs_[std::size_t(id)];
        repaintMoved(id, *shown);
        shown.reset();
    }
    pending_.clear();
}

void FormView::repaintMoved(int id, const State& before)
{
    // Only the old and the new place of the element are drawn again, not the whole scene.
    const Container container = kElements[std::size_t(id)].container;
    QWidget* c = containerWidget(container);
    const QPoint shift = container == Container::Window ? origin_ : QPoint();
    const State& now = form_.state(id);
    if (now.visible == before.visible && now.left == before.left && now.top == before.top &&
        now.x2 == before.x2 && now.y2 == before.y2 && now.fillStyle == before.fillStyle)
        return; // back where it was shown, or a write of the value it already had
    // At a fractional display scale (125 %, 150 % …) a box's edge falls inside a device
    // pixel that the drawing touches but the box rounded to device pixels may leave out;
    // one more pixel around it takes in every device pixel touched.
    const qreal dpr = c->devicePixelRatioF();
    const int m = dpr == std::floor(dpr) ? 0 : 1;
    if (before.visible)
        c->update(boxOf(id, before).translated(shift).adjusted(-m, -m, m, m));
    if (now.visible)
        c->update(boxOf(id, now).translated(shift).adjusted(-m, -m, m, m));
}

void FormView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), qcolor(kWindow.back));
    p.translate(origin_);
    paintContainer(p, Container::Window, event->rect().translated(-origin_));
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        // Queued: it runs once this pass of the event loop has flushed the frame.
        QMetaObject::invokeMethod(
            this, [this] { prefetchTheRest(); }, Qt::QueuedConnection);
    }
    if (nextFontsFor_ != zoom_)
        QMetaObject::invokeMethod(
            this, [this] { loadNextStepFonts(); }, Qt::QueuedConnection);
}

void FormView::loadNextStepFonts()
{
    // After the sharp pictures: a frame with stand-ins is followed by another.
    if (nextFontsFor_ == zoom_ || pictures_.awaited() > 0)
        return;
    nextFontsFor_ = zoom_;
    nextStepFonts_.clear();
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom_);
    if (next == kZoomSteps.end() || !fits(*next))
        return;
    // Loading a font for a new size matches it through fontconfig anew, which takes a
    // zoom step's frame longer than anything but its pictures; the fonts of what shows
    // are loaded for the next step up now, while the window is idle, and kept, so that
    // the step finds them in Qt's font cache.
    for (int id = 0; id < kElementCount; ++id) {
        const ElementInfo& e = kElements[std::size_t(id)];
        const QWidget* w = widget(id);
        const bool shown = w ? w->isVisible() : e.kind == Kind::Label && form_.state(id).visible;
        if (!shown || id == form_.gamen.id())
            continue;
        QFont f = fontOf(e, *next);
        if (std::find(nextStepFonts_.begin(), nextStepFonts_.end(), f) != nextStepFonts_.end())
            continue;
        QFontMetrics(f).height();
        nextStepFonts_.push_back(std::move(f));
    }
}

void FormView::prefetchTheRest()
{
    std::vector<int> images;
    for (int id = 0; id < kElementCount; ++id)
        if (kElements[std::size_t(id)].kind == Kind::Image)
            images.push_back(id);
    pictures_.prefetch(images, zoom_, devicePixelRatioF());
    pictures_.iconLater([this](const QIcon& icon) { setWindowIcon(icon); });
}

void FormView::paintContainer(QPainter& p, Container c, const QRect& area)
{
    for (int id : paintOrder(c)) {
        if (form_.state(id).visible && box(id).intersects(area))
            drawElement(p, id);
    }
}

void FormView::drawElement(QPainter& p, int id)
{
    const ElementInfo& e = kElements[std::size_t(id)];
    const State& s = form_.state(id);
    const QRect r = box(id);
    switch (e.kind) {
    case Kind::Label: {
        p.fillRect(r, qcolor(e.back));
        p.setPen(e.fore == kStandard ? palette().color(QPalette::WindowText) : qcolor(e.fore));
        p.setFont(fonts_[std::size_t(id)]);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   labelText_[std::size_t(id)]);
        break;
    }
    case Kind::Image: {
        const QImage& img = pictures_.imageForPaint(id, zoom_, devicePixelRatioF());
        if (img.deviceIndependentSize() == QSizeF(r.size())) {
            p.drawImage(r.topLeft(), img);
        } else {
            // The picture of the zoom before, until the worker has drawn this zoom's a
            // moment later: stretched plainly, since a smooth stretch of the title to 300 %
            // would cost the zoom step more than it is shown for.
            stretchNearest(p, r, img);
        }
        break;
    }
    case Kind::Shape: {
        // The ring lies inside the box: the pen runs half its width in from the edge.
        const qreal bw = e.borderWidth * zoom_;
        const QRectF ring = QRectF(r).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(qcolor(e.border), bw));
        p.setBrush(s.fillStyle == 0 ? QBrush(qcolor(e.fill)) : Qt::NoBrush);
        p.drawEllipse(ring);
        p.restore();
        break;
    }
    case Kind::Line: {
        QPen pen(qcolor(e.border), e.borderWidth * zoom_);
        // Square caps, so that the progress bar's 15-twip stub still shows as a red dot.
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.drawLine(QPoint(px(s.left), px(s.top)), QPoint(px(s.x2), px(s.y2)));
        break;
    }
    default:
        break;
    }
}

void FormView::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closeRequested)
        closeRequested();
}

} // namespace scene
