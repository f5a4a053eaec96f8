// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "pictures.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace pictures {

// pictures/pictures.txt as the build compiled it in (picture-template.cpp).
extern const std::string_view kTemplate;

namespace {

// Turns a line-based template into SVG text. parse() sorts the lines into parts, pictures and
// default slots; drawFrom() then walks one picture's words in order, setting slots and appending
// each part with fill(), which leaves arithmetic to Expression. Names, words and slot values are
// views into the parsed text, so that text must outlive the Template. The compiled-in template is
// parsed once and shared by svg() and names(), while draw() parses its own text on each call.
struct Template {
    // Each part's text with its lines joined and its line breaks in place.
    std::map<std::string_view, std::string, std::less<>> parts;
    // Each picture's words, in the order they are read.
    std::vector<std::pair<std::string_view, std::vector<std::string_view>>> pictures;
    // Slots every picture starts with.
    std::vector<std::string_view> defaults;
    // The first problem parsing met, empty when there was none; drawFrom() draws no picture at all
    // while it is set.
    std::string error;
};

// The carriage return counts as space, so a template with CRLF line ends parses like one with LF.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || isDigit(c);
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The words of a line: runs of non-space, where slot="a value" keeps its spaces.
void words(std::string_view line, std::vector<std::string_view>& out)
{
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        if (i == line.size())
            break;
        const std::size_t start = i;
        // A quote only switches whether spaces end the word and stays in it: t="a b" x=1 gives
        // t="a b" and x=1. setSlot() takes the quotes off later.
        bool quoted = false;
        while (i < line.size() && (quoted || !isSpace(line[i]))) {
            if (line[i] == '"')
                quoted = !quoted;
            ++i;
        }
        out.push_back(line.substr(start, i - start));
    }
}

Template parse(std::string_view text)
{
    Template t;
    enum class In { Nothing, Part, Picture } in = In::Nothing;
    std::string_view name;
    std::string body;
    std::vector<std::string_view> said;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, eol));
        // A last line without a newline needs its own case: npos + 1 wraps to 0, which would
        // remove nothing and loop forever.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++lineNumber;
        // Must come before the test for blank lines and #, since inside a part a line starting
        // with # is drawing text and not a comment.
        if (in == In::Part) {
            if (line == "end") {
                // Of two parts with one name the first stays, as emplace does not overwrite. The
                // body is cleared afterwards because a moved-from string has no promised content.
                t.parts.emplace(name, std::move(body));
                body.clear();
                in = In::Nothing;
                continue;
            }
            // A part's lines are joined as they stand; \n is a line break of the picture, \s
            // a space that a trimmed line would lose.
            for (std::size_t i = 0; i < line.size(); ++i) {
                const char next = i + 1 < line.size() ? line[i + 1] : '\0';
                if (line[i] == '\\' && (next == 'n' || next == 's')) {
                    body += next == 'n' ? '\n' : ' ';
                    ++i;
                } else {
                    body += line[i];
                }
            }
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        if (in == In::Picture) {
            if (line == "end") {
                t.pictures.emplace_back(name, std::move(said));
                said.clear();
                in = In::Nothing;
            } else {
                words(line, said);
            }
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space));
        if (keyword == "default") {
            words(rest, t.defaults);
        } else if ((keyword == "part" || keyword == "picture") && !rest.empty()) {
            in = keyword == "part" ? In::Part : In::Picture;
            name = rest;
        } else if (t.error.empty()) {
            // Parsing goes on after a bad line, but only the first is reported. A part or picture
            // keyword without a name ends up here too.
            t.error = "line " + std::to_string(lineNumber) + ": " + std::string(line);
        }
    }
    if (in != In::Nothing && t.error.empty())
        t.error = std::string(name) + " has no end";
    return t;
}

// A number as exact decimals: millionths, so that moving, scaling and mirroring the
// coordinates of a part (written with two decimals at most) gives exactly the digits a
// person would write, with no rounding of binary fractions.
using Decimal = std::int64_t;
// One unit in millionths: 1.25 is held as 1'250'000.
constexpr Decimal kOne = 1'000'000;

