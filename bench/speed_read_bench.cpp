// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// What reading the speed box costs a step, as a walk reads it: the delay from the model's
// text, for texts of every length the box can hold and one it cannot. Prints figures;
// asserts nothing.

#include "animation/speed.h"
#include "scene/description.h"
#include "scene/model.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

int main()
{
    constexpr int max = scene::kSpeedTextMax;
    const std::pair<const char*, std::string> texts[] = {
        {"\"10\"", "10"},
        {"\"10\" and letters to the box's limit", "10" + std::string(max - 2, 'x')},
        {"\"10\" and 10 MiB of letters", "10" + std::string(10 << 20, 'x')},
        {"digits to the box's limit", std::string(max, '7')},
    };
    scene::Form form;
    std::printf("%-40s %14s\n", "text in the box", "ns per read");
    for (const auto& [name, text] : texts) {
        form.Combo1.userSetText(text);
        // As many reads as half a second takes, and at least ten.
        long long sum = 0;
        int reads = 0;
        const auto t0 = std::chrono::steady_clock::now();
        double ns = 0;
        while (reads < 10 || ns < 5e8) {
            for (int i = 0; i < 10; ++i)
                sum += animation::speedBoxDelay(form.Combo1.Text());
            reads += 10;
            ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                     .count();
        }
        std::printf("%-40s %14.1f   (delay %lld ms)\n", name, ns / reads, sum / reads);
    }
    return 0;
}
