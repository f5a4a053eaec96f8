// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "format.h"

#include "catalogue.h"

#include <vector>

namespace text {

namespace {

std::string filled(std::string_view pattern, const std::vector<std::string>& values)
{
    std::string s(pattern);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i + 1) + "}";
        const std::string& v = values[i];
        for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at + v.size()))
            s.replace(at, mark.size(), v);
    }
    return s;
}

// The characters of a UTF-8 text, one by one.
std::vector<std::string_view> characters(std::string_view s)
{
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return filled(pattern, std::vector<std::string>(values.begin(), values.end()));
}

std::string fill(std::string_view pattern, std::initializer_list<int> numbers)
{
    std::vector<std::string> digits;
    for (int n : numbers)
        digits.push_back(std::to_string(n));
    return filled(pattern, digits);
}

std::string captionNumber(int n)
{
    // TRANSLATORS: the digits 0 to 9 as the captions and names write them, in this order:
    // Japanese writes them full width (０１２…); most languages keep these.
    const auto digits = characters(tr(NC_("digits", "0123456789")));
    std::string out = n < 0 ? "-" : "";
    for (char c : std::to_string(n < 0 ? -n : n))
        out += digits.size() == 10 ? std::string(digits[std::size_t(c - '0')]) : std::string(1, c);
    return out;
}

} // namespace text
