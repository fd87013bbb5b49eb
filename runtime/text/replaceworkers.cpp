/*
 * Implements the replace and insert workers. Each worker first asks its TInsertPatternInfo whether
 * there is new text at all. It then builds that text from the edited text, the sequence key or the
 * list, and hands it to TReplaceInfo::Apply or TInsertInfo::Apply. Those two switch on the
 * configured operation and delegate either to the part-info types or to the two local scanners for
 * line breaks and characters. Only when Apply reports Found does the worker call Advance, so the
 * sequence or list state held in the pattern info moves once per successful edit; Reset rewinds
 * that state.
 */
#include "runtime/text/replaceworkers.h"

#include <algorithm>

namespace pyrax {

namespace {

using TRO = TReplaceOperation;
using TIO = TInsertOperation;
using TPO = TInsertPatternOperation;

// The result when the replace changes the whole text: found when it differs.
TReplaceResult IfChanged(const QString& text, QString result)
{
    // Comparing with the input makes a whole-text replace report not found when the new text
    // equals the old one, e.g. "same" over "same"; the input string is then returned.
    const bool changed = result != text;
    return TReplaceResult{ changed ? std::move(result) : text, changed };
}

} // namespace

// --- Line breaks and characters ---------------------------------------------------

TReplaceResult ReplaceLineBreaks(const QString& text, const QString& newText)
{
    // With CR LF in newText, a lone CR or LF is left alone. For example, "a\nb\rc" with newText
    // "\r\n" stays unchanged and is not found.
    const bool pairsOnly = newText.contains(QStringLiteral("\r\n"));
    const qsizetype n = text.size();
    const QChar* data = text.constData();
    QString result;
    qsizetype copied = 0; // text before this index is in result already
    // Stays false until the first break is taken, so a text without breaks comes back as it is,
    // without building a copy.
    bool replaced = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype length = 0;
        // CR followed by LF is one break of length 2, so "a\r\nb" gets one newText, not two. In
        // pairs-only mode a lone CR or LF gets length 0 and is skipped.
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            length = 2;
        else if (!pairsOnly)
            length = 1;
        if (length == 0)
            continue;
        if (!replaced) {
            // Capacity is reserved once, on the first break: the input length plus room for 16
            // breaks that each grow by newText.size()-1 characters. This is only a hint; append
            // grows further when needed.
            result.reserve(n + std::max<qsizetype>(newText.size() - 1, 0) * 16);
            replaced = true;
        }
        result.append(data + copied, i - copied);
        result.append(newText);
        // Skips the break's second character. Scanning resumes in the input after the break and
        // never looks at newText, which is why breaks inside newText are not replaced again.
        i += length - 1;
        copied = i + 1;
    }
    if (!replaced)
        return TReplaceResult{ text, false };
    result.append(data + copied, n - copied);
    // Even after replacing, the result can equal the input (e.g. "\r\n" replaced by "\r\n"), so
    // IfChanged decides Found.
    return IfChanged(text, std::move(result));
}

// Tests each character of text against the set chars by exact QChar comparison, so an empty chars
// never matches and the text comes back not found. Found is true on any match, even when newText
// is empty and the text is unchanged.
TReplaceResult InsertAtChars(const QString& text, QStringView chars, const QString& newText, bool before, bool behind)
{
    const qsizetype n = text.size();
    const QChar* data = text.constData();
    QString result;
    qsizetype copied = 0;
    bool found = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (!chars.contains(data[i]))
            continue;
        if (!found) {
            // Capacity hint for eight insertions; longer results still grow on append.
            result.reserve(n + newText.size() * 8);
            found = true;
        }
        result.append(data + copied, i - copied);
        if (before)
            result.append(newText);
        // The matched character is kept and newText goes before, behind or around it: "f(a)" with
        // chars "()" and both flags gives "f*(*a*)*".
        result.append(data[i]);
        if (behind)
            result.append(newText);
        copied = i + 1;
    }
    if (!found)
        return TReplaceResult{ text, false };
    result.append(data + copied, n - copied);
    return TReplaceResult{ std::move(result), true };
}

