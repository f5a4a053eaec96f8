// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Fuzzes the speed box's reading: whatever the text, the program's delay must equal the one
// a second, plain reading of the same text gives, and reading must neither crash nor touch
// memory it does not own. The plain reading strips the blanks, takes the longest leading
// part that a small state machine accepts as a number, and hands that to strtod under the
// "C" locale; its rounding and clamping are written out by hand.
//
// Every input is read two ways: its bytes as the UTF-8 text the reader takes, and its bytes
// as UTF-16 code units, as the desktop edition's speed box holds them, converted to UTF-8 the
// way the desktop hands them to the reader. The plain reading decodes with Qt, a decoder of
// its own, and maps full-width forms to ASCII by code point.

#include "animation/speed.h"

#include <QString>
#include <QStringDecoder>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool digit(char c) { return c >= '0' && c <= '9'; }

// The value of the text's leading number, read plainly.
double plainValue(const std::string& text)
{
    std::string s;
    for (char c : text)
        if (!blank(c))
            s += c;

    enum State { Start, Sign, Whole, LonePoint, Fraction, Exp, ExpSign, ExpDigits };
    State state = Start;
    std::size_t accepted = 0; // length of the longest prefix that is a number
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        State next;
        switch (state) {
        case Start:
            next = (c == '+' || c == '-') ? Sign : digit(c) ? Whole : c == '.' ? LonePoint : Start;
            if (next == Start)
                goto done;
            break;
        case Sign:
            if (digit(c))
                next = Whole;
            else if (c == '.')
                next = LonePoint;
            else
                goto done;
            break;
        case Whole:
            if (digit(c))
                next = Whole;
            else if (c == '.')
                next = Fraction;
            else if (c == 'e' || c == 'E')
                next = Exp;
            else
                goto done;
            break;
        case LonePoint: // a point with no digit before it yet
            if (digit(c))
                next = Fraction;
            else
                goto done;
            break;
        case Fraction:
            if (digit(c))
                next = Fraction;
            else if (c == 'e' || c == 'E')
                next = Exp;
            else
                goto done;
            break;
        case Exp:
            if (c == '+' || c == '-')
                next = ExpSign;
            else if (digit(c))
                next = ExpDigits;
            else
                goto done;
            break;
        case ExpSign:
        case ExpDigits:
            if (digit(c))
                next = ExpDigits;
            else
                goto done;
            break;
        }
        state = next;
        if (state == Whole || state == Fraction || state == ExpDigits)
            accepted = i + 1;
    }
done:
    if (accepted == 0)
        return 0.0;
    const std::string number = s.substr(0, accepted);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size()) {
        std::fprintf(stderr, "strtod refused the accepted prefix \"%s\"\n", number.c_str());
        std::abort();
    }
    return value;
}

std::int32_t plainDelay(double value)
{
    const double p = value * 10.0;
    if (std::isnan(p))
        return 0;
    if (p >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    if (p <= -2147483649.0)
        return std::numeric_limits<std::int32_t>::min();
    // To nearest, halves to even; p is small enough here for the sum to be exact.
    double r = std::floor(p);
    const double rest = p - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    if (r > 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (r < -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// The ASCII text the reader should see: full-width forms and the ideographic space as their
// ASCII forms, anything else outside ASCII (a broken sequence decodes to U+FFFD) as a
// character no number has.
std::string asciiOf(QStringView text)
{
    std::string s;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == 0x3000)
            s += ' ';
        else if (u >= 0xFF01 && u <= 0xFF5E)
            s += char(u - 0xFEE0);
        else if (u < 0x80)
            s += char(u);
        else
            s += '?';
    }
    return s;
}

std::string shown(const std::string& s)
{
    std::string out;
    char buf[8];
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

void expectSame(const char* how, const std::string& ascii, std::int32_t program, std::int32_t plain,
                double value)
{
    if (program == plain)
        return;
    std::fprintf(stderr,
                 "%s: \"%s\" gives a delay of %ld ms, the plain reading %ld ms "
                 "(value %.17g)\n",
                 how, shown(ascii).c_str(), long(program), long(plain), value);
    std::abort();
}

// `utf8` is what the reader gets, `text` the same as Qt decodes it.
void checkText(const char* how, const std::string& utf8, QStringView text)
{
    const std::string ascii = asciiOf(text);
    const double value = animation::numericValue(utf8);
    if (std::isnan(value)) {
        std::fprintf(stderr, "%s: \"%s\" reads as NaN\n", how, shown(ascii).c_str());
        std::abort();
    }
    const std::int32_t program = animation::speedBoxDelay(utf8);
    expectSame(how, ascii, program, plainDelay(plainValue(ascii)), value);
    // Reading the text is reading its ASCII mapping.
    expectSame(how, ascii, animation::delayFromValue(value),
               animation::delayFromValue(animation::numericValue(ascii)), value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_NUMERIC, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A byte order mark is a character like any other: the reader sees the text as the front
    // end hands it over, and neither edition's conversion drops one.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    checkText("UTF-8", bytes, decoded);

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const QStringView typed(units.data(), qsizetype(units.size()));
    checkText("UTF-16", typed.toString().toStdString(), typed);
    return 0;
}
