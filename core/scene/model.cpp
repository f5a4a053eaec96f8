// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "model.h"

namespace scene {

namespace {

// Holds the changeable state of a scene's elements and passes each write on to the form's
// listener. The form builds one State per description, in the same order, so an element's id
// indexes both. Setters go through Element::write, which stores the value first and then tells the
// listener, handing it the state from before. A check box raises its click handler only after
// that, so the handler finds the new value in place.
State builtState(const ElementInfo& e)
{
    State s;
    s.left = float(e.geometry[0]);
    s.top = float(e.geometry[1]);
    if (e.kind == Kind::Line) {
        s.x2 = float(e.geometry[2]);
        s.y2 = float(e.geometry[3]);
    }
    s.fillStyle = std::int16_t(e.fillStyle);
    s.text = std::string(e.text);
    return s;
}

} // namespace

const State& Element::state() const { return form_.state(id_); }

bool Element::Visible() const { return state().visible; }

// The whole State is copied first because the field is overwritten in place. The listener receives
// a reference to that local copy, so it must copy whatever it wants to keep after it returns.
template <class T> void Element::write(Property p, T State::*field, T value)
{
    State& s = form_.mutableState(id_);
    const State before = s;
    s.*field = value;
    form_.tell(id_, p, before);
}

void Element::setVisible(bool v) { write(Property::Visible, &State::visible, v); }

void CommandButton::setCaption(const std::string& c) { write(Property::Caption, &State::text, c); }
void CommandButton::setEnabled(bool e) { write(Property::Enabled, &State::enabled, e); }

void CommandButton::click()
{
    if (Click)
        Click();
}

void CheckBox::setEnabled(bool e) { write(Property::Enabled, &State::enabled, e); }

void CheckBox::setValue(std::int16_t v)
{
    // Compared before the write, since Value() reads the state about to change. Writing 1 over 1
    // still tells the listener but raises no click.
    const bool changes = v != Value();
    write(Property::Value, &State::value, v);
    if (changes)
        raiseClick();
}

void CheckBox::click()
{
    // Grayed (2) is never produced; a click turns any ticked state into clear.
    write(Property::Value, &State::value, std::int16_t(Value() == 0 ? 1 : 0));
    raiseClick();
}

void CheckBox::raiseClick()
{
    const std::string_view array = form_.scene().elements[std::size_t(id_)].name;
    // Told apart by the array's name alone: any box not named Check1 goes to the Check2 handler.
    auto& handler = array == "Check1" ? form_.Check1_Click : form_.Check2_Click;
    if (handler)
        handler(index_);
}

void ComboBox::userSetText(const std::string& t) { write(Property::Text, &State::text, t); }

void Image::setLeft(float v) { write(Property::Left, &State::left, v); }
void Image::setTop(float v) { write(Property::Top, &State::top, v); }

void Shape::setFillStyle(std::int16_t s) { write(Property::FillStyle, &State::fillStyle, s); }

void Line::setX1(float v) { write(Property::X1, &State::left, v); }
void Line::setX2(float v) { write(Property::X2, &State::x2, v); }
void Line::setY2(float v) { write(Property::Y2, &State::y2, v); }

Form::Form() : Form(current()) {}

// The controls are constructed before states_ is filled, so their constructors may keep the id but
// must not read state. The scene is held by reference and has to outlive the form.
Form::Form(const Scene& s)
    : Command1(*this, s.find("Command1")), Command2(*this, s.find("Command2")),
      Command3(*this, s.find("Command3")), Command4(*this, s.find("Command4")),
      Combo1(*this, s.find("Combo1")), Label1(*this, s.find("Label1")),
      Label3(*this, s.find("Label3")), Image1(*this, s.find("Image1")),
      gamen(*this, s.find("gamen")), Check1(*this, s, "Check1"), Check2(*this, s, "Check2"),
      Image2(*this, s, "Image2"), Image3(*this, s, "Image3"), Shape1(*this, s, "Shape1"),
      Shape2(*this, s, "Shape2"), Label2(*this, s, "Label2"), Line1(*this, s, "Line1"),
      Line2(*this, s, "Line2"), scene_(s), caption_(kWindow.caption)
{
    for (const ElementInfo& e : s.elements)
        states_.push_back(builtState(e));
}

void Form::setCaption(const std::string& c)
{
    // The window has no State of its own, so only the text of this one means anything to the
    // listener.
    State before;
    before.text = caption_;
    caption_ = c;
    tell(kFormId, Property::Caption, before);
}

Listener Form::setListener(Listener l) { return std::exchange(listener_, std::move(l)); }

void Form::tell(int id, Property p, const State& before)
{
    if (listener_)
        listener_(Write{id, p, before});
}

} // namespace scene
