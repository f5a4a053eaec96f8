// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "naming.h"

#include <array>
#include <cstdio>

namespace scene {

std::string nameOf(int element)
{
    if (element == kFormId)
        return "Form1";
    const ElementInfo& e = info(element);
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

std::string_view propertyName(Property p)
{
    // In the order of the enumeration.
    static constexpr std::array<std::string_view, 11> names{
        "Caption",   "Visible", "Enabled", "Left", "Top", "Value",
        "FillStyle", "X1",      "X2",      "Y2",   "Text"};
    return names.at(std::size_t(p));
}

std::string describe(const Form& form, const Write& w)
{
    if (w.element == kFormId)
        return nameOf(w.element) + ".Caption=" + form.Caption();
    const State& s = form.state(w.element);
    std::string value;
    switch (w.property) {
    case Property::Caption:
    case Property::Text:
        value = s.text;
        break;
    case Property::Visible:
        value = truth(s.visible);
        break;
    case Property::Enabled:
        value = truth(s.enabled);
        break;
    case Property::Left:
    case Property::X1: // a line's X1 is kept where a box keeps its Left
        value = number(s.left);
        break;
    case Property::Top:
        value = number(s.top);
        break;
    case Property::Value:
        value = std::to_string(s.value);
        break;
    case Property::FillStyle:
        value = std::to_string(s.fillStyle);
        break;
    case Property::X2:
        value = number(s.x2);
        break;
    case Property::Y2:
        value = number(s.y2);
        break;
    }
    return nameOf(w.element) + "." + std::string(propertyName(w.property)) + "=" + value;
}

std::string pictureName(int element)
{
    const ElementInfo& e = info(element);
    switch (e.picture) {
    case Picture::Title:
        return "title";
    case Picture::SmallTent:
        return "tent-small";
    case Picture::LargeTent:
        return "tent-large";
    case Picture::Child: {
        const std::string k = std::to_string(e.drawing);
        return "child-" + std::string(k.size() < 2 ? "0" : "") + k;
    }
    case Picture::None:
        break;
    }
    return {};
}

} // namespace scene
