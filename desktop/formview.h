// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The Qt view of the element model: real widgets for the windowed kinds, and one paint pass
// per container for the graphical kinds, in the described front-to-back order. It follows
// the model through the model's one listener and feeds user input back into it. This is the
// only part of the program that knows Qt widgets.

#include "animation/pace.h"
#include "pictures.h"
#include "scene/accessible.h"
#include "scene/announcer.h"
#include "scene/menu.h"
#include "scene/model.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAccessibleInterface;
class QAction;
class QCloseEvent;
class QContextMenuEvent;
class QFocusFrame;
class QLabel;
class QMenu;
class QShortcut;
class QPaintEvent;
class QPainter;
class QResizeEvent;

namespace scene {

class Announcements;
class HelpDialog;
class ProblemDialog;
class ZoomStyle;

class FormView : public QWidget
{
public:
    explicit FormView(Form& form, QWidget* parent = nullptr);
    ~FormView() override;

    // The window's close button: the program ends as with the quit button.
    std::function<void()> closeRequested;

    // The widget that shows a windowed element; nullptr for a graphical one.
    QWidget* widget(int id) const { return widgets_.at(std::size_t(id)); }

    // Pixels per twip times 15: 1 shows the window at its described 858 × 441 pixels. The
    // zoom is the view's alone; the model stays in twips whatever it is.
    qreal zoom() const { return zoom_; }
    void setZoom(qreal zoom);
    // The projector keys step through these: Ctrl+Plus (or Ctrl+=), Ctrl+Minus, Ctrl+0.
    static constexpr std::array<qreal, 7> kZoomSteps{1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
    // Zooming in stops at the largest step that fits the screen the window is on: its
    // available area in a window, the whole screen in full screen.
    void zoomIn();
    void zoomOut();
    // F11: full screen at the largest step that fits, centred on the green ground; again
    // F11, or Escape, returns to the window at the zoom it had.
    void toggleFullScreen();
    bool fullScreen() const { return fullScreen_; }
    // The zoom of the window outside full screen, which full screen returns to.
    qreal windowZoom() const { return fullScreen_ ? zoomBeforeFullScreen_ : zoom_; }
    // F1: the help, in a window of its own above this one; the lesson goes on beneath it.
    void showHelp();
    HelpDialog* help() const { return help_; }

    // The window's menu, opened by a right-click, the Menu key or Shift+F10 wherever the
    // focus is (in the speed box's text field these open the field's own menu): the core's
    // commands (scene/menu.h) with their keys beside them, each enabled while it does
    // something, and updated while the menu is open as a run begins, is held or ends.
    QMenu* menu() const { return menu_; }
    QAction* action(Command c) const { return actions_.at(std::size_t(c)); }
    // F2: 「問題の設定」 over the window, with the problem played; between runs only.
    void openProblemDialog();
    ProblemDialog* problemDialog() const { return problemDialog_; }
    // Told the problem the teacher chose in the dialog, from inside its closing: the window
    // is made anew for it by whoever made this one (program.h), never by the view itself.
    std::function<void(const problem::Problem&)> problemChosen;
    // The core's notice for the teacher, in a box over the window that OK closes.
    void showNotice(const std::string& notice);

    // The teacher's hold and step during a run, wherever the focus is: F8 or the Pause key
    // holds and resumes, F9 steps; P and Right do the same except in the speed box, where
    // they are typing (the core's table of them, animation/keys.h). While the run is held a
    // badge shows where nothing of the scene ever is (lesson/badge.h); it is the view's,
    // not an element. Outside a run the keys do nothing.
    void followPace(animation::Pace& pace);
    bool heldBadgeShown() const;

    // Where a graphical element of a container is drawn, in that container's pixels.
    QRect box(int id) const { return boxOf(id, form_.state(id)); }

    // The pictures the view paints, drawn or being drawn.
    const Pictures& pictures() const { return pictures_; }

    // Painting of a container's graphical elements that meet `area`, back to front.
    void paintContainer(QPainter& p, Container c, const QRect& area);

    // The pictures a screen reader finds where a pupil looks: the title picture (0) on the
    // window, then the scene box's pictures of scenePictures() (1 …). Each has its part of
    // the core's table, a box in its container's pixels, and shows or not.
    static constexpr int kPictureCount = 1 + int(kScenePictureCount);
    std::string_view picturePart(int picture) const;
    QWidget* pictureContainer(int picture) const;
    QRect pictureBox(int picture) const;
    bool pictureShown(int picture) const;
    // The picture's interface for assistive technology, made at the first question.
    QAccessibleInterface* pictureAccessible(int picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildWidgets();
    void buildMenu();
    // Enables each command of the menu (and F2) as the core says, from the run's pace.
    void followCommands();
    bool fits(qreal zoom) const;
    bool focusIsParked() const;
    // `going`, the widget of element `id`, is about to be hidden or disabled.
    void keepFocusFrom(QWidget* going, int id);
    void applyLayout();
    void placeHeldBadge();
    void follow(const Write& w);
    void followWrite(const Write& w);
    // Hands what the announcer says to a screen reader.
    void say(const std::string& said);
    void tellPicturesShown();
    void repaint(int id, const State& before);
    void repaintPending();
    void repaintMoved(int id, const State& before);
    QWidget* containerWidget(Container c) const;
    QRect boxOf(int id, const State& s) const;
    // An AutoSize label's box, at the current zoom, and how far below its top the caption
    // is drawn to leave room for ink above the font.
    struct LabelBox {
        QSize size;
        int drop = 0;
    };
    const LabelBox& labelBox(int id) const;
    QFont fontOf(const ElementInfo& e) const;
    static QFont fontOf(const ElementInfo& e, qreal zoom);
    void loadNextStepFonts();
    int px(float twips) const;
    void drawElement(QPainter& p, int id);
    void prefetchTheRest();

    Form& form_;
    // What the lesson says of its writes goes into the scene box's description.
    Announcer announcer_{form_};
    std::array<QAccessibleInterface*, kPictureCount> pictureAccessibles_{};
    // Whether each picture showed when a screen reader was last told.
    std::array<bool, kPictureCount> pictureToldShown_{};
    qreal zoom_ = 1.0;
    qreal zoomBeforeFullScreen_ = 1.0;
    bool fullScreen_ = false;
    // Set by the first paint; the pictures not on the title screen are drawn after it.
    bool firstFrameShown_ = false;
    // The fonts of the next zoom step up, loaded ahead, and the zoom they were loaded at.
    std::vector<QFont> nextStepFonts_;
    qreal nextFontsFor_ = 0;
    // Where the window's drawing area starts: the top-left corner, except in full screen.
    QPoint origin_;
    Pictures pictures_;
    ZoomStyle* style_ = nullptr;
    QShortcut* leaveFullScreen_ = nullptr;
    HelpDialog* help_ = nullptr;
    QFocusFrame* focusFrame_ = nullptr;
    QMetaObject::Connection followFocus_;
    QWidget* sceneBox_ = nullptr;
    QLabel* heldBadge_ = nullptr;
    // Where what the announcer says goes to a screen reader.
    Announcements* announcements_ = nullptr;
    std::vector<QShortcut*> paceKeys_;
    // The run's pace, once followed: what the menu's hold and step act on.
    animation::Pace* pace_ = nullptr;
    QMenu* menu_ = nullptr;
    std::array<QAction*, kMenu.size()> actions_{};
    QShortcut* setProblemKey_ = nullptr;
    ProblemDialog* problemDialog_ = nullptr;
    std::vector<QWidget*> widgets_ =
        std::vector<QWidget*>(std::size_t(form_.scene().elements.size()));
    // Elements written since they were last drawn, and the state they were drawn in.
    std::vector<int> pending_;
    std::vector<std::optional<State>> shownAs_ = decltype(shownAs_)(widgets_.size());
    // Each AutoSize label's box for its caption in its font, at the current zoom, once
    // measured.
    mutable std::vector<std::optional<LabelBox>> labelBox_ = decltype(labelBox_)(widgets_.size());
    std::vector<QFont> fonts_ = std::vector<QFont>(widgets_.size());
    // Each label's caption as Qt text: a label's caption never changes, so it is converted
    // from the core's UTF-8 once, not on every paint.
    std::vector<QString> labelText_ = std::vector<QString>(widgets_.size());
};

} // namespace scene
