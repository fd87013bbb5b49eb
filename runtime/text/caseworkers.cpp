/*
 * Changes the letter case of text one UTF-16 unit at a time, so the length never changes.
 * ChangeNotation converts a whole string by the configured case type and operation, and
 * GetNotationRange picks the region of a text that the notation area settings select.
 * ChangeNotationOfArea joins the two: it finds the region, then converts either that one region,
 * every occurrence of its text, or every regex match.
 */
#include "runtime/text/caseworkers.h"

#include "runtime/text/fastreplace.h"
#include "runtime/text/stringutils.h"

#include <algorithm>

namespace pyrax {

namespace {

// Each unit is mapped alone, so a mapping that would need more than one unit does not happen and
// the result stays the same length.
QChar UpperUnit(QChar c)
{
    return QChar(QChar::toUpper(c.unicode()));
}

QChar LowerUnit(QChar c)
{
    return QChar(QChar::toLower(c.unicode()));
}

bool IsLetterOrDigit(QChar c)
{
    return IsLetterOrDigitUnit(c.unicode());
}

// Whether the character before index i (i > 0) starts a new word for
// nooUpAfterNonLit: it is no letter or digit, unless it is an apostrophe
// inside a word.
bool StartsWordAfterNonLit(const QString& text, qsizetype i)
{
    // Precondition: 0 < i < text.size(), since both text[i - 1] and text[i] are read. For "don't",
    // at the 't' the apostrophe sits between 'n' and 't', so the result is "Don't" rather than
    // "Don'T".
    const QChar previous = text[i - 1];
    if (IsLetterOrDigit(previous))
        return false;
    if (previous == u'\'' && i >= 2 && IsLetterOrDigit(text[i - 2]) && IsLetterOrDigit(text[i]))
        return false;
    return true;
}

} // namespace

QString ChangeCaseUnits(QStringView text, TCaseType caseType)
{
    // The loop writes every unit, so none stays uninitialized.
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const bool upper = caseType == TCaseType::catUpperCase;
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = upper ? UpperUnit(text[i]) : LowerUnit(text[i]);
    return result;
}

QString TStringNotationChanger::ChangeNotation(const QString& text) const
{
    // Returning early also guards the result[0] writes below.
    if (text.isEmpty())
        return text;
    // Lower case takes precedence over the operation, so the whole text is lowered whatever
    // FOperation says.
    if (FCaseType == TCaseType::catLowerCase)
        return ChangeCaseUnits(text, TCaseType::catLowerCase);
    // Units that no case below changes keep their original value, and an operation value the
    // switch does not list returns the text unchanged.
    QString result = text;
    switch (FOperation) {
    case TNotationOperation::nooUpAll:
        return ChangeCaseUnits(text, TCaseType::catUpperCase);
    case TNotationOperation::nooUpAfterSpaces:
        // Only U+0020 counts as a separator here; a tab or a line break does not start a word.
        result[0] = UpperUnit(result[0]);
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i - 1] == u' ')
                result[i] = UpperUnit(text[i]);
        }
        break;
    case TNotationOperation::nooUpAfterNonLit:
        result[0] = UpperUnit(result[0]);
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (StartsWordAfterNonLit(text, i))
                result[i] = UpperUnit(text[i]);
        }
        break;
    case TNotationOperation::nooUpFirstLetter: {
        // The first letter or digit is the only unit changed. For "  hello" that gives "  Hello",
        // and a text with no letter or digit stays as it is.
        const auto first = std::find_if(text.cbegin(), text.cend(), IsLetterOrDigit);
        if (first != text.cend()) {
            const qsizetype i = first - text.cbegin();
            result[i] = UpperUnit(text[i]);
        }
        break;
    }
    case TNotationOperation::nooUpFirstChar:
        // The first unit is raised even when it is a space or a punctuation mark.
        result[0] = UpperUnit(result[0]);
        break;
    }
    return result;
}

TRangeInfo TStringNotationChanger::GetNotationRange(const QString& text) const
{
    const TNotationAreaInfo& area = FNotationAreaInfo;
    switch (area.FNotationArea) {
    case TNotationArea::noaEntireText:
        return MakeTextRange(text, 0, text.size());
    case TNotationArea::noaText:
        return area.FOcrInfo.GetOccurrenceRange(text);
    case TNotationArea::noaRegexOccurrences:
        return area.FOcrInfo.CreateRegExInfo().FindMatchOccurrence(text, area.FOcrInfo.FOcrInfo);
    case TNotationArea::noaCharType:
        return area.FCharTypeInfo.GetTypeRange(text);
    case TNotationArea::noaPartText:
        return area.FPartTextInfo.GetPartRange(text);
    case TNotationArea::noaPartType:
        return area.FPartTypeInfo.GetPartRange(text);
    case TNotationArea::noaPartPos:
        return area.FPosInfo.GetPositionsRange(text);
    case TNotationArea::noaPartRegex:
        return area.FRegExInfo.FindFirstMatch(text);
    }
    // Reached only for an area value the switch does not list; the empty range makes
    // ChangeNotationOfArea return the text unchanged.
    return {};
}

QString TStringNotationChanger::ChangeNotationOfArea(const QString& text) const
{
    const TRangeInfo range = GetNotationRange(text);
    // StartPos is one-based, so 0 or less means no match. For example, StartPos 3 with Length 2
    // replaces units 2 and 3 below.
    if (range.StartPos <= 0 || range.Length <= 0)
        return text;
    const TTextInfo& term = FNotationAreaInfo.FOcrInfo;
    const bool all = term.FOcrInfo.FOcrType == TOccurrenceType::octAll;
    // With octAll on a plain term, every occurrence is replaced using the term's case and
    // whole-word flags. Each occurrence, whatever its case, becomes the converted form of the
    // first match.
    if (all && FNotationAreaInfo.FNotationArea == TNotationArea::noaText) {
        TReplaceFlags flags{ TReplaceFlag::rfReplaceAll };
        flags.set(TReplaceFlag::rfIgnoreCase, term.FIgnoreCase);
        flags.set(TReplaceFlag::rfWholeWordsOnly, term.FWholeWords);
        return FastStringReplace(text, range.MatchedText, ChangeNotation(range.MatchedText), flags);
    }
    if (all && FNotationAreaInfo.FNotationArea == TNotationArea::noaRegexOccurrences) {
        TRegExInfo regex = term.CreateRegExInfo();
        // Here each regex match is converted on its own text through the callback.
        regex.FStringFunc = [this](const QString& matched) { return ChangeNotation(matched); };
        return regex.ReplaceMatchesWithFunction(text).Text;
    }
    QString result = text;
    // In every other case only the one selected range is converted.
    result.replace(range.StartPos - 1, range.Length, ChangeNotation(range.MatchedText));
    return result;
}

} // namespace pyrax