// Accepts an optional minus, at least one digit, and a point only with one to six digits after it:
// "-2.5" gives -2'500'000, while ".5", "1." and "+3" give nullopt.
std::optional<Decimal> readDecimal(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    if (s.empty() || !isDigit(s.front()))
        return std::nullopt;
    Decimal whole = 0;
    std::size_t i = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        whole = whole * 10 + (s[i] - '0');
        // Tested after each digit, so whole cannot overflow on a long run of digits, and whole *
        // kOne below stays near 10^15, well inside 64 bits.
        if (whole > 1'000'000'000)
            return std::nullopt;
    }
    Decimal fraction = 0, unit = kOne;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (i == s.size())
            return std::nullopt;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            // The unit falls from 100'000 for the first decimal to 1 for the sixth: ".25" adds
            // 200'000 and 50'000. A seventh digit brings it to 0 and is refused, even if that
            // digit is 0.
            unit /= 10;
            if (unit == 0)
                return std::nullopt; // finer than millionths
            fraction += (s[i] - '0') * unit;
        }
    }
    if (i != s.size())
        return std::nullopt;
    const Decimal v = whole * kOne + fraction;
    return negative ? -v : v;
}

std::string written(Decimal v)
{
    // The sign is written apart from the digits because the whole part of -0.5 is 0 and would lose
    // it.
    std::string s = v < 0 ? "-" : "";
    const Decimal a = v < 0 ? -v : v;
    s += std::to_string(a / kOne);
    Decimal fraction = a % kOne;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Puts back the leading zeros that to_string drops: 1'050'000 has the fraction 50000,
        // padded to 050000 and then cut to 05, giving "1.05".
        digits.insert(0, 6 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        s += '.' + digits;
    }
    return s;
}

using Slots = std::map<std::string_view, std::string_view, std::less<>>;

// Works out an expression of slots and numbers: + - * / and brackets.
class Expression
{
public:
    Expression(std::string_view text, const Slots& slots) : text_(text), slots_(slots) {}

