// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The teacher's hold and step: the keys of the core's table, and the badge that shows while
// a run is held.
#include "formview.h"

#include "convert.h"

#include "animation/keys.h"
#include "lesson/badge.h"

#include <QLabel>
#include <QShortcut>

#include <cmath>

namespace scene {

void FormView::followPace(animation::Pace& pace)
{
    pace_ = &pace;
    // A child of the window over the scene box's corner, not of the scene box: a screen
    // reader that reads the scene box hears what the scene holds, and the hold is said by
    // the announcer.
    heldBadge_ = new QLabel(qtext(text::tr(animation::kHeldBadge)), this);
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
        followCommands();
        say(announcer_.paced(change));
    };
    followCommands();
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
    const lesson::Box place = lesson::heldBadgePlace(form_.scene());
    const auto& g = info(form_.gamen.id()).geometry;
    const QPoint scene = origin_ + QPoint(px(float(g[0])), px(float(g[1])));
    heldBadge_->setGeometry(QRect(scene + QPoint(px(float(place[0])), px(float(place[1]))),
                                  QSize(px(float(place[2])), px(float(place[3])))));
    heldBadge_->raise();
}

} // namespace scene
