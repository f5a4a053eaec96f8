// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The core's values as Qt takes them: its UTF-8 texts, its colours, and the face every
// caption is drawn in. The view's files convert here, and only here.

#include "animation/keys.h"
#include "scene/description.h"
#include "text/catalogue.h"

#include <QColor>
#include <QString>

#include <string_view>

namespace scene {

QColor qcolor(Colour c);

// The core's texts are UTF-8; they become Qt's UTF-16 here.
QString qtext(std::string_view s);
// A text of the catalogue, in the lesson's language.
inline QString qtext(text::Text t) { return qtext(text::tr(t)); }

// A key of the core's tables as Qt names it.
Qt::Key qtKey(animation::Key k);

// The installed face that draws the captions: the described "ＭＳ Ｐゴシック" where there is
// one, else the face closest to it.
const QString& faceUsed();

} // namespace scene
