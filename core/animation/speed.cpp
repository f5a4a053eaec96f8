// SPDX-License-Identifier: MIT
#include "speed.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace animation {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

double numericValue(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!isBlank(c))
            s.push_back(c);

    // Find the longest leading part of the form sign? digits [. digits] [e sign? digits].
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t mantissa = i;
    bool point = false;
    // Decimal exponent of the first significant digit: the number's order of magnitude
    // before the exponent part. Kept to tell an overflow from an underflow below.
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
        std::from_chars(first, s.data() + end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (!significant)
            value = 0.0;
        else
            value = order - 1 + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || ptr != s.data() + end) {
        // The text was checked to be of from_chars' own form; should it still refuse it,
        // the text reads as having no number.
        value = 0.0;
    }
    return negative ? -value : value;
}

double numericValue(QStringView text)
{
    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u == 0x3000) // ideographic space
            u = ' ';
        else if (u >= 0xFF01 && u <= 0xFF5E) // full-width forms of ASCII
            u = char16_t(u - 0xFF01 + 0x21);
        // Anything else outside ASCII ends the number, as an unknown letter would.
        ascii.push_back(u < 0x80 ? char(u) : '\x7f');
    }
    return numericValue(std::string_view(ascii));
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

std::int32_t speedBoxDelay(QStringView text) { return delayFromValue(numericValue(text)); }

} // namespace animation
