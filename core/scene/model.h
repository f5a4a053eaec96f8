// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The element model: the state of the scene's elements that may change while the program
// runs, addressed by the names of the scene description (form.Command3, form.Image3[k],
// form.Check1[1]). Every write takes effect at once and is told to one listener, which is
// how the view (or a test) follows the model.

#include "description.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace scene {

enum class Property : std::uint8_t {
    Caption,
    Visible,
    Enabled,
    Left,
    Top,
    Value,
    FillStyle,
    X1,
    X2,
    Y2,
    Text,
};

struct State {
    bool visible = true;
    bool enabled = true;
    // Left, Top of a box, or X1, Y1, X2, Y2 of a line; twips.
    float left = 0, top = 0, x2 = 0, y2 = 0;
    std::int16_t value = 0;
    std::int16_t fillStyle = 1;
    // Caption of a button or a check box, text of the speed box; UTF-8.
    std::string text;
};

class Form;

// What one write did: which element (an index into kElements, or kFormId for the window),
// which property, and the element's state just before the write. Told for every write,
// also one that leaves the value as it was.
constexpr int kFormId = -1;
struct Write {
    int element;
    Property property;
    const State& before;
};
using Listener = std::function<void(const Write&)>;

class Element
{
public:
    int id() const { return id_; }
    bool Visible() const;
    void setVisible(bool v);

protected:
    Element(Form& form, int id) : form_(form), id_(id) {}
    const State& state() const;
    template <class T> void write(Property p, T State::*field, T value);
    Form& form_;
    const int id_;
};

class CommandButton : public Element
{
public:
    CommandButton(Form& f, int id) : Element(f, id) {}
    std::string Caption() const { return state().text; }
    void setCaption(const std::string& c);
    bool Enabled() const { return state().enabled; }
    void setEnabled(bool e);
    // A press by the user, or a Space on the focused button.
    void click();
    std::function<void()> Click;
};

class CheckBox : public Element
{
public:
    CheckBox(Form& f, int id, std::int16_t index) : Element(f, id), index_(index) {}
    // 0 clear, 1 ticked, 2 grayed.
    std::int16_t Value() const { return state().value; }
    // Written to a different value, the box's Click runs at once, nested inside the write.
    void setValue(std::int16_t v);
    // The box as a boolean: ticked whenever Value is not 0.
    explicit operator bool() const { return Value() != 0; }
    bool Enabled() const { return state().enabled; }
    void setEnabled(bool e);
    // A click by the user: toggles Value, then raises Click.
    void click();

private:
    void raiseClick();
    std::int16_t index_;
};

class ComboBox : public Element
{
public:
    ComboBox(Form& f, int id) : Element(f, id) {}
    // The text in place, where the model keeps it: a step reads it without a copy.
    const std::string& Text() const { return state().text; }
    // Typing or picking an entry; the program itself never writes the text.
    void userSetText(const std::string& t);
};

class PictureBox : public Element
{
public:
    PictureBox(Form& f, int id) : Element(f, id) {}
};

class Label : public Element
{
public:
    Label(Form& f, int id) : Element(f, id) {}
    float Left() const { return state().left; }
    float Top() const { return state().top; }
};

class Image : public Element
{
public:
    Image(Form& f, int id) : Element(f, id) {}
    float Left() const { return state().left; }
    float Top() const { return state().top; }
    void setLeft(float v);
    void setTop(float v);
};

class Shape : public Element
{
public:
    Shape(Form& f, int id) : Element(f, id) {}
    float Left() const { return state().left; }
    float Top() const { return state().top; }
    std::int16_t FillStyle() const { return state().fillStyle; }
    void setFillStyle(std::int16_t s);
};

class Line : public Element
{
public:
    Line(Form& f, int id) : Element(f, id) {}
    float X1() const { return state().left; }
    float Y1() const { return state().top; }
    float X2() const { return state().x2; }
    float Y2() const { return state().y2; }
    void setX1(float v);
    void setX2(float v);
    void setY2(float v);
};

// The members of a control array, told apart by a 16-bit index without gaps; as many as
// the scene has.
template <class T> class ControlArray
{
public:
    ControlArray(Form& f, const Scene& scene, std::string_view name)
    {
        const int n = scene.countOf(name);
        members_.reserve(std::size_t(n));
        for (std::int16_t i = 0; i < n; ++i) {
            if constexpr (std::is_same_v<T, CheckBox>)
                members_.emplace_back(f, scene.find(name, i), i);
            else
                members_.emplace_back(f, scene.find(name, i));
        }
    }
    T& operator[](std::int16_t i) { return members_.at(std::size_t(i)); }
    const T& operator[](std::int16_t i) const { return members_.at(std::size_t(i)); }
    int size() const { return int(members_.size()); }
    auto begin() { return members_.begin(); }
    auto end() { return members_.end(); }

private:
    std::vector<T> members_;
};

// The window and its elements. Built once from the scene played when it is made; elements
// are never created, destroyed or restacked afterwards. Another problem is another form.
class Form
{
public:
    // A form of the scene played (current()), or of the scene given.
    Form();
    explicit Form(const Scene& scene);
    // The scene this form was built from.
    const Scene& scene() const { return scene_; }
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::string Caption() const { return caption_; }
    void setCaption(const std::string& c);

    // Installs the one listener told of every write; returns the one it replaces, so that a
    // test can record writes and still pass them on to the view.
    Listener setListener(Listener l);

    const State& state(int id) const { return states_.at(std::size_t(id)); }

    // Load of the window: raised once, after the window is built and before it is shown.
    std::function<void()> Load;

    CommandButton Command1, Command2, Command3, Command4;
    ComboBox Combo1;
    Label Label1, Label3;
    Image Image1;
    PictureBox gamen;
    ControlArray<CheckBox> Check1, Check2;
    ControlArray<Image> Image2;
    ControlArray<Image> Image3;
    ControlArray<Shape> Shape1;
    ControlArray<Shape> Shape2;
    ControlArray<Label> Label2;
    ControlArray<Line> Line1;
    ControlArray<Line> Line2;

    // The shared Click handler of each check-box array, which receives the member's index.
    std::function<void(std::int16_t)> Check1_Click, Check2_Click;

private:
    friend class Element;
    State& mutableState(int id) { return states_.at(std::size_t(id)); }
    void tell(int id, Property p, const State& before);
    const Scene& scene_;
    std::vector<State> states_;
    std::string caption_;
    Listener listener_;
};

} // namespace scene
