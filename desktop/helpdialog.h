// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The help (F1): what the lesson is and how to use it, the keys, the version, the licence
// and the notices, in a window of its own beside the lesson's. The text is the core's; this
// only lays it out, at the lesson window's zoom so that it reads on a projector too.

#include <QDialog>

class QTextBrowser;

namespace scene {

class HelpDialog : public QDialog
{
public:
    explicit HelpDialog(QWidget* parent);

    // The text's size follows the lesson window's zoom (1 = 100 %).
    void setZoom(qreal zoom);

    QTextBrowser* browser() const { return browser_; }

    // The help as the dialog shows it: the core's parts of the desktop edition, Qt's own
    // licence texts after its notice.
    static QString html();

private:
    QTextBrowser* browser_;
    QFont base_;
};

} // namespace scene
