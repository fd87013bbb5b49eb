/*
 * Carries out the delete and extract actions on one text. TStringDeleterV2::Delete uses the
 * locator that FDeleteOperation names and replaces what it finds with the empty string.
 * TStringExtractor::Extract returns the part that its locator finds. Trimming and both line-break
 * removals are done directly here, and every function returns a new string.
 */
#include "runtime/text/deleteworkers.h"

namespace pyrax {

QString TrimByInfo(const TTrimInfo& info, const QString& text)
{
    switch (info.FTrimType) {
    case TTrimType::trtBoth:
        return TrimChars(text, info.FTrimOptions);
    case TTrimType::trtBegin:
        return TrimLeftChars(text, info.FTrimOptions);
    case TTrimType::trtEnd:
        return TrimRightChars(text, info.FTrimOptions);
    case TTrimType::trtLinesWoText:
        return TrimBlankText(text, info.FTrimOptions);
    }
    // An operation value outside the listed cases leaves the text unchanged.
    return text;
}

QString DeleteAllLineBreaks(const QString& text)
{
    // Removing CR LF, then CR, then LF leaves the same as dropping every CR and LF.
    qsizetype breaks = 0;
    for (const QChar c : text)
        breaks += c == u'\r' || c == u'\n';
    if (breaks == 0)
        return text;
    QString result;
    result.reserve(text.size() - breaks);
    for (const QChar c : text) {
        if (c != u'\r' && c != u'\n')
            result.append(c);
    }
    return result;
}

QString DeleteTrailingLineBreak(const QString& text)
{
    // CR LF is tested first so that both characters go; "a\n\r" loses only its final CR.
    if (text.endsWith(u"\r\n"))
        return text.left(text.size() - 2);
    if (text.endsWith(u'\r') || text.endsWith(u'\n'))
        return text.left(text.size() - 1);
    return text;
}

QString TStringDeleterV2::Delete(const QString& text) const
{
    const TDeleteInfo& info = FDeleteInfo;
    // Each locator replaces its matches with this empty string, which turns a replacement into a
    // deletion; only the result's Text is kept.
    const QString none;
    switch (info.FDeleteOperation) {
    case TDeleteOperation::deoDeleteOccurrences:
        return info.FOcrInfo.ReplaceByOccurrence(text, none).Text;
    case TDeleteOperation::deoDeleteType:
        return info.FCharTypeInfo.ReplaceType(text, none).Text;
    case TDeleteOperation::deoDeletePartText:
        return info.FPartTextInfo.ReplacePart(text, none).Text;
    case TDeleteOperation::deoDeletePartType:
        return info.FPartTypeInfo.ReplacePart(text, none).Text;
    case TDeleteOperation::deoDeletePartPos:
        return info.FPosInfo.ReplacePositions(text, none).Text;
    case TDeleteOperation::deoDeletePartRegex:
        return info.FRegExInfo.ReplaceFirstOrAll(text, none).Text;
    case TDeleteOperation::deoDeleteSpaces:
        return TrimByInfo(info.FTrimInfo, text);
    case TDeleteOperation::deoDeleteLineBreaks:
        return DeleteAllLineBreaks(text);
    case TDeleteOperation::deoDeleteTrailingLineBreak:
        return DeleteTrailingLineBreak(text);
    case TDeleteOperation::deoDeleteWholeText:
        return QString();
    }
    return text;
}

QString TStringExtractor::Extract(const QString& text) const
{
    switch (FExtractOperation) {
    case TExtractOperation::extExtractType:
        return FCharTypeInfo.GetTypeText(text);
    case TExtractOperation::extExtractPartText:
        return FPartTextInfo.GetTextPart(text);
    case TExtractOperation::extExtractPartType:
        return FPartTypeInfo.GetTextPart(text);
    case TExtractOperation::extExtractPartPos:
        return FPosInfo.GetPositionsText(text);
    case TExtractOperation::extExtractPartRegex:
        return FRegExInfo.GetTextPart(text);
    case TExtractOperation::extExtractWholeText:
        return text;
    }
    // An operation outside the listed cases extracts nothing.
    return QString();
}

} // namespace pyrax
