// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "support.h"

#include "scene/naming.h"

namespace testing {

// The core's own wording, so that these lines are the ones the web edition logs too.
QString nameOf(int element) { return QString::fromStdString(scene::nameOf(element)); }

QString describe(const scene::Form& form, const scene::Write& w)
{
    return QString::fromStdString(scene::describe(form, w));
}

HeardLesson::HeardLesson(const scene::Scene& scene) : form(scene)
{
    form.setListener([this](const scene::Write& w) {
        if (const std::string said = announcer.heard(w); !said.empty())
            heard << QString::fromStdString(said);
    });
    form.Load();
}

Recorder::Recorder(scene::Form& form) : form_(form)
{
    passOn_ = form_.setListener([this](const scene::Write& w) {
        writes << testing::describe(form_, w);
        if (passOn_)
            passOn_(w);
    });
}

Recorder::~Recorder() { form_.setListener(std::move(passOn_)); }

QStringList Recorder::of(const QString& element) const
{
    QStringList out;
    const QString prefix = element + '.';
    for (const QString& w : writes)
        if (w.startsWith(prefix))
            out << w.mid(prefix.size());
    return out;
}

} // namespace testing
