// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "naming.h"

#include <cstdio>

namespace scene {

std::string nameOf(int element)
{
    if (element == kFormId)
        return "Form1";
    const ElementInfo& e = kElements.at(std::size_t(element));
    std::string n(e.name);
    if (e.index >= 0)
        n += "(" + std::to_string(e.index) + ")";
    return n;
}

namespace {

std::string number(float v)
{
    // Enough digits to give back the float exactly; whole twips print as whole numbers.
    char s[32];
    std::snprintf(s, sizeof s, "%.17g", double(v));
    return s;
}

const char* truth(bool b) { return b ? "True" : "False"; }

} // namespace

std::string describe(const Form& form, const Write& w)
{
    const std::string who = nameOf(w.element);
    if (w.element == kFormId)
        return who + ".Caption=" + form.Caption();
    const State& s = form.state(w.element);
    switch (w.property) {
    case Property::Caption:
        return who + ".Caption=" + s.text;
    case Property::Text:
        return who + ".Text=" + s.text;
    case Property::Visible:
        return who + ".Visible=" + truth(s.visible);
    case Property::Enabled:
        return who + ".Enabled=" + truth(s.enabled);
    case Property::Left:
        return who + ".Left=" + number(s.left);
    case Property::Top:
        return who + ".Top=" + number(s.top);
    case Property::Value:
        return who + ".Value=" + std::to_string(s.value);
    case Property::FillStyle:
        return who + ".FillStyle=" + std::to_string(s.fillStyle);
    case Property::X1:
        return who + ".X1=" + number(s.left);
    case Property::X2:
        return who + ".X2=" + number(s.x2);
    case Property::Y2:
        return who + ".Y2=" + number(s.y2);
    }
    return who;
}

std::string pictureFile(int element)
{
    const ElementInfo& e = kElements.at(std::size_t(element));
    switch (e.picture) {
    case Picture::Title:
        return "title.svg";
    case Picture::SmallTent:
        return "tent-small.svg";
    case Picture::LargeTent:
        return "tent-large.svg";
    case Picture::Child: {
        const std::string k = std::to_string(e.index);
        return "child-" + std::string(k.size() < 2 ? "0" : "") + k + ".svg";
    }
    case Picture::None:
        break;
    }
    return {};
}

} // namespace scene
