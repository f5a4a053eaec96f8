// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "description.h"

#include <algorithm>
#include <cmath>

namespace scene {

// clang-format off
// Window elements first, then the scene box's: tents, berths, leftover markers, ellipsis
// labels, number lines, children. `stack` is the painting order (0 in front), `tab` the
// focus order.
const std::array<ElementInfo, kElementCount> kElements{{
    {.kind = Kind::Label, .name = "Label1", .geometry = {240, 120, 3810, 495}, .back = kCyan, .fore = kBlue, .text = "１次方程式の利用", .font = {24, 700}, .autoSize = true, .stack = 2},
    {.kind = Kind::CommandButton, .name = "Command1", .geometry = {4200, 120, 1335, 495}, .text = "スタート", .font = {14.25f}, .tab = 1},
    {.kind = Kind::CommandButton, .name = "Command3", .geometry = {6120, 120, 1215, 495}, .text = "３人ずつ", .font = {12}, .tab = 4},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .geometry = {7440, 120, 855, 255}, .back = kGreen, .fore = kWhite, .text = "数直線", .tab = 5},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 1, .geometry = {7600, 360, 735, 255}, .back = kGreen, .fore = kWhite, .text = "移動", .tab = 6},
    {.kind = Kind::CommandButton, .name = "Command4", .geometry = {8640, 120, 1215, 495}, .text = "５人ずつ", .font = {12}, .tab = 7},
    {.kind = Kind::CheckBox, .name = "Check2", .index = 0, .geometry = {9960, 120, 855, 255}, .back = kGreen, .fore = kWhite, .text = "数直線", .tab = 8},
    {.kind = Kind::CheckBox, .name = "Check2", .index = 1, .geometry = {10120, 360, 735, 255}, .back = kGreen, .fore = kWhite, .text = "移動", .tab = 9},
    {.kind = Kind::Label, .name = "Label3", .geometry = {11160, 120, 360, 180}, .back = kGreen, .fore = kWhite, .text = "速度", .autoSize = true, .stack = 0},
    {.kind = Kind::ComboBox, .name = "Combo1", .geometry = {11160, 360, 615, 300}, .text = "10", .tab = 10},
    {.kind = Kind::CommandButton, .name = "Command2", .geometry = {12000, 120, 615, 495}, .text = "終了", .tab = 2},
    {.kind = Kind::PictureBox, .name = "gamen", .geometry = {240, 840, 12375, 5655}, .back = kWhite, .tab = 3},
    {.kind = Kind::Image, .name = "Image1", .geometry = {480, 840, 11970, 5580}, .picture = Picture::Title, .stack = 1},
    {.kind = Kind::Image, .name = "Image2", .index = 0, .container = Container::SceneBox, .geometry = {600, 360, 1200, 720}, .picture = Picture::SmallTent, .stack = 65},
    {.kind = Kind::Image, .name = "Image2", .index = 1, .container = Container::SceneBox, .geometry = {1800, 360, 1200, 720}, .picture = Picture::SmallTent, .stack = 64},
    {.kind = Kind::Image, .name = "Image2", .index = 2, .container = Container::SceneBox, .geometry = {5400, 360, 1200, 720}, .picture = Picture::SmallTent, .stack = 63},
    {.kind = Kind::Image, .name = "Image2", .index = 3, .container = Container::SceneBox, .geometry = {600, 2640, 2085, 1245}, .picture = Picture::LargeTent, .stack = 62},
    {.kind = Kind::Image, .name = "Image2", .index = 4, .container = Container::SceneBox, .geometry = {2640, 2640, 2085, 1245}, .picture = Picture::LargeTent, .stack = 61},
    {.kind = Kind::Image, .name = "Image2", .index = 5, .container = Container::SceneBox, .geometry = {7740, 2640, 2085, 1245}, .picture = Picture::LargeTent, .stack = 60},
    {.kind = Kind::Shape, .name = "Shape1", .index = 0, .container = Container::SceneBox, .geometry = {600, 700, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 59},
    {.kind = Kind::Shape, .name = "Shape1", .index = 1, .container = Container::SceneBox, .geometry = {1010, 700, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 58},
    {.kind = Kind::Shape, .name = "Shape1", .index = 2, .container = Container::SceneBox, .geometry = {1410, 700, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 57},
    {.kind = Kind::Shape, .name = "Shape1", .index = 3, .container = Container::SceneBox, .geometry = {1800, 720, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 56},
    {.kind = Kind::Shape, .name = "Shape1", .index = 4, .container = Container::SceneBox, .geometry = {2200, 720, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 55},
    {.kind = Kind::Shape, .name = "Shape1", .index = 5, .container = Container::SceneBox, .geometry = {2600, 720, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 54},
    {.kind = Kind::Shape, .name = "Shape1", .index = 6, .container = Container::SceneBox, .geometry = {5400, 705, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 53},
    {.kind = Kind::Shape, .name = "Shape1", .index = 7, .container = Container::SceneBox, .geometry = {5800, 720, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 52},
    {.kind = Kind::Shape, .name = "Shape1", .index = 8, .container = Container::SceneBox, .geometry = {6200, 700, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 51},
    {.kind = Kind::Shape, .name = "Shape1", .index = 9, .container = Container::SceneBox, .geometry = {600, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 50},
    {.kind = Kind::Shape, .name = "Shape1", .index = 10, .container = Container::SceneBox, .geometry = {1010, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 49},
    {.kind = Kind::Shape, .name = "Shape1", .index = 11, .container = Container::SceneBox, .geometry = {1410, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 48},
    {.kind = Kind::Shape, .name = "Shape1", .index = 12, .container = Container::SceneBox, .geometry = {1820, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 47},
    {.kind = Kind::Shape, .name = "Shape1", .index = 13, .container = Container::SceneBox, .geometry = {2220, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 46},
    {.kind = Kind::Shape, .name = "Shape1", .index = 14, .container = Container::SceneBox, .geometry = {2640, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 45},
    {.kind = Kind::Shape, .name = "Shape1", .index = 15, .container = Container::SceneBox, .geometry = {3060, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 44},
    {.kind = Kind::Shape, .name = "Shape1", .index = 16, .container = Container::SceneBox, .geometry = {3470, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 43},
    {.kind = Kind::Shape, .name = "Shape1", .index = 17, .container = Container::SceneBox, .geometry = {3880, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 42},
    {.kind = Kind::Shape, .name = "Shape1", .index = 18, .container = Container::SceneBox, .geometry = {4300, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 41},
    {.kind = Kind::Shape, .name = "Shape1", .index = 19, .container = Container::SceneBox, .geometry = {7760, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 40},
    {.kind = Kind::Shape, .name = "Shape1", .index = 20, .container = Container::SceneBox, .geometry = {8190, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 39},
    {.kind = Kind::Shape, .name = "Shape1", .index = 21, .container = Container::SceneBox, .geometry = {8600, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 38},
    {.kind = Kind::Shape, .name = "Shape1", .index = 22, .container = Container::SceneBox, .geometry = {9010, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 37},
    {.kind = Kind::Shape, .name = "Shape1", .index = 23, .container = Container::SceneBox, .geometry = {9420, 3480, 375, 375}, .border = kBlue, .fill = kRed, .borderWidth = 3, .fillStyle = 1, .stack = 36},
    {.kind = Kind::Shape, .name = "Shape2", .index = 0, .container = Container::SceneBox, .geometry = {6625, 720, 375, 375}, .border = kRed, .fill = kRed, .borderWidth = 1, .fillStyle = 0, .stack = 5},
    {.kind = Kind::Shape, .name = "Shape2", .index = 1, .container = Container::SceneBox, .geometry = {7025, 720, 375, 375}, .border = kRed, .fill = kRed, .borderWidth = 1, .fillStyle = 0, .stack = 4},
    {.kind = Kind::Shape, .name = "Shape2", .index = 2, .container = Container::SceneBox, .geometry = {7425, 720, 375, 375}, .border = kRed, .fill = kRed, .borderWidth = 1, .fillStyle = 0, .stack = 3},
    {.kind = Kind::Shape, .name = "Shape2", .index = 3, .container = Container::SceneBox, .geometry = {7825, 720, 375, 375}, .border = kRed, .fill = kRed, .borderWidth = 1, .fillStyle = 0, .stack = 2},
    {.kind = Kind::Shape, .name = "Shape2", .index = 4, .container = Container::SceneBox, .geometry = {8225, 720, 375, 375}, .border = kRed, .fill = kRed, .borderWidth = 1, .fillStyle = 0, .stack = 1},
    {.kind = Kind::Shape, .name = "Shape2", .index = 5, .container = Container::SceneBox, .geometry = {8625, 720, 375, 375}, .border = kRed, .fill = kRed, .borderWidth = 1, .fillStyle = 0, .stack = 0},
    {.kind = Kind::Label, .name = "Label2", .index = 0, .container = Container::SceneBox, .geometry = {3840, 600, 855, 555}, .back = kWhite, .text = "・・・", .font = {27.75f}, .autoSize = true, .stack = 28},
    {.kind = Kind::Label, .name = "Label2", .index = 1, .container = Container::SceneBox, .geometry = {5760, 3000, 1080, 720}, .back = kWhite, .text = "・・・", .font = {36}, .autoSize = true, .stack = 27},
    {.kind = Kind::Line, .name = "Line1", .index = 0, .container = Container::SceneBox, .geometry = {600, 1560, 600, 2040}, .border = kBlue, .borderWidth = 3, .stack = 35},
    {.kind = Kind::Line, .name = "Line1", .index = 1, .container = Container::SceneBox, .geometry = {6600, 1560, 6600, 2040}, .border = kBlue, .borderWidth = 3, .stack = 33},
    {.kind = Kind::Line, .name = "Line2", .index = 0, .container = Container::SceneBox, .geometry = {600, 1800, 6600, 1800}, .border = kBlue, .borderWidth = 3, .stack = 34},
    {.kind = Kind::Line, .name = "Line1", .index = 2, .container = Container::SceneBox, .geometry = {600, 1560, 600, 2040}, .border = kRed, .borderWidth = 3, .stack = 32},
    {.kind = Kind::Line, .name = "Line2", .index = 2, .container = Container::SceneBox, .geometry = {600, 1750, 615, 1765}, .border = kRed, .borderWidth = 3, .stack = 7},
    {.kind = Kind::Line, .name = "Line1", .index = 3, .container = Container::SceneBox, .geometry = {600, 4200, 600, 4680}, .border = kBlue, .borderWidth = 3, .stack = 31},
    {.kind = Kind::Line, .name = "Line1", .index = 4, .container = Container::SceneBox, .geometry = {9840, 4200, 9840, 4680}, .border = kBlue, .borderWidth = 3, .stack = 29},
    {.kind = Kind::Line, .name = "Line2", .index = 1, .container = Container::SceneBox, .geometry = {600, 4440, 9840, 4440}, .border = kBlue, .borderWidth = 3, .stack = 30},
    {.kind = Kind::Line, .name = "Line1", .index = 5, .container = Container::SceneBox, .geometry = {600, 4200, 600, 4680}, .border = kRed, .borderWidth = 3, .stack = 26},
    {.kind = Kind::Line, .name = "Line2", .index = 3, .container = Container::SceneBox, .geometry = {600, 4400, 615, 4415}, .border = kRed, .borderWidth = 3, .stack = 6},
    {.kind = Kind::Image, .name = "Image3", .index = 0, .container = Container::SceneBox, .geometry = {9840, 240, 615, 975}, .picture = Picture::Child, .stack = 25},
    {.kind = Kind::Image, .name = "Image3", .index = 1, .container = Container::SceneBox, .geometry = {9840, 240, 615, 975}, .picture = Picture::Child, .stack = 10},
    {.kind = Kind::Image, .name = "Image3", .index = 2, .container = Container::SceneBox, .geometry = {10200, 240, 615, 975}, .picture = Picture::Child, .stack = 17},
    {.kind = Kind::Image, .name = "Image3", .index = 3, .container = Container::SceneBox, .geometry = {11640, 1680, 615, 975}, .picture = Picture::Child, .stack = 22},
    {.kind = Kind::Image, .name = "Image3", .index = 4, .container = Container::SceneBox, .geometry = {10800, 240, 615, 975}, .picture = Picture::Child, .stack = 16},
    {.kind = Kind::Image, .name = "Image3", .index = 5, .container = Container::SceneBox, .geometry = {10560, 0, 615, 975}, .picture = Picture::Child, .stack = 18},
    {.kind = Kind::Image, .name = "Image3", .index = 6, .container = Container::SceneBox, .geometry = {10080, 480, 615, 975}, .picture = Picture::Child, .stack = 20},
    {.kind = Kind::Image, .name = "Image3", .index = 7, .container = Container::SceneBox, .geometry = {10200, 960, 615, 975}, .picture = Picture::Child, .stack = 19},
    {.kind = Kind::Image, .name = "Image3", .index = 8, .container = Container::SceneBox, .geometry = {10800, 840, 615, 975}, .picture = Picture::Child, .stack = 14},
    {.kind = Kind::Image, .name = "Image3", .index = 9, .container = Container::SceneBox, .geometry = {9600, 0, 615, 975}, .picture = Picture::Child, .stack = 11},
    {.kind = Kind::Image, .name = "Image3", .index = 10, .container = Container::SceneBox, .geometry = {11040, 1560, 615, 975}, .picture = Picture::Child, .stack = 23},
    {.kind = Kind::Image, .name = "Image3", .index = 11, .container = Container::SceneBox, .geometry = {10560, 1200, 615, 975}, .picture = Picture::Child, .stack = 13},
    {.kind = Kind::Image, .name = "Image3", .index = 12, .container = Container::SceneBox, .geometry = {11280, 0, 615, 975}, .picture = Picture::Child, .stack = 21},
    {.kind = Kind::Image, .name = "Image3", .index = 13, .container = Container::SceneBox, .geometry = {11040, 600, 615, 975}, .picture = Picture::Child, .stack = 15},
    {.kind = Kind::Image, .name = "Image3", .index = 14, .container = Container::SceneBox, .geometry = {10560, 1920, 615, 975}, .picture = Picture::Child, .stack = 12},
    {.kind = Kind::Image, .name = "Image3", .index = 15, .container = Container::SceneBox, .geometry = {11640, 720, 615, 975}, .picture = Picture::Child, .stack = 9},
    {.kind = Kind::Image, .name = "Image3", .index = 16, .container = Container::SceneBox, .geometry = {11400, 1080, 615, 975}, .picture = Picture::Child, .stack = 8},
    {.kind = Kind::Image, .name = "Image3", .index = 17, .container = Container::SceneBox, .geometry = {11640, 0, 615, 975}, .picture = Picture::Child, .stack = 24},
}};
// clang-format on

int captionPixels(const Font& font, double zoom)
{
    return std::max(1, int(std::lround(double(font.points) * 96.0 / 72.0 * zoom)));
}

int find(std::string_view name, int index)
{
    for (int i = 0; i < kElementCount; ++i) {
        if (kElements[i].name == name && kElements[i].index == index)
            return i;
    }
    return -1;
}

} // namespace scene
