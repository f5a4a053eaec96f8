// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The lesson's things as text: an element's name as the description gives it, a write as
// one line, the file of an element's picture. For logs, tests and front ends alike.

#include "model.h"

#include <string>
#include <string_view>

namespace scene {

// "Command1", "Image3(0)"; "Form1" for kFormId.
std::string nameOf(int element);

// "Left", "FillStyle": a property as the description names it.
std::string_view propertyName(Property p);

// A number of a write as printf's "%.17g" gives it: enough digits to give back the float
// exactly, whole twips as whole numbers ("9840", "9840.5", "1.0000000000000001e+20"). Worked
// out here, not by printf, which is a tenth of the web edition's code.
std::string numberText(float v);

// One write as "Image3(0).Left=9840", with the value the element holds after it.
std::string describe(const Form& form, const Write& w);

// The drawing an Image element shows, by the name pictures::svg() draws it under
// ("child-03"); empty for an element without a picture.
std::string pictureName(int element);

} // namespace scene
