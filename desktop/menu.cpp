// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The window's menu and the commands in it, as desktop programs offer them: a right-click,
// the Menu key or Shift+F10 opens it, each item shows its key, and an item that would do
// nothing now is disabled. F2 opens 「問題の設定」 directly; the notice of a problem that
// could not be played shows over the window.
#include "formview.h"

#include "convert.h"
#include "problemdialog.h"

#include "animation/keys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>

namespace scene {

namespace {

// The first of a pace command's keys in the core's table: the one the menu shows.
QKeySequence firstKeyOf(animation::PaceCommand command)
{
    for (const animation::PaceKey& k : animation::kPaceKeys)
        if (k.command == command)
            return QKeySequence(qtKey(k.key));
    return {};
}

} // namespace

void FormView::buildMenu()
{
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("menu"));
    const auto item = [this](Command c, QKeySequence key, auto act) {
        auto* a = menu_->addAction(qtext(labelOf(c, false)));
        // Shown beside the item only: the window's own shortcuts do the work, and an
        // action of a menu that hangs from nothing never takes its key from them.
        a->setShortcut(key);
        a->setShortcutVisibleInContextMenu(true);
        connect(a, &QAction::triggered, this, act);
        actions_.at(std::size_t(c)) = a;
    };
    item(Command::SetProblem, QKeySequence(Qt::Key_F2), [this] { openProblemDialog(); });
    menu_->addSeparator();
    item(Command::HoldOrResume, firstKeyOf(animation::PaceCommand::HoldOrResume), [this] {
        if (pace_)
            pace_->toggleHold();
    });
    item(Command::Step, firstKeyOf(animation::PaceCommand::Step), [this] {
        if (pace_)
            pace_->step();
    });
    menu_->addSeparator();
    item(Command::FullScreen, QKeySequence(Qt::Key_F11), [this] { toggleFullScreen(); });
    action(Command::FullScreen)->setCheckable(true);
    item(Command::Help, QKeySequence(Qt::Key_F1), [this] { showHelp(); });
    connect(menu_, &QMenu::aboutToShow, this, [this] { followCommands(); });

    setProblemKey_ = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(setProblemKey_, &QShortcut::activated, this, [this] { openProblemDialog(); });
    // Shift+F10 asks what the Menu key asks: the menu of the control with the focus, which
    // for every control but the speed box's text field is the window's.
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated, this,
            [this] {
                QWidget* at = QApplication::focusWidget();
                if (!at || at->window() != this)
                    at = this;
                const QPoint centre = at->rect().center();
                QContextMenuEvent asked(QContextMenuEvent::Keyboard, centre,
                                        at->mapToGlobal(centre));
                QApplication::sendEvent(at, &asked);
            });
    followCommands();
}

void FormView::followCommands()
{
    const bool running = pace_ && pace_->running(), held = pace_ && pace_->held();
    for (Command c : kMenu)
        action(c)->setEnabled(available(c, running, held));
    action(Command::HoldOrResume)->setText(qtext(labelOf(Command::HoldOrResume, held)));
    action(Command::FullScreen)->setChecked(fullScreen_);
    setProblemKey_->setEnabled(available(Command::SetProblem, running, held));
}

void FormView::contextMenuEvent(QContextMenuEvent* event)
{
    // Read on a projector as the window is: at its zoom.
    QFont f = QApplication::font(menu_);
    f.setPointSizeF(f.pointSizeF() * zoom_);
    menu_->setFont(f);
    // From the keyboard, Qt gives the middle of the control with the focus.
    menu_->popup(event->globalPos());
    event->accept();
}

void FormView::openProblemDialog()
{
    if (!available(Command::SetProblem, pace_ && pace_->running(), pace_ && pace_->held()))
        return;
    // A dialog of its own each time: it opens with the problem played and the answer hidden.
    delete problemDialog_;
    problemDialog_ = new ProblemDialog(form_.scene().problem, this);
    problemDialog_->setZoom(zoom_);
    connect(problemDialog_, &QDialog::accepted, this, [this, dialog = problemDialog_] {
        if (problemChosen)
            problemChosen(dialog->problem());
    });
    // Closed, the dialog hands the keyboard back to the lesson, as the help does.
    connect(problemDialog_, &QDialog::finished, this, [this] { activateWindow(); });
    // Over the window, which takes no input meanwhile: no run starts under the dialog.
    problemDialog_->open();
}

void FormView::showNotice(const std::string& notice)
{
    auto* box = new QMessageBox(QMessageBox::Warning, qtext(problem::kTexts.title), qtext(notice),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("notice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this] { activateWindow(); });
    box->open();
}

} // namespace scene
