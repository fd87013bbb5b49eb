#pragma once
// Changing the case of a text or of one area of it. Case is mapped per
// UTF-16 unit (QChar::toUpper / toLower of the unit), so lengths and positions
// never change: "ß" stays "ß". The areas are found with the locators of stringslib.h and textparts.h. The workers are
// plain values and change nothing but their result.

#include "runtime/text/stringslib.h"
#include "runtime/text/textoperationtypes.h"
#include "runtime/text/textparts.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cstdint>

namespace pyrax {

// The text with every unit upper-cased (catUpperCase) or lower-cased.
QString ChangeCaseUnits(QStringView text, TCaseType caseType);

// The area of a text whose case changes. The fields carry the names the
// replace worker's description uses, so settings fill both alike.
struct TNotationAreaInfo {
    TPositionsInfo FPosInfo;
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TTextInfo FOcrInfo;
    TCharTypeInfo FCharTypeInfo;
    TRegExInfo FRegExInfo;
    TNotationArea FNotationArea = TNotationArea::noaEntireText;
};

// Changes the case of a text, or of the area FNotationAreaInfo names.
class TStringNotationChanger {
public:
    TCaseType FCaseType = TCaseType::catUpperCase;
    TNotationOperation FOperation = TNotationOperation::nooUpAll;
    TNotationAreaInfo FNotationAreaInfo;

    // The whole text changed: lower case; or upper case for every character,
    // the first character and those behind a space, the first character and
    // those behind a non-letter-or-digit (an apostrophe inside a word does
    // not count), the first letter or digit, or the first character.
    QString ChangeNotation(const QString& text) const;
    // The range of the area: the whole text, the occurrence of the term (octAll:
    // the index counted from the start), the match of the term as a pattern, the
    // class occurrence, the delimiter part, the position part, or the first match.
    TRangeInfo GetNotationRange(const QString& text) const;
    // The text with the area's case changed; unchanged when the area is not
    // found. A term with octAll changes every occurrence of the area's
    // characters to the changed form; a pattern with octAll changes each match
    // on its own.
    QString ChangeNotationOfArea(const QString& text) const;
};

} // namespace pyrax
