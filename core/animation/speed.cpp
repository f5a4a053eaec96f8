// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "speed.h"

#include "scene/description.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <limits>
#include <string>

namespace animation {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The characters a number is read from, blanks left out: ASCII as it is, the ideographic
// space U+3000 and the full-width forms U+FF01…U+FF5E as their ASCII forms. The first
// other character, or a byte that starts none of these, becomes DEL, which no number has;
// what follows it cannot matter, so it is not looked at. Only exact, well-formed byte
// sequences are matched, so overlong or broken UTF-8 never passes for a digit.
std::string numberCharacters(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
        };
        char c = 0;
        if (byte(0) < 0x80) {
            c = char(byte(0));
            i += 1;
        } else if (byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
            c = ' ';
            i += 3;
        } else if (byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0x81 && byte(2) <= 0xBF) {
            c = char(0x21 + (byte(2) - 0x81)); // U+FF01…U+FF3F: "！" … "＿"
            i += 3;
        } else if (byte(0) == 0xEF && byte(1) == 0xBD && byte(2) >= 0x80 && byte(2) <= 0x9E) {
            c = char(0x60 + (byte(2) - 0x80)); // U+FF40…U+FF5E: "｀" … "～"
            i += 3;
        } else {
            s.push_back('\x7f');
            break;
        }
        if (!isBlank(c))
            s.push_back(c);
    }
    return s;
}

} // namespace

double numericValue(std::string_view text)
{
    const std::string s = numberCharacters(text);

    // Find the longest leading part of the form sign? digits [. digits] [e sign? digits].
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t mantissa = i;
    bool point = false;
    // Decimal exponent of the first significant digit: the number's order of magnitude
    // before the exponent part. Kept to tell an overflow from an underflow below, should
    // the reader report one: fast_float 3 gives ±infinity or 0 without an error, later
    // versions report result_out_of_range as std::from_chars does.
    long long order = 0;
    bool significant = false;
    bool digits = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            digits = true;
            if (!point) {
                if (significant || s[i] != '0') {
                    significant = true;
                    ++order;
                }
            } else if (!significant) {
                if (s[i] != '0')
                    significant = true;
                else
                    --order;
            }
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    std::size_t end = i;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            expNegative = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j)
                exponent = std::min(exponent * 10 + (s[j] - '0'), 1'000'000'000LL);
            if (expNegative)
                exponent = -exponent;
            end = j;
        }
    }

    double value = 0.0;
    const char* first = s.data() + mantissa;
    const auto [ptr, ec] =
        fast_float::from_chars(first, s.data() + end, value, fast_float::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (!significant)
            value = 0.0;
        else
            value = order - 1 + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || ptr != s.data() + end) {
        // The text was checked to be of the reader's own form; should it still refuse it,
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
