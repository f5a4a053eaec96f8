// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Layouts made by hand for particular problems. The rule's layout is regular; the lesson's
// own example was drawn by hand long before it, with its berths a few twips apart, its
// crowd of eighteen arranged child by child and its count moving as the board counts. It is
// kept exactly, as data: where each element of the scene box stands and how it is stacked,
// and where the runs' progress marks go.

#include "layout.h"

#include <span>

namespace scene {

namespace {

struct Placed {
    std::string_view name;
    std::int16_t index;
    std::array<int, 4> geometry;
    int stack;
};

struct HandMade {
    problem::Problem problem;
    std::span<const Placed> elements;
    // By row: the progress marks' place after each child, and each leftover child's walk.
    std::array<std::span<const float>, 2> progress;
    std::array<std::span<const std::array<float, 2>>, 2> spotAim;
};

// clang-format off
constexpr Placed kExample[] = {
    {"Image2", 0, {600, 360, 1200, 720}, 65},
    {"Image2", 1, {1800, 360, 1200, 720}, 64},
    {"Image2", 2, {5400, 360, 1200, 720}, 63},
    {"Image2", 3, {600, 2640, 2085, 1245}, 62},
    {"Image2", 4, {2640, 2640, 2085, 1245}, 61},
    {"Image2", 5, {7740, 2640, 2085, 1245}, 60},
    {"Shape1", 0, {600, 700, 375, 375}, 59},
    {"Shape1", 1, {1010, 700, 375, 375}, 58},
    {"Shape1", 2, {1410, 700, 375, 375}, 57},
    {"Shape1", 3, {1800, 720, 375, 375}, 56},
    {"Shape1", 4, {2200, 720, 375, 375}, 55},
    {"Shape1", 5, {2600, 720, 375, 375}, 54},
    {"Shape1", 6, {5400, 705, 375, 375}, 53},
    {"Shape1", 7, {5800, 720, 375, 375}, 52},
    {"Shape1", 8, {6200, 700, 375, 375}, 51},
    {"Shape1", 9, {600, 3480, 375, 375}, 50},
    {"Shape1", 10, {1010, 3480, 375, 375}, 49},
    {"Shape1", 11, {1410, 3480, 375, 375}, 48},
    {"Shape1", 12, {1820, 3480, 375, 375}, 47},
    {"Shape1", 13, {2220, 3480, 375, 375}, 46},
    {"Shape1", 14, {2640, 3480, 375, 375}, 45},
    {"Shape1", 15, {3060, 3480, 375, 375}, 44},
    {"Shape1", 16, {3470, 3480, 375, 375}, 43},
    {"Shape1", 17, {3880, 3480, 375, 375}, 42},
    {"Shape1", 18, {4300, 3480, 375, 375}, 41},
    {"Shape1", 19, {7760, 3480, 375, 375}, 40},
    {"Shape1", 20, {8190, 3480, 375, 375}, 39},
    {"Shape1", 21, {8600, 3480, 375, 375}, 38},
    {"Shape1", 22, {9010, 3480, 375, 375}, 37},
    {"Shape1", 23, {9420, 3480, 375, 375}, 36},
    {"Shape2", 0, {6625, 720, 375, 375}, 5},
    {"Shape2", 1, {7025, 720, 375, 375}, 4},
    {"Shape2", 2, {7425, 720, 375, 375}, 3},
    {"Shape2", 3, {7825, 720, 375, 375}, 2},
    {"Shape2", 4, {8225, 720, 375, 375}, 1},
    {"Shape2", 5, {8625, 720, 375, 375}, 0},
    {"Label2", 0, {3840, 600, 855, 555}, 28},
    {"Label2", 1, {5760, 3000, 1080, 720}, 27},
    {"Line1", 0, {600, 1560, 600, 2040}, 35},
    {"Line1", 1, {6600, 1560, 6600, 2040}, 33},
    {"Line2", 0, {600, 1800, 6600, 1800}, 34},
    {"Line1", 2, {600, 1560, 600, 2040}, 32},
    {"Line2", 2, {600, 1750, 615, 1765}, 7},
    {"Line1", 3, {600, 4200, 600, 4680}, 31},
    {"Line1", 4, {9840, 4200, 9840, 4680}, 29},
    {"Line2", 1, {600, 4440, 9840, 4440}, 30},
    {"Line1", 5, {600, 4200, 600, 4680}, 26},
    {"Line2", 3, {600, 4400, 615, 4415}, 6},
    {"Image3", 0, {9840, 240, 615, 975}, 25},
    {"Image3", 1, {9840, 240, 615, 975}, 10},
    {"Image3", 2, {10200, 240, 615, 975}, 17},
    {"Image3", 3, {11640, 1680, 615, 975}, 22},
    {"Image3", 4, {10800, 240, 615, 975}, 16},
    {"Image3", 5, {10560, 0, 615, 975}, 18},
    {"Image3", 6, {10080, 480, 615, 975}, 20},
    {"Image3", 7, {10200, 960, 615, 975}, 19},
    {"Image3", 8, {10800, 840, 615, 975}, 14},
    {"Image3", 9, {9600, 0, 615, 975}, 11},
    {"Image3", 10, {11040, 1560, 615, 975}, 23},
    {"Image3", 11, {10560, 1200, 615, 975}, 13},
    {"Image3", 12, {11280, 0, 615, 975}, 21},
    {"Image3", 13, {11040, 600, 615, 975}, 15},
    {"Image3", 14, {10560, 1920, 615, 975}, 12},
    {"Image3", 15, {11640, 720, 615, 975}, 9},
    {"Image3", 16, {11400, 1080, 615, 975}, 8},
    {"Image3", 17, {11640, 0, 615, 975}, 24},
};

// The upper count moves 400 twips a child, but the three children at "・・・" each stand
// for a third of the hidden tents' 2300 twips; the lower moves 620 twips a child there.
constexpr float kExampleUpper[] = {1100, 1500, 1900, 2300, 2700, 3100, 3866.69995f, 4633.3999f, 5400.1001f, 5800, 6200, 6600, 7000, 7400, 7800, 8200, 8600, 9000};
constexpr float kExampleLower[] = {1100, 1500, 1900, 2300, 2700, 3100, 3500, 3900, 4300, 4700, 5320, 5940, 6560, 7180, 7800, 8200, 8600, 9000};
// The six left over walk 390 twips apart, to stand over the spots 400 apart.
constexpr std::array<float, 2> kExampleSpots[] = {{6590, 360}, {6980, 360}, {7370, 360}, {7760, 360}, {8150, 360}, {8540, 360}};
// clang-format on

constexpr HandMade kHandMade[] = {
    {problem::kDefault, kExample, {kExampleUpper, kExampleLower}, {kExampleSpots, {}}},
};

} // namespace

void placeByHand(Scene& s)
{
    for (const HandMade& made : kHandMade) {
        if (made.problem != s.problem)
            continue;
        for (const Placed& p : made.elements) {
            ElementInfo& e = s.elements.at(std::size_t(s.find(p.name, p.index)));
            e.geometry = p.geometry;
            e.stack = p.stack;
        }
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            Row& row = s.rows[r];
            row.progress.assign(made.progress[r].begin(), made.progress[r].end());
            row.spotAim.assign(made.spotAim[r].begin(), made.spotAim[r].end());
        }
    }
}

} // namespace scene
