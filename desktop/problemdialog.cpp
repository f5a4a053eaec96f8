// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "problemdialog.h"

#include "convert.h"

#include "problem/setting.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace scene {

ProblemDialog::ProblemDialog(const problem::Problem& played, QWidget* parent) : QDialog(parent)
{
    const problem::Texts& t = problem::kTexts;
    setObjectName(QStringLiteral("problemDialog"));
    setWindowTitle(qtext(t.title));

    auto* intro = new QLabel(qtext(t.intro), this);
    intro->setWordWrap(true);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const std::array<int, 4> numbers = problem::numbersOf(played);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const problem::Field& f = problem::kFields[i];
        auto* box = new QSpinBox(this);
        box->setRange(f.least, f.most);
        box->setSuffix(qtext(f.unit));
        box->setValue(numbers[i]);
        box->setAccessibleName(qtext(f.label));
        // Each key typed changes the preview, as the field shows the number after it: also
        // one that the field would not keep (a 1 where 2 is the least), which the preview
        // says cannot be played rather than showing the last number kept.
        // (The field's own signal tells only of a number it keeps.)
        connect(box->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, [this] { follow(); });
        box->installEventFilter(this);
        form->addRow(qtext(f.label), box);
        fields_[i] = box;
    }

    // The word problem, or why these numbers make none: read aloud as it changes.
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setWordWrap(true);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setMargin(6);

    answerButton_ = new QPushButton(qtext(t.showAnswer), this);
    answerButton_->setCheckable(true);
    answerButton_->setAutoDefault(false);
    answer_ = new QLabel(this);
    answer_->setObjectName(QStringLiteral("answer"));
    answer_->setWordWrap(true);
    // Hidden rather than empty, so that no screen reader reads the answer to the class.
    answer_->hide();
    connect(answerButton_, &QPushButton::toggled, this, [this] { follow(); });

    auto* buttons = new QDialogButtonBox(this);
    accept_ = buttons->addButton(qtext(t.accept), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(qtext(t.cancel), QDialogButtonBox::RejectRole);
    // Enter in a number's field plays the problem, once it can be played.
    accept_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(preview_);
    layout->addWidget(answerButton_, 0, Qt::AlignLeft);
    layout->addWidget(answer_);
    layout->addWidget(buttons);

    base_ = font();
    setZoom(1.0);
    follow();
}

std::optional<problem::Problem> ProblemDialog::shown() const
{
    std::array<int, 4> n{};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        bool number = false;
        n[i] = fields_[i]->cleanText().toInt(&number);
        if (!number)
            return std::nullopt;
    }
    return problem::problemOf(n);
}

problem::Problem ProblemDialog::problem() const
{
    std::array<int, 4> n{};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        n[i] = fields_[i]->value();
    return problem::problemOf(n);
}

bool ProblemDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a field whose text it would not keep would put the last number back and
    // play that: the text stays, and the preview goes on saying why it cannot be played.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* box = qobject_cast<QSpinBox*>(watched);
        if (box && (key == Qt::Key_Return || key == Qt::Key_Enter) && !box->hasAcceptableInput())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ProblemDialog::follow()
{
    const std::optional<problem::Problem> numbers = shown();
    const problem::Preview v = numbers ? problem::preview(*numbers) : problem::previewUnread();
    preview_->setText(qtext(v.playable ? v.sentence : v.reason));
    accept_->setEnabled(v.playable);
    // Numbers that make no problem have no answer to show. The teacher's choice to see the
    // answer stays: typing a number key by key passes through some that make none.
    answerButton_->setEnabled(v.playable);
    const bool shown = answerButton_->isChecked() && v.playable;
    answerButton_->setText(qtext(answerButton_->isChecked() ? problem::kTexts.hideAnswer
                                                            : problem::kTexts.showAnswer));
    answer_->setText(qtext(v.answer));
    answer_->setVisible(shown);
}

void ProblemDialog::setZoom(qreal zoom)
{
    // As the help: a little larger than the lesson's smallest captions, and growing with the
    // zoom that made those readable on a projector.
    QFont f = base_;
    f.setPointSizeF(11.0 * zoom);
    setFont(f);
    const int width = qRound(520 * zoom);
    preview_->setMinimumWidth(width);
    adjustSize();
}

void ProblemDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first number selected, so that the first digit typed replaces it, as the next
    // ones do once Tab has selected them.
    fields_[0]->setFocus(Qt::TabFocusReason);
    fields_[0]->selectAll();
}

} // namespace scene
