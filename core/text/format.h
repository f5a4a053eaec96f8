// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Numbers put into the catalogue's texts: "{1}", "{2}" … stand wherever the language
// wants them, each as often as it likes.

#include <initializer_list>
#include <string>
#include <string_view>

namespace text {

// The text with every {1}, {2} … replaced by the values, in order.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);
std::string fill(std::string_view pattern, std::initializer_list<int> numbers);

// A number as the lesson's captions and names write it: in full-width digits in
// Japanese ("１８"), as the language writes digits otherwise ("18"). Running sentences,
// which a screen reader says, keep plain digits in every language.
std::string captionNumber(int n);

} // namespace text
