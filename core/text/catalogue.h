// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Every text a person reads or hears, in the language of the lesson. The texts are written
// in Japanese where they are used, and the translations come from the catalogues in po/,
// compiled into the program by the build: no edition reads a file at run time.
//
// A text in a table is marked with N_("…") (NC_ with a context, NP_ with a plural) so that
// xgettext finds it, and translated with tr() or trn() where it is read; a text used where
// it is written is translated at once with tr("…"). Placeholders {1}, {2} … stand where the
// numbers go (text/format.h).

#include <span>
#include <string>
#include <string_view>

namespace text {

// A text of the catalogue: its context (empty for most), its Japanese wording, and for a
// text that counts, the wording of the plural (the same in Japanese, which has one form).
struct Text {
    std::string_view context;
    std::string_view id;
    std::string_view plural{};
};
constexpr Text N_(std::string_view id) { return {{}, id}; }
// A context tells two meanings of one Japanese wording apart for a translator.
constexpr Text NC_(std::string_view context, std::string_view id) { return {context, id}; }
// A text with plural forms, chosen by a number with trn().
constexpr Text NP_(std::string_view id, std::string_view plural) { return {{}, id, plural}; }

// The text in the lesson's language; its Japanese wording where no translation is known.
std::string_view tr(Text t);
inline std::string_view tr(std::string_view id) { return tr(N_(id)); }
inline std::string_view tr(std::string_view context, std::string_view id)
{
    return tr(NC_(context, id));
}
// The form of a text for the number n, as the language counts: "1 child", "2 children".
std::string_view trn(Text t, unsigned long n);
inline std::string_view trn(std::string_view id, std::string_view plural, unsigned long n)
{
    return trn(NP_(id, plural), n);
}

// The languages there are catalogues for, Japanese first; each as BCP 47 writes it ("en").
std::span<const std::string_view> languages();
// The text in the language of that code, whichever is the lesson's: a language's own name
// for itself in a list of languages.
std::string_view trIn(std::string_view code, Text t);
// The first of the preferred languages ("en-GB", "ja_JP.UTF-8", "fr") that the lesson
// speaks, by its language part; Japanese when none is.
std::string_view pick(std::span<const std::string> preferred);
// Makes a language the lesson's; false (and nothing changed) for one without a catalogue.
bool setLanguage(std::string_view code);
std::string_view language();

} // namespace text
