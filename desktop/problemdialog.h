// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// 「問題の設定」: the four numbers of the word problem, the problem they make as the class
// will read it (or why it cannot be played), its answer only when the teacher asks for it,
// and この問題にする, offered only for numbers that can be played. Every text is the core's
// (problem/setting.h); this lays them out, at the lesson window's zoom.

#include "problem/problem.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace scene {

class ProblemDialog final : public QDialog
{
public:
    // Opens with the numbers of `played`, the problem the lesson plays now.
    ProblemDialog(const problem::Problem& played, QWidget* parent);

    // The problem of the numbers the fields keep: what この問題にする plays, and while it
    // is enabled the numbers they show.
    problem::Problem problem() const;

    // The text's size follows the lesson window's zoom (1 = 100 %).
    void setZoom(qreal zoom);

    QSpinBox* field(int i) const { return fields_.at(std::size_t(i)); }
    QLabel* preview() const { return preview_; }
    QPushButton* answerButton() const { return answerButton_; }
    QLabel* answer() const { return answer_; }
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The numbers as the fields show them, kept or not; none while one holds no number.
    std::optional<problem::Problem> shown() const;
    void follow();

    std::array<QSpinBox*, 4> fields_{};
    QLabel* preview_;
    QPushButton* answerButton_;
    QLabel* answer_;
    QPushButton* accept_;
    QPushButton* cancel_;
    QFont base_;
};

} // namespace scene
