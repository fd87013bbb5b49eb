#pragma once
// The file operations: what an action of kind tatFileAction does to a file's
// text and to the code page and mark it is written in. They run after the
// text actions, at top level only. The operation catalogue names each file
// operation's step in its row (TOperationInfo::FileStep), so the processor
// runs every file operation alike.

#include "runtime/encodings/encodings.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QString>

#include <cstdint>

namespace pyrax {

class TSerData;

// The code page and byte-order mark a file is written in.
struct TFileTarget {
    std::uint32_t CodePage = 0;
    TBomType Bom = TBomType::bomUnknown;
    bool operator==(const TFileTarget&) const = default;
};

// One file operation's step: `text` and `target` after the operation with the
// settings `left` (its left part); settings of another data class leave both
// unchanged.
using TFileStep = void (*)(const TSerData& left, QString& text, TFileTarget& target);

// Every CR LF, CR and LF of `text` replaced by `lineBreak` (lbrNone removes them).
QString ChangeLineBreaks(const QString& text, TLineBreak lineBreak);

// otChangeLineBreaks: every line break of the text gets the kind of the
// TLineBreakData (a last line without break stays without).
void ApplyLineBreaksStep(const TSerData& left, QString& text, TFileTarget& target);

// otChangeEncoding: the text stays; the target gets the TEncodingData's code
// page and its mark (65001 without WriteBOM: no mark; the other Unicode pages
// always their mark).
void ApplyEncodingStep(const TSerData& left, QString& text, TFileTarget& target);

} // namespace pyrax
