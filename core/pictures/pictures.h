// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The lesson's pictures as SVG text, drawn from the shared parts and the table of
// pictures/pictures.txt, which the build compiles into the core: the 18 children, the two
// tents and the title. Each edition draws the text it is given here and keeps no drawing
// of its own.

#include <string>
#include <string_view>
#include <vector>

namespace pictures {

// The SVG text of the picture `name` ("child-03", "tent-small", "title"); empty for a
// name the table does not draw.
std::string svg(std::string_view name);

// Every picture the table draws, in its order.
std::vector<std::string_view> names();

// The template's text as compiled in, for the tests.
std::string_view source();

// Draws the picture `name` from another template text (the same form as
// pictures/pictures.txt); empty where it has no such picture or a part, slot or number is
// wrong, with what was wrong in `error` where given.
std::string draw(std::string_view text, std::string_view name, std::string* error = nullptr);

} // namespace pictures