    // The whole text must be used up, so "2)" or "a b" gives nullopt. at_ is not set back, so an
    // Expression serves for one call.
    std::optional<Decimal> value()
    {
        const auto v = sum();
        skipSpace();
        if (!v || at_ != text_.size())
            return std::nullopt;
        return v;
    }

private:
    void skipSpace()
    {
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
    }
    // Steps over spaces even when c is not there, which lets callers try one operator after
    // another.
    bool take(char c)
    {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Works from left to right, so 10 - 4 - 3 is 3. A failed operand empties v, which ends the
    // loop and passes the failure up.
    std::optional<Decimal> sum()
    {
        auto v = product();
        while (v) {
            if (take('+')) {
                const auto w = product();
                v = w ? std::optional(*v + *w) : std::nullopt;
            } else if (take('-')) {
                const auto w = product();
                v = w ? std::optional(*v - *w) : std::nullopt;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<Decimal> product()
    {
        auto v = unary();
        while (v) {
            const bool times = take('*');
            if (!times && !take('/'))
                break;
            const auto w = unary();
            // A zero divisor is refused here, before it can reach the remainder below.
            if (!w || (!times && *w == 0))
                return std::nullopt;
            // In millionths, a product has twelve decimals and a quotient none: either is
            // brought back to six, and only where that is exact.
            const __int128 p =
                times ? static_cast<__int128>(*v) * *w : static_cast<__int128>(*v) * kOne;
            // The 128 bits are needed: 10'000 * 10'000 is already 10^20 before it is scaled back,
            // beyond 64 bits.
            const __int128 d = times ? kOne : *w;
            // 1 / 8 gives 10^12 / 8'000'000 = 125'000, or 0.125, but 1 / 3 leaves a remainder.
            // Each step must be exact by itself, so 10 / 3 * 3 fails where 10 * 3 / 3 works.
            if (p % d != 0)
                return std::nullopt; // finer than millionths
            v = static_cast<Decimal>(p / d);
        }
        return v;
    }
    std::optional<Decimal> unary()
    {
        if (take('-')) {
            const auto v = unary();
            return v ? std::optional(-*v) : std::nullopt;
        }
        if (take('(')) {
            const auto v = sum();
            return v && take(')') ? v : std::nullopt;
        }
        skipSpace();
        const std::size_t start = at_;
        if (at_ < text_.size() && isDigit(text_[at_])) {
            // Gathers digits and points loosely; readDecimal() refuses a run such as 1.2.3.
            while (at_ < text_.size() && (isDigit(text_[at_]) || text_[at_] == '.'))
                ++at_;
            return readDecimal(text_.substr(start, at_ - start));
        }
        while (at_ < text_.size() && isNameChar(text_[at_]))
            ++at_;
        const auto slot = slots_.find(text_.substr(start, at_ - start));
        // An empty name means no operand stood here, as after the plus in "3 +".
        if (at_ == start || slot == slots_.end())
            return std::nullopt;
        // A slot used in arithmetic must hold a plain number; a value that is itself an expression
        // is not worked out.
        return readDecimal(slot->second);
    }

    std::string_view text_;
    // Held by reference, so the slots must outlive the Expression.
    const Slots& slots_;
    std::size_t at_ = 0;
};

bool isName(std::string_view s)
{
    if (s.empty() || isDigit(s.front()))
        return false;
    for (char c : s)
        if (!isNameChar(c))
            return false;
    return true;
}

// A part's text with its slots filled in; false where a slot is missing or an expression
// cannot be worked out exactly.
bool fill(std::string_view part, const Slots& slots, std::string& out, std::string& error)
{
    for (std::size_t i = 0; i < part.size();) {
        const std::size_t open = part.find('{', i);
        // Without a further brace open is npos, and substr cuts the oversized length down to the
        // rest of the part.
        out.append(part.substr(i, open - i));
        if (open == std::string_view::npos)
            break;
        const std::size_t close = part.find('}', open);
        if (close == std::string_view::npos) {
            error = "an unclosed { in " + std::string(part.substr(open, 40));
            return false;
        }
        const std::string_view expression = part.substr(open + 1, close - open - 1);
        // A bare name copies the slot's text unchanged, so it may hold a colour or a caption.
        // Anything else, even { x } with spaces, is arithmetic and comes out through written(),
        // where 1.50 becomes 1.5.
        if (isName(expression)) {
            const auto slot = slots.find(expression);
            if (slot == slots.end()) {
                error = "no slot " + std::string(expression);
                return false;
            }
            // The value is not scanned again, so a brace inside it is drawn as it stands.
            out.append(slot->second);
        } else {
            const auto v = Expression(expression, slots).value();
            if (!v) {
                error = "cannot work out {" + std::string(expression) + "}";
                return false;
            }
            out.append(written(*v));
        }
        i = close + 1;
    }
    return true;
}

void setSlot(Slots& slots, std::string_view word)
{
    // Splits at the first equals sign, so the value may contain more of them.
    const std::size_t eq = word.find('=');
    std::string_view value = word.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    slots[word.substr(0, eq)] = value;
}

std::string drawFrom(const Template& t, std::string_view name, std::string* error)
{
    std::string why = t.error;
    std::string out;
    if (why.empty()) {
        const auto picture = std::find_if(t.pictures.begin(), t.pictures.end(),
                                          [&](const auto& p) { return p.first == name; });
        if (picture == t.pictures.end()) {
            why = "no picture " + std::string(name);
        } else {
            Slots slots;
            // Defaults go in first so that the picture's own words can override them; the map is
            // new for each drawing, so nothing carries over from another picture.
            for (std::string_view word : t.defaults)
                setSlot(slots, word);
            // Order counts: a slot affects only the parts after it. With x=0 tent x=9 tent, the
            // same part is drawn at both values.
            for (std::string_view word : picture->second) {
                if (word.find('=') != std::string_view::npos) {
                    setSlot(slots, word);
                    continue;
                }
                const auto part = t.parts.find(word);
                if (part == t.parts.end()) {
                    why = "no part " + std::string(word);
                    break;
                }
                if (!fill(part->second, slots, out, why)) {
                    why = std::string(word) + ": " + why;
                    break;
                }
            }
        }
    }
    if (!why.empty()) {
        // The message runs from picture to part to cause, as in "title: tent: no slot x". Text
        // already drawn into out is dropped, so a caller never gets half a picture.
        if (error)
            *error = std::string(name) + ": " + why;
        return {};
    }
    return out;
}

const Template& compiledIn()
{
    // Parsed on the first call and kept until the program ends; C++ makes this initialisation
    // happen once even with several threads.
    static const Template t = parse(kTemplate);
    return t;
}

} // namespace

// Passes no place for an error, so a faulty template shows only as an empty string.
std::string svg(std::string_view name) { return drawFrom(compiledIn(), name, nullptr); }

std::vector<std::string_view> names()
{
    std::vector<std::string_view> all;
    for (const auto& p : compiledIn().pictures)
        all.push_back(p.first);
    return all;
}

std::string_view source() { return kTemplate; }

std::string draw(std::string_view text, std::string_view name, std::string* error)
{
    // The temporary Template lasts until drawFrom() has returned a string of its own, so the
    // caller's text is not needed afterwards.
    return drawFrom(parse(text), name, error);
}

} // namespace pictures
