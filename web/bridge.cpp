// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "bridge.h"

#include "animation/keys.h"
#include "animation/speed.h"
#include "lesson/badge.h"
#include "pictures/pictures.h"
#include "scene/accessible.h"
#include "scene/description.h"
#include "scene/help.h"
#include "scene/naming.h"
#include "scene/order.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

using emscripten::val;
using namespace scene;

namespace web {

namespace {

const Form* shown = nullptr;
animation::Pace* paced = nullptr;

// The page works in CSS pixels; at zoom 1 one of them is one pixel of the desktop window.
int px(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

val cssColour(Colour c)
{
    if (c == kStandard)
        return val::null();
    // "#rrggbb", by hand: printf would bring a tenth of the program's code with it.
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string s = "#";
    for (const int channel : {redOf(c), greenOf(c), blueOf(c)}) {
        s += kHex[std::size_t(channel >> 4)];
        s += kHex[std::size_t(channel & 15)];
    }
    return val(s);
}

std::string kindName(Kind k)
{
    // In the order of the enumeration.
    static constexpr std::array<const char*, 8> names{
        "CommandButton", "CheckBox", "ComboBox", "PictureBox", "Label", "Image", "Shape", "Line"};
    return names.at(std::size_t(k));
}

std::string roleName(Role r)
{
    // In the order of the enumeration.
    static constexpr std::array<const char*, 7> names{"Window", "Button", "CheckBox", "ComboBox",
                                                      "List",   "Scene",  "Picture"};
    return names.at(std::size_t(r));
}

// What a screen reader is told of a part, from the core's table; null for a part it
// leaves out.
val accessible(std::string_view part)
{
    const Accessible* a = accessibleOf(part);
    if (!a)
        return val::null();
    val v = val::object();
    v.set("role", roleName(a->role));
    v.set("name", std::string(a->name));
    v.set("description", std::string(a->description));
    return v;
}

val box(int left, int top, int width, int height)
{
    val b = val::object();
    b.set("left", px(left));
    b.set("top", px(top));
    b.set("width", px(width));
    b.set("height", px(height));
    return b;
}

int elementCount() { return scene::elementCount(); }

val windowInfo()
{
    val w = val::object();
    w.set("width", px(kWindow.clientWidth));
    w.set("height", px(kWindow.clientHeight));
    w.set("back", cssColour(kWindow.back));
    return w;
}

std::string caption() { return shown->Caption(); }

// A picture's SVG text, drawn by the core from its parts; the page makes its address.
std::string pictureText(std::string name) { return pictures::svg(name); }

std::string heldBadge() { return std::string(text::tr(animation::kHeldBadge)); }

// The teacher's hold and step, from the page's keys and buttons.
void holdOrResume()
{
    if (paced)
        paced->toggleHold();
}
void step()
{
    if (paced)
        paced->step();
}

val elementInfo(int id)
{
    const ElementInfo& e = info(id);
    val i = val::object();
    i.set("id", id);
    i.set("kind", kindName(e.kind));
    i.set("windowed", isWindowed(e.kind));
    i.set("name", std::string(e.name));
    i.set("index", int(e.index));
    i.set("container", std::string(e.container == Container::Window ? "window" : "scene"));
    const auto& g = e.geometry;
    i.set("box", box(g[0], g[1], g[2], g[3]));
    i.set("back", cssColour(e.back));
    i.set("fore", cssColour(e.fore));
    i.set("border", cssColour(e.border));
    i.set("fill", cssColour(e.fill));
    i.set("borderWidth", e.borderWidth);
    i.set("text", std::string(e.text));
    val font = val::object();
    // Pixel sizes, not points, as on the desktop: the window is fixed in pixels.
    font.set("px", captionPixels(e.font, 1.0));
    font.set("weight", e.font.weight);
    i.set("font", font);
    i.set("autoSize", e.autoSize);
    i.set("picture", pictureName(id));
    i.set("stack", e.stack);
    i.set("tab", e.tab);
    const std::string name = nameOf(id);
    i.set("accessible", accessible(name));
    if (e.kind == Kind::ComboBox) {
        val list = val::array();
        for (std::string_view item : kSpeedList)
            list.call<void>("push", std::string(item));
        i.set("list", list);
        i.set("listAccessible", accessible(name + ".list"));
        i.set("dropAccessible", accessible(name + ".drop"));
        i.set("maxLength", kSpeedTextMax);
    }
    return i;
}

// The scene's pictures as a screen reader finds them: each with its box in pixels, the
// elements it stands for, and the element whose Visible it follows (-1: any member's).
val scenePictures()
{
    val all = val::array();
    for (const ScenePicture& p : scene::scenePictures()) {
        val v = accessible(p.part);
        const auto g = boxOf(p);
        v.set("part", std::string(p.part));
        v.set("box", box(g[0], g[1], g[2], g[3]));
        val members = val::array();
        for (int id = 0; id < elementCount(); ++id)
            if (isMember(p, id))
                members.call<void>("push", id);
        v.set("members", members);
        v.set("shownWith", p.shownWith.empty() ? -1 : find(p.shownWith, p.shownWithIndex));
        all.call<void>("push", v);
    }
    return all;
}

val stateOf(int id)
{
    const State& s = shown->state(id);
    val v = val::object();
    v.set("visible", s.visible);
    v.set("enabled", s.enabled);
    v.set("left", px(s.left));
    v.set("top", px(s.top));
    v.set("x1", px(s.left));
    v.set("y1", px(s.top));
    v.set("x2", px(s.x2));
    v.set("y2", px(s.y2));
    v.set("value", int(s.value));
    v.set("fillStyle", int(s.fillStyle));
    v.set("text", s.text);
    if (info(id).kind == Kind::ComboBox)
        // The entry its drop-down opens on, highlighted there.
        v.set("entry", animation::speedListEntryFor(s.text));
    return v;
}

val ids(std::span<const int> order)
{
    val all = val::array();
    for (int id : order)
        all.call<void>("push", id);
    return all;
}

// The elements that take the focus, in the described order.
val focusOrderOf() { return ids(focusOrder()); }

// The graphical elements of "window" or "scene", back to front.
val paintOrderOf(const std::string& container)
{
    return ids(paintOrder(container == "scene" ? Container::SceneBox : Container::Window));
}

// Where the focus goes when the control holding it is about to be hidden or disabled:
// `going` is that control's element, or -1 for a control of the page's own; -1 back for
// nowhere. Asked after the write, as the page is told of it.
int focusAfter(int going) { return focusAfterLosing(*shown, going); }

// Whether an element just enabled takes the focus where it waits (nothing, the scene box, or
// a control that can no longer take it).
bool takesFocusWhenEnabled(int id) { return takesWaitingFocus(id); }

// A caption's font size in CSS pixels at a zoom, as the desktop draws it at that zoom.
int captionPx(int id, double zoom) { return captionPixels(info(id).font, zoom); }

// The values of KeyboardEvent.key that give a key of the pace.
std::vector<const char*> keyValues(animation::Key key)
{
    switch (key) {
    case animation::Key::F8:
        return {"F8"};
    case animation::Key::Pause:
        return {"Pause"};
    case animation::Key::P:
        return {"p", "P"};
    case animation::Key::F9:
        return {"F9"};
    case animation::Key::Right:
        return {"ArrowRight"};
    }
    return {};
}

// The hold and step keys, from the table the desktop reads and the help is built from: each
// with the values of KeyboardEvent.key that give it, its name in the help, what it asks
// ("holdOrResume" or "step", the names of the page's commands), and whether it types in a
// text field, where it is then left to the field.
val paceKeys()
{
    val all = val::array();
    for (const animation::PaceKey& k : animation::kPaceKeys) {
        val keys = val::array();
        for (const char* name : keyValues(k.key))
            keys.call<void>("push", std::string(name));
        val v = val::object();
        v.set("keys", keys);
        v.set("label", std::string(k.label));
        v.set("command",
              std::string(k.command == animation::PaceCommand::HoldOrResume ? "holdOrResume"
                                                                            : "step"));
        v.set("typing", k.typing);
        all.call<void>("push", v);
    }
    return all;
}

// Where the held badge shows: {left, top, width, height} in the scene box's pixels, a place
// that nothing of the scene covers in any state of either run.
val heldBadgePlace()
{
    const lesson::Box b = lesson::heldBadgePlace(scene::current());
    return box(b[0], b[1], b[2], b[3]);
}

// The help of the web edition, part by part, for the page's help dialog.
val help()
{
    val parts = val::array();
    for (const HelpPart& p : helpFor(Edition::Web)) {
        val part = val::object();
        part.set("id", p.id);
        part.set("heading", p.heading);
        part.set("text", p.text);
        part.set("licence", p.licence);
        val keys = val::array();
        for (const auto& [k, action] : p.keys) {
            val row = val::array();
            row.call<void>("push", k);
            row.call<void>("push", action);
            keys.call<void>("push", row);
        }
        part.set("keys", keys);
        parts.call<void>("push", part);
    }
    return parts;
}

// What the help's dialog says of itself as it opens.
std::string guide() { return helpGuide(Edition::Web); }

EMSCRIPTEN_BINDINGS(tent_lesson)
{
    emscripten::function("help", &help);
    emscripten::function("helpGuide", &guide);
    emscripten::function("elementCount", &elementCount);
    emscripten::function("elementInfo", &elementInfo);
    emscripten::function("stateOf", &stateOf);
    emscripten::function("windowInfo", &windowInfo);
    emscripten::function("caption", &caption);
    emscripten::function("pictureText", &pictureText);
    emscripten::function("scenePictures", &scenePictures);
    emscripten::function("heldBadge", &heldBadge);
    emscripten::function("heldBadgePlace", &heldBadgePlace);
    emscripten::function("paceKeys", &paceKeys);
    emscripten::function("focusOrder", &focusOrderOf);
    emscripten::function("paintOrder", &paintOrderOf);
    emscripten::function("focusAfter", &focusAfter);
    emscripten::function("takesFocusWhenEnabled", &takesFocusWhenEnabled);
    emscripten::function("captionPx", &captionPx);
    emscripten::function("holdOrResume", &holdOrResume);
    emscripten::function("step", &step);
}

} // namespace

Bridge::Bridge(Form& form, animation::Pace& pace, bool logWrites)
    : form_(form), announcer_(form), pace_(pace), logWrites_(logWrites)
{
    shown = &form_;
    paced = &pace_;
    val::global("TentView").call<void>("build", val::global("Module"));
    form_.setListener([this](const Write& w) {
        if (ended_)
            return;
        if (logWrites_)
            val::global("TentView").call<void>("logWrite", describe(form_, w));
        val::global("TentView")
            .call<void>("changed", w.element, std::string(propertyName(w.property)));
        if (const std::string said = announcer_.heard(w); !said.empty())
            val::global("TentView").call<void>("announce", said);
    });
    // The held badge and the page's hold controls are the page's own, not elements: nothing
    // of them is written to the form or its log.
    pace_.changed = [this](animation::Pace::Change change) {
        if (ended_)
            return;
        val::global("TentView").call<void>("paced", pace_.running(), pace_.held());
        if (const std::string said = announcer_.paced(change); !said.empty())
            val::global("TentView").call<void>("announce", said);
    };
}

Bridge::~Bridge()
{
    form_.setListener({});
    pace_.changed = nullptr;
}

void Bridge::show() { val::global("TentView").call<void>("show", focusOrder().front()); }

void Bridge::end()
{
    ended_ = true;
    val::global("TentView").call<void>("end", std::string(text::tr(kSentences.ended)));
}

} // namespace web
