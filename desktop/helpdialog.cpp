// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "helpdialog.h"

#include "convert.h"

#include "scene/help.h"
#include "scene/menu.h"
#include "text/frame.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace scene {

namespace {

QString text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString escaped(const std::string& s) { return text(s).toHtmlEscaped(); }

// A licence in a monospaced block with its own line breaks; wrapped where a line is longer
// than the window is wide.
QString block(const QString& licence)
{
    return QStringLiteral("<pre style=\"white-space: pre-wrap\">") + licence.toHtmlEscaped() +
           QStringLiteral("</pre>");
}

// Qt's licence texts as Debian installs them for every package (base-files), built into the
// program beside the pictures; a build on another system may lack them.
QString qtLicences()
{
    QString out;
    for (const char* name : {":/licences/LGPL-3", ":/licences/GPL-3"}) {
        QFile f(QString::fromLatin1(name));
        if (f.open(QIODevice::ReadOnly))
            out += block(QString::fromUtf8(f.readAll()));
    }
    return out;
}

} // namespace

QString HelpDialog::html()
{
    QString out;
    for (const HelpPart& part : helpFor(Edition::Desktop)) {
        out += QStringLiteral("<h2 id=\"%1\">%2</h2>").arg(text(part.id), escaped(part.heading));
        for (const QString& line : text(part.text).split(u'\n', Qt::SkipEmptyParts))
            out += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
        if (!part.keys.empty()) {
            out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\">");
            for (const auto& [keys, action] : part.keys)
                out += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                           .arg(escaped(keys), escaped(action));
            out += QStringLiteral("</table>");
        }
        if (!part.licence.empty())
            out += block(text(part.licence));
        if (part.id == "qt")
            out += qtLicences();
    }
    return out;
}

HelpDialog::HelpDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qtext(text::frame::kHelpWindowTitle));
    setObjectName(QStringLiteral("help"));
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(false);
    browser_->setHtml(html());
    browser_->setAccessibleName(qtext(labelOf(Command::Help, false)));
    // A caret that the arrow keys move line by line, which a screen reader reads out as it
    // moves; the dialog says on opening what the help holds and how to read it.
    browser_->setTextInteractionFlags(browser_->textInteractionFlags() |
                                      Qt::TextSelectableByKeyboard);
    setAccessibleDescription(text(helpGuide(Edition::Desktop)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    base_ = font();
    setZoom(1.0);
}

void HelpDialog::setZoom(qreal zoom)
{
    QFont f = base_;
    // The window's font is 9 points; the help reads a little larger than the lesson's
    // smallest captions, and grows with the zoom that made those readable.
    f.setPointSizeF(11.0 * zoom);
    setFont(f);
    QSize size = QSize(qRound(640 * zoom), qRound(520 * zoom));
    if (const QScreen* s =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size() * 0.9);
    resize(size);
}

} // namespace scene
