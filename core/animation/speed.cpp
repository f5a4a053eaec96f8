// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "speed.h"

#include "scene/description.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace animation {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The characters a number is read from, taken one at a time from the text in place, blanks
// left out: ASCII as it is, the ideographic space U+3000 and the full-width forms
// U+FF01…U+FF5E as their ASCII forms. Any other character, or a byte that starts none of
// these, reads as DEL, which no number has, and so does the end of the text. Only exact,
// well-formed byte sequences are matched, so overlong or broken UTF-8 never passes for a
// digit. Nothing is copied: a step reads the speed box's text where the model keeps it,
// and reading stops where the number ends, so whatever follows the number costs nothing.
class NumberCharacters
{
public:
    explicit NumberCharacters(std::string_view text) : text_(text) {}

    char next()
    {
        for (;;) {
            const char c = decode();
            if (!isBlank(c))
                return c;
        }
    }

private:
    char decode()
    {
        const auto byte = [&](std::size_t k) {
            return at_ + k < text_.size() ? static_cast<unsigned char>(text_[at_ + k]) : 0u;
        };
        if (at_ >= text_.size())
            return kNone;
        const unsigned b0 = byte(0), b1 = byte(1), b2 = byte(2);
        if (b0 < 0x80) {
            at_ += 1;
            return char(b0);
        }
        if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) {
            at_ += 3;
            return ' ';
        }
        if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
            at_ += 3;
            return char(0x21 + (b2 - 0x81)); // U+FF01…U+FF3F: "！" … "＿"
        }
        if (b0 == 0xEF && b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
            at_ += 3;
            return char(0x60 + (b2 - 0x80)); // U+FF40…U+FF5E: "｀" … "～"
        }
        // What follows cannot matter: the number has ended.
        at_ = text_.size();
        return kNone;
    }

    static constexpr char kNone = '\x7f';
    std::string_view text_;
    std::size_t at_ = 0;
};

// Significant digits kept of a mantissa. Any decimal number rounds to the same double as
// its first 800 significant digits followed by a 1 when a nonzero digit was dropped: a
// number halfway between two doubles has at most 767 significant digits, so none lies
// between the two.
constexpr std::size_t kKeptDigits = 800;

} // namespace

double numericValue(std::string_view text)
{
    NumberCharacters in(text);
    char c = in.next();

    // The longest leading part of the form sign? digits [. digits] [e sign? digits], read as
    // its significant digits and the decimal exponent of the first of them.
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = in.next();
    }
    std::array<char, kKeptDigits + 32> buffer; // only what is written is read
    std::size_t kept = 0;
    bool dropped = false;
    bool point = false;
    // The number's order of magnitude before the exponent part: it is 0.ddd × 10^order.
    long long order = 0;
    bool significant = false;
    bool digits = false;
    for (;; c = in.next()) {
        if (isDigit(c)) {
            digits = true;
            if (c != '0')
                significant = true;
            if (!significant) {
                if (point)
                    --order;
                continue;
            }
            if (!point)
                ++order;
            if (kept < kKeptDigits)
                buffer[kept++] = c;
            else
                dropped = dropped || c != '0';
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    if (!significant)
        return negative ? -0.0 : 0.0;
    long long exponent = 0;
    if (c == 'e' || c == 'E') {
        c = in.next();
        bool expNegative = false;
        if (c == '+' || c == '-') {
            expNegative = c == '-';
            c = in.next();
        }
        // Without a digit the "e" is not part of the number, and nothing after it counts.
        for (; isDigit(c); c = in.next())
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (expNegative)
            exponent = -exponent;
    }

    if (dropped)
        buffer[kept++] = '1';
    // ddd × 10^(order + exponent - number of digits kept).
    const auto [end, written] =
        std::to_chars(buffer.data() + kept + 1, buffer.data() + buffer.size(),
                      order + exponent - static_cast<long long>(kept));
    buffer[kept] = 'e';
    double value = 0.0;
    const auto [ptr, ec] =
        fast_float::from_chars(buffer.data(), end, value, fast_float::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // fast_float 3 gives ±infinity or 0 without an error, later versions report the range
        // as std::from_chars does.
        value = order - 1 + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (written != std::errc() || ec != std::errc() || ptr != end) {
        // The buffer holds a number of the reader's own form; should it still be refused,
        // the text reads as having no number.
        value = 0.0;
    }
    return negative ? -value : value;
}

std::int32_t delayFromValue(double value)
{
    const double product = value * 10.0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(product))
        return 0;
    if (product <= lo)
        return std::numeric_limits<std::int32_t>::min();
    if (product >= hi)
        return std::numeric_limits<std::int32_t>::max();
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    return static_cast<std::int32_t>(std::nearbyint(product));
}

std::int32_t speedBoxDelay(std::string_view text) { return delayFromValue(numericValue(text)); }

namespace {

int entryEqualTo(std::string_view text)
{
    for (std::size_t i = 0; i < scene::kSpeedList.size(); ++i)
        if (scene::kSpeedList[i] == text)
            return int(i);
    return -1;
}

} // namespace

int speedListStep(std::string_view text, int direction)
{
    const int count = int(scene::kSpeedList.size());
    if (const int at = entryEqualTo(text); at >= 0) {
        const int next = at + (direction > 0 ? 1 : -1);
        return next >= 0 && next < count ? next : -1;
    }
    const double value = numericValue(text);
    int found = -1;
    for (int i = 0; i < count; ++i) {
        const double entry = numericValue(scene::kSpeedList[std::size_t(i)]);
        if (direction > 0 && entry > value)
            return i;
        if (direction < 0 && entry < value)
            found = i;
    }
    return found;
}

int speedListEntryFor(std::string_view text)
{
    if (const int at = entryEqualTo(text); at >= 0)
        return at;
    const double value = numericValue(text);
    for (std::size_t i = 0; i < scene::kSpeedList.size(); ++i)
        if (numericValue(scene::kSpeedList[i]) >= value)
            return int(i);
    return int(scene::kSpeedList.size()) - 1;
}

} // namespace animation