// --- TReplaceInfo -------------------------------------------------------------------

TReplaceResult TReplaceInfo::Apply(const QString& text, const QString& newText) const
{
    // Each branch passes text and newText to the info object that holds that operation's settings.
    switch (FReplaceOperation) {
    case TRO::reoReplaceOccurrences:
        return FOcrInfo.ReplaceByOccurrence(text, newText);
    case TRO::reoReplaceType:
        return FCharTypeInfo.ReplaceType(text, newText);
    case TRO::reoReplacePartText:
        return FPartTextInfo.ReplacePart(text, newText);
    case TRO::reoReplacePartType:
        return FPartTypeInfo.ReplacePart(text, newText);
    case TRO::reoReplacePartPos:
        return FPosInfo.ReplacePositions(text, newText);
    case TRO::reoReplacePartRegex: {
        // Only the first match; a copy, so the settings stay as they are.
        TRegExInfo first = FRegExInfo;
        first.FReplaceAll = false;
        return first.ReplaceFirstOrAll(text, newText);
    }
    case TRO::reoReplaceWholeText:
        // The whole-text replace ignores text except for the comparison that sets Found.
        return IfChanged(text, newText);
    case TRO::reoReplaceLinebreaks:
        return ReplaceLineBreaks(text, newText);
    }
    // Reached only for a value outside the listed enumerators; nothing is changed.
    return TReplaceResult{ text, false };
}

// --- TInsertInfo --------------------------------------------------------------------

TReplaceResult TInsertInfo::Apply(const QString& text, const QString& newText) const
{
    // The Before and After variants share a call that is not told the side, so the side comes from
    // the settings held in that info object.
    switch (FInsertOperation) {
    case TIO::inoInsertBeforeText:
    case TIO::inoInsertAfterText:
        return FTextPartInfo.InsertAtDelimiter(text, newText);
    case TIO::inoInsertBeforeAllTextOcs:
    case TIO::inoInsertAfterAllTextOcs:
        return FTextPartInfo.InsertAtAllDelimiters(text, newText);
    case TIO::inoInsertBeforeType:
    case TIO::inoInsertAfterType:
        return FPartTypeInfo.InsertAtDelimiter(text, newText);
    case TIO::inoInsertBeforeAllTypeOcs:
    case TIO::inoInsertAfterAllTypeOcs:
        return FPartTypeInfo.InsertAtAllDelimiters(text, newText);
    case TIO::inoInsertBeforePos:
    case TIO::inoInsertAfterPos:
        return FPosInfo.InsertAtPosition(text, newText);
    case TIO::inoInsertBeforeChar:
        // The character variants reuse FSearchWord as a set of characters. Other fields of that
        // data, such as FIgnoreCase, are not passed on.
        return InsertAtChars(text, FTextPartInfo.FData.FSearchWord, newText, true, false);
    case TIO::inoInsertAfterChar:
        return InsertAtChars(text, FTextPartInfo.FData.FSearchWord, newText, false, true);
    case TIO::inoInsertSurroundChar:
        return InsertAtChars(text, FTextPartInfo.FData.FSearchWord, newText, true, true);
    }
    return TReplaceResult{ text, false };
}

// --- TInsertPatternInfo -------------------------------------------------------------

