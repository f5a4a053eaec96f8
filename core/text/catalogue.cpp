// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "catalogue.h"

#include "catalogue-data.h"

#include <algorithm>
#include <cctype>

namespace text {

namespace {

// Japanese until another language is chosen.
const data::Language*& chosen()
{
    // The one state this code keeps. Returning the pointer by reference lets setLanguage()
    // redirect it, and as it starts at the first entry and is only ever set to another entry, it
    // is never null.
    static const data::Language* language = &data::kLanguages.front();
    return language;
}

// Context first, then wording: the order the catalogue's entries must be sorted in, or the binary
// search in find() misses texts that are there.
bool before(const data::Entry& e, const Text& t)
{
    return e.context != t.context ? e.context < t.context : e.id < t.id;
}

// The default argument is evaluated at each call, so a lookup without a language follows the
// latest setLanguage().
const data::Entry* find(const Text& t, const data::Language& in = *chosen())
{
    const auto& entries = in.entries;
    const auto it = std::lower_bound(entries.begin(), entries.end(), t, before);
    // lower_bound gives the first entry not before t, which may be a different text or the end.
    if (it == entries.end() || it->context != t.context || it->id != t.id)
        return nullptr;
    return &*it;
}

// "en-GB" and "en_GB.UTF-8" are English: the language part, in lower case.
std::string languagePart(std::string_view tag)
{
    std::string part;
    for (char c : tag) {
        if (c == '-' || c == '_' || c == '.' || c == '@')
            break;
        // tolower() is undefined for negative values, which a plain char above 0x7F can be.
        part += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return part;
}

} // namespace

std::string_view tr(Text t)
{
    const data::Entry* e = find(t);
    // An entry with an empty first form counts as untranslated.
    return e && !e->forms[0].empty() ? e->forms[0] : t.id;
}

std::string_view trn(Text t, unsigned long n)
{
    const data::Entry* e = find(t);
    const std::string_view plural = t.plural.empty() ? t.id : t.plural;
    // Untranslated, 1 takes the id and 0 or 2 the plural, which is the id again when none was
    // given.
    if (!e || e->forms[0].empty())
        return n == 1 ? t.id : plural;
    // A form number past the stored forms falls back to the last: form 2 of an entry with two
    // becomes 1.
    const unsigned long form = std::min<unsigned long>(chosen()->plural(n), e->count - 1);
    return e->forms[form];
}

std::span<const std::string_view> languages() { return data::kCodes; }

std::string_view trIn(std::string_view code, Text t)
{
    for (const data::Language& l : data::kLanguages)
        if (l.code == code) {
            const data::Entry* e = find(t, l);
            return e && !e->forms[0].empty() ? e->forms[0] : t.id;
        }
    return t.id;
}

std::string_view pick(std::span<const std::string> preferred)
{
    // The order of preference wins: every form of one tag is tried before the next tag. The result
    // views kCodes, not the caller's strings, so it outlives them.
    for (const std::string& tag : preferred) {
        // The whole tag first, for a catalogue such as "qps-ploc", then its language part.
        for (const std::string& candidate : {tag, languagePart(tag)})
            for (std::string_view code : data::kCodes)
                if (candidate == code)
                    return code;
    }
    return data::kCodes.front();
}

bool setLanguage(std::string_view code)
{
    for (const data::Language& l : data::kLanguages)
        if (l.code == code) {
            chosen() = &l;
            return true;
        }
    return false;
}

std::string_view language() { return chosen()->code; }

} // namespace text
