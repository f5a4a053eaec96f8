// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "convert.h"

#include <QFontDatabase>

namespace scene {

namespace {

const QString& faceName()
{
    static const QString face = qtext(kFontFace);
    return face;
}

} // namespace

QColor qcolor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

Qt::Key qtKey(animation::Key k)
{
    switch (k) {
    case animation::Key::F8:
        return Qt::Key_F8;
    case animation::Key::Pause:
        return Qt::Key_Pause;
    case animation::Key::P:
        return Qt::Key_P;
    case animation::Key::F9:
        return Qt::Key_F9;
    case animation::Key::Right:
        return Qt::Key_Right;
    }
    return Qt::Key_unknown;
}

// "ＭＳ Ｐゴシック" where it is installed; elsewhere the proportional IPA face comes closest.
// Left to itself Qt would pick the fixed-width IPAGothic, whose captions overflow their
// boxes. Naming an installed face directly also spares a fallback search for every font;
// with none of these, Qt falls back to any face that has the Japanese glyphs.
const QString& faceUsed()
{
    static const QString face = [] {
        for (const QString& f :
             {faceName(), QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
              QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")})
            if (QFontDatabase::hasFamily(f))
                return f;
        return faceName();
    }();
    return face;
}

} // namespace scene