QString TInsertPatternInfo::GetPatternText(const QString& text, const QString& folder, const QString& extension,
                                           const QString& name) const
{
    // Every pattern except the fixed text, the sequence and the list line is cut from the edited
    // text. The sequence value depends on folder, extension and name.
    switch (FInsertPatternOperation) {
    case TPO::inpInsertText:
        return FText;
    case TPO::inpInsertOccurrence:
        return FTextInfo.GetOccurrenceText(text);
    case TPO::inpInsertCharType:
        return FCharTypeInfo.GetTypeText(text);
    case TPO::inpInsertPartText:
        return FPartTextInfo.GetTextPart(text);
    case TPO::inpInsertPartType:
        return FPartTypeInfo.GetTextPart(text);
    case TPO::inpInsertPartPos:
        return FPosInfo.GetPositionsText(text);
    case TPO::inpInsertSequence:
        return FSequenceInfo.GetSequenceValue(folder, extension, name);
    case TPO::inpInsertPartRegex:
        return FRegExInfo.GetTextPart(text);
    case TPO::inpInsertLineBreak: {
        // A count of zero or below yields an empty string.
        if (FLineBreakCount <= 0)
            return {};
        // With lbrAuto the break style is taken from text; the tests show an unbroken text
        // yielding CR LF.
        const QString lineBreak =
            FLineBreak == TLineBreak::lbrAuto ? DetectLineBreakStr(text) : LineBreakToStr(FLineBreak);
        return lineBreak.repeated(FLineBreakCount);
    }
    case TPO::inpInsertLinesAsColumn:
        // Reads the current line without moving on; Advance does that after a successful edit.
        return FLinesAsColumnInfo.GetCurrentLine();
    }
    return {};
}

bool TInsertPatternInfo::HasPatternText() const
{
    // Only the list pattern can run out; every other pattern counts as having text, possibly
    // empty.
    return FInsertPatternOperation != TPO::inpInsertLinesAsColumn || FLinesAsColumnInfo.HasCurrentLine();
}

void TInsertPatternInfo::Advance(const QString& folder, const QString& extension, const QString& name)
{
    // Only the sequence and the list carry state; the other patterns are left untouched.
    if (FInsertPatternOperation == TPO::inpInsertSequence)
        FSequenceInfo.AdvanceSequence(folder, extension, name);
    else if (FInsertPatternOperation == TPO::inpInsertLinesAsColumn)
        FLinesAsColumnInfo.AdvanceLine();
}

void TInsertPatternInfo::Reset()
{
    FSequenceInfo.Reset();
    // The list is rewound by setting its index directly.
    FLinesAsColumnInfo.FIndex = 0;
}

// --- Workers ------------------------------------------------------------------------

TReplaceResult TStringReplacer::Replace(const QString& text, const QString& folder, const QString& extension)
{
    // A used-up list has no new text; replacing by "" would delete what the
    // list was meant to fill in.
    if (!FInsertPatternInfo.HasPatternText())
        return TReplaceResult{ text, false };
    // The replacer's sequence key is folder and extension; the name is passed empty.
    const QString newText = FInsertPatternInfo.GetPatternText(text, folder, extension, {});
    TReplaceResult result = FReplaceInfo.Apply(text, newText);
    // Advances only after a found edit, so texts that did not match leave the current value for
    // the next one.
    if (result.Found)
        FInsertPatternInfo.Advance(folder, extension, {});
    return result;
}

// Same flow as Replace, but the new text is still built from text while Apply edits extension. A
// used-up list returns the extension unchanged.
TReplaceResult TStringReplacer::ReplaceExtension(const QString& text, const QString& folder, const QString& extension)
{
    if (!FInsertPatternInfo.HasPatternText())
        return TReplaceResult{ extension, false };
    const QString newText = FInsertPatternInfo.GetPatternText(text, folder, extension, {});
    TReplaceResult result = FReplaceInfo.Apply(extension, newText);
    if (result.Found)
        FInsertPatternInfo.Advance(folder, extension, {});
    return result;
}

TReplaceResult TStringInserter::Insert(const QString& text, const QString& folder, const QString& extension)
{
    if (!FInsertPatternInfo.HasPatternText())
        return TReplaceResult{ text, false };
    // The edited text itself is passed as the name, so a sequence keyed by name counts each
    // distinct line text separately.
    const QString newText = FInsertPatternInfo.GetPatternText(text, folder, extension, text);
    TReplaceResult result = FInsertInfo.Apply(text, newText);
    if (result.Found)
        FInsertPatternInfo.Advance(folder, extension, text);
    return result;
}

} // namespace pyrax
