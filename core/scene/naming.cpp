// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "naming.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace scene {

// Turns elements and writes into text, keeping no state between calls. A write's line is put
// together from the element's name, the property's name and the value, with positions going
// through numberText. The value is read from the form, because the Write itself carries only the
// state before it. An element outside a control array has a negative index and is named without
// parentheses.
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

// Splits the float into sign, m and e, expands it to exact decimal digits, rounds those to 17 and
// places the point. For 0.5, m is 8388608 and e is -24; m·5^24 is a 5 followed by 23 zeros, the
// exponent comes to -1, and the result is "0.5".
std::string numberText(float v)
{
    std::uint32_t bits; // libc++ 14 has no std::bit_cast
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    const std::string sign = bits >> 31 ? "-" : "";
    const std::uint32_t field = (bits >> 23) & 0xff, fraction = bits & 0x7fffff;
    if (field == 0xff)
        return sign + (fraction ? "nan" : "inf");
    if (field == 0 && fraction == 0)
        return sign + "0";
    // v is m·2^e exactly; its decimal digits are those of m·2^e, or of m·5^-e with the
    // point -e places from the right, worked out in a big number of base 10^9.
    const std::uint32_t m = field ? fraction | 0x800000 : fraction;
    // 150 is the exponent bias of 127 plus the 23 fraction bits that m takes in as whole units, so
    // 1.0 has e = -23. Subnormals have no implied top bit and share the fixed exponent -149.
    const int e = field ? int(field) - 150 : -149;
    std::vector<std::uint32_t> big{m}; // lowest limb first
    auto times = [&big](std::uint32_t factor, int count) {
        for (int i = 0; i < count; ++i) {
            std::uint64_t carry = 0;
            for (std::uint32_t& limb : big) {
                carry += std::uint64_t(limb) * factor;
                limb = std::uint32_t(carry % 1000000000);
                carry /= 1000000000;
            }
            // The factor is 2 or 5, so the carry left over is below 5 and one new limb holds it.
            if (carry)
                big.push_back(std::uint32_t(carry));
        }
    };
    times(e >= 0 ? 2 : 5, e >= 0 ? e : -e);
    std::string digits = std::to_string(big.back());
    // Lower limbs need their leading zeros back: limbs {5, 1} stand for 1000000005, not 15.
    for (std::size_t i = big.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(big[i]);
        digits += std::string(9 - limb.size(), '0') + limb;
    }
    int exponent = int(digits.size()) - 1 + std::min(e, 0); // of the first digit
    // To 17 significant digits, the nearest, a tie to the even one.
    constexpr std::size_t kDigits = 17;
    if (digits.size() > kDigits) {
        const char next = digits[kDigits];
        const bool beyond = digits.find_first_not_of('0', kDigits + 1) != std::string::npos;
        // An exact half, a 5 with only zeros after it, rounds up only when the last kept digit is
        // odd.
        const bool up = next > '5' || (next == '5' && (beyond || (digits[kDigits - 1] - '0') % 2));
        digits.resize(kDigits);
        if (up) {
            std::size_t i = kDigits;
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            // Every kept digit was a 9 and is now 0. A leading 1 replaces the last zero, so the
            // length stays 17 and the exponent grows by one.
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    // Zero has already returned above, so a nonzero digit is always found here.
    digits.erase(digits.find_last_not_of('0') + 1);
    // %g: as a plain decimal where the exponent is from -4 to 16, otherwise with it.
    if (exponent >= -4 && exponent < int(kDigits)) {
        if (exponent < 0)
            return sign + "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
        const auto whole = std::size_t(exponent) + 1;
        // Puts back the zeros stripped above: 9840 arrives as "984" with exponent 3, so whole is 4
        // and one zero is added.
        if (digits.size() <= whole)
            return sign + digits + std::string(whole - digits.size(), '0');
        return sign + digits.substr(0, whole) + "." + digits.substr(whole);
    }
    // The exponent gets at least two digits, as printf writes it: -5 becomes "e-05".
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    return sign + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") +
           (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
}

namespace {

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
    // Handled before the state lookup, since kFormId is -1 and no index into the form's states.
    if (w.element == kFormId)
        return nameOf(w.element) + ".Caption=" + form.Caption();
    // This is the state at the time of the call, so a write has to be described before a later one
    // changes the same property.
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
        value = numberText(s.left);
        break;
    case Property::Top:
        value = numberText(s.top);
        break;
    case Property::Value:
        value = std::to_string(s.value);
        break;
    case Property::FillStyle:
        value = std::to_string(s.fillStyle);
        break;
    case Property::X2:
        value = numberText(s.x2);
        break;
    case Property::Y2:
        value = numberText(s.y2);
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
        // Padded to two digits: drawing 3 gives "child-03", 12 gives "child-12".
        const std::string k = std::to_string(e.drawing);
        return "child-" + std::string(k.size() < 2 ? "0" : "") + k;
    }
    case Picture::None:
        break;
    }
    return {};
}

} // namespace scene
