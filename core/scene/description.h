// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The description of the one window and the elements in it, built from the problem the
// lesson plays (problem.h): the window's controls are the same for every problem, the scene
// box holds the problem's tents, berths, leftover spots, number lines and children. A scene
// never changes once built; what changes at run time lives in the element model (model.h).

#include "problem/problem.h"
#include "rows.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scene {

enum class Kind : std::uint8_t {
    CommandButton,
    CheckBox,
    ComboBox,
    PictureBox,
    Label,
    Image,
    Shape,
    Line,
};

// Windowed kinds are real widgets; graphical kinds are painted by their container.
constexpr bool isWindowed(Kind k)
{
    return k == Kind::CommandButton || k == Kind::CheckBox || k == Kind::ComboBox ||
           k == Kind::PictureBox;
}

enum class Container : std::uint8_t { Window, SceneBox };

// A colour as the lesson writes it: &H00BBGGRR, lowest byte red.
using Colour = std::uint32_t;
constexpr Colour kGreen = 0x008000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kCyan = 0xFFFF00;
// The kind's own default (button face, default text colour).
constexpr Colour kStandard = 0xFFFFFFFF;

constexpr int redOf(Colour c) { return int(c & 0xFF); }
constexpr int greenOf(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(Colour c) { return int((c >> 16) & 0xFF); }

// Every font of the window has the face "ＭＳ Ｐゴシック" (character set 128); an element
// without a font of its own uses the window's default of 9 points.
constexpr std::string_view kFontFace = "ＭＳ Ｐゴシック";
constexpr float kDefaultPoints = 9.0f;
struct Font {
    float points = kDefaultPoints;
    int weight = 400;
    friend bool operator==(const Font&, const Font&) = default;
};

// A caption's font size in pixels at a zoom (1: the window at its described size), rounded
// to a whole pixel and never below one. Pixels, not points: the window is fixed in pixels,
// so its text must be too, whatever the screen's dots per inch.
int captionPixels(const Font& font, double zoom);

enum class Picture : std::uint8_t { None, Title, SmallTent, LargeTent, Child };

constexpr int kTwipsPerPixel = 15;

struct Window {
    std::string_view caption;
    Colour back;
    int clientWidth, clientHeight; // twips
};
constexpr Window kWindow{"Form1", kGreen, 12870, 6615};

struct ElementInfo {
    Kind kind;
    std::string_view name;
    std::int16_t index = -1; // member of a control array, or -1 for a single element
    Container container = Container::Window;
    // Left, Top, Width, Height in twips; for a Line its ends X1, Y1, X2, Y2.
    std::array<int, 4> geometry{};
    Colour back = kStandard;
    Colour fore = kStandard;
    Colour border = kStandard;
    Colour fill = kStandard;
    int borderWidth = 1;
    int fillStyle = 1; // shapes: 0 solid, 1 transparent
    std::string text{};
    // A caption a handler gives the element later, which its box must hold as well.
    std::string laterText{};
    Font font{};
    bool autoSize = false;
    Picture picture = Picture::None;
    // Front-to-back rank of a graphical element within its container, 0 in front.
    int stack = -1;
    // Place in the keyboard focus order, 1 first; 0 takes no focus.
    int tab = 0;
    // A child's drawing, pictures::svg()'s child-00 … child-17; -1 for every other element.
    std::int16_t drawing = -1;
    friend bool operator==(const ElementInfo&, const ElementInfo&) = default;
};

// The drawings of children there are; a larger class reuses them.
constexpr int kChildDrawings = 18;

// A scene: the elements in the order of the model, and the rows of tents they make up.
struct Scene {
    problem::Problem problem;
    std::string language; // of its captions, as the catalogue names it ("ja")
    int tents = 0;        // x: the tents of either row
    int children = 0;     // ax + b
    std::vector<ElementInfo> elements;
    // The upper row (a to a small tent, played by Command3), then the lower (Command4).
    std::array<Row, 2> rows;
    // Position of an element, or -1 when there is none of that name and index.
    int find(std::string_view name, int index = -1) const;
    // How many members a control array has.
    int countOf(std::string_view name) const;
};

// The scene built for a problem by the layout's rule, or by hand where a layout was made
// for that problem. The problem must be one that can be played (problem::solve).
Scene sceneFor(const problem::Problem& p);

// The scene the lesson plays. Before the first setProblem, the default problem's.
const Scene& current();
// Makes the scene of p, in the lesson's language (text::setLanguage), the one played, for
// every form built after it, and gives it; a problem that cannot be played changes nothing. Every
// scene made is kept for the life of the program, so that what a view took from one stays valid.
const Scene& setProblem(const problem::Problem& p);

// The elements of the scene played, and one of them by its position.
inline std::span<const ElementInfo> elements() { return current().elements; }
inline int elementCount() { return int(current().elements.size()); }
const ElementInfo& info(int element);

// The speed box's drop-down list, in its order; the first two begin with a blank.
constexpr std::array<std::string_view, 7> kSpeedList{" 1", " 5", "10", "20", "50", "80", "100"};
// The longest text the speed box holds, in UTF-16 code units, as both editions' text fields
// count: typing stops there, and a paste keeps its first units that fit.
constexpr int kSpeedTextMax = 32767;

// Position of an element of the scene played, or -1 when there is none of that name and index.
int find(std::string_view name, int index = -1);

} // namespace scene
