#pragma once
// Removing a part of a text (or spaces, line breaks, or everything) and
// keeping only a part of a text. The parts are found with the locators of
// stringslib.h and textparts.h; a part that is not found leaves the text
// unchanged (delete) or gives the empty text (extract). The infos are plain
// values; the workers change nothing but their result.

#include "runtime/text/stringslib.h"
#include "runtime/text/stringutils.h"
#include "runtime/text/textoperationtypes.h"
#include "runtime/text/textparts.h"
#include "runtime/text/types.h"

#include <QtCore/QString>

namespace pyrax {

// Which end of a text is trimmed and which characters count.
struct TTrimInfo {
    TTrimType FTrimType = TTrimType::trtBoth;
    TTrimOptions FTrimOptions{ TTrimOption::trmSpaces };
};

// The text trimmed as `info` says: both ends, the start, the end, or (for
// trtLinesWoText) the whole text when it holds only blanks and controls.
QString TrimByInfo(const TTrimInfo& info, const QString& text);

// What a delete removes.
struct TDeleteInfo {
    TPositionsInfo FPosInfo;
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TTextInfo FOcrInfo;
    TCharTypeInfo FCharTypeInfo;
    TRegExInfo FRegExInfo;
    TTrimInfo FTrimInfo;
    TDeleteOperation FDeleteOperation = TDeleteOperation::deoDeleteOccurrences;
};

// Removes what FDeleteInfo names.
class TStringDeleterV2 {
public:
    TDeleteInfo FDeleteInfo;

    // The text without the part; unchanged when the part is not found.
    QString Delete(const QString& text) const;
    // The same removal applied to a file name's extension.
    QString DeleteExtension(const QString& extension) const { return Delete(extension); }
};

// Keeps only the part that FExtractOperation names.
class TStringExtractor {
public:
    TPositionsInfo FPosInfo;
    TPartTextInfo FPartTextInfo;
    TPartTypeInfo FPartTypeInfo;
    TCharTypeInfo FCharTypeInfo;
    TRegExInfo FRegExInfo;
    TExtractOperation FExtractOperation = TExtractOperation::extExtractWholeText;

    // The part's characters (repeated term parts joined); "" when it is not found.
    QString Extract(const QString& text) const;
};

// --- Line breaks ---------------------------------------------------------------

// The text with every CR and LF removed.
QString DeleteAllLineBreaks(const QString& text);
// The text without its final CR LF, or else its final CR or LF; unchanged
// when it ends with neither.
QString DeleteTrailingLineBreak(const QString& text);

} // namespace pyrax
