// SPDX-License-Identifier: MIT
#include "support.h"

namespace testing {

using scene::Property;

QString nameOf(int element)
{
    if (element == scene::kFormId)
        return QStringLiteral("Form1");
    const auto& e = scene::kElements[std::size_t(element)];
    QString n = QString::fromUtf8(e.name.data(), qsizetype(e.name.size()));
    if (e.index >= 0)
        n += QStringLiteral("(%1)").arg(e.index);
    return n;
}

QString describe(const scene::Form& form, const scene::Write& w)
{
    const QString who = nameOf(w.element);
    if (w.element == scene::kFormId)
        return who + QStringLiteral(".Caption=") + QString::fromStdString(form.Caption());
    const scene::State& s = form.state(w.element);
    const auto num = [](float v) { return QString::number(double(v), 'g', 17); };
    switch (w.property) {
    case Property::Caption:
        return who + ".Caption=" + QString::fromStdString(s.text);
    case Property::Text:
        return who + ".Text=" + QString::fromStdString(s.text);
    case Property::Visible:
        return who + ".Visible=" + (s.visible ? "True" : "False");
    case Property::Enabled:
        return who + ".Enabled=" + (s.enabled ? "True" : "False");
    case Property::Left:
        return who + ".Left=" + num(s.left);
    case Property::Top:
        return who + ".Top=" + num(s.top);
    case Property::Value:
        return who + ".Value=" + QString::number(s.value);
    case Property::FillStyle:
        return who + ".FillStyle=" + QString::number(s.fillStyle);
    case Property::X1:
        return who + ".X1=" + num(s.left);
    case Property::X2:
        return who + ".X2=" + num(s.x2);
    case Property::Y2:
        return who + ".Y2=" + num(s.y2);
    }
    return who;
}

Recorder::Recorder(scene::Form& form) : form_(form)
{
    passOn_ = form_.setListener([this](const scene::Write& w) {
        writes << describe(form_, w);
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
