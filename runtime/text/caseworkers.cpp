#include "runtime/text/caseworkers.h"

#include "runtime/text/fastreplace.h"
#include "runtime/text/stringutils.h"

#include <algorithm>

namespace pyrax {

namespace {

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
    const QChar previous = text[i - 1];
    if (IsLetterOrDigit(previous))
        return false;
    if (previous == u'\'' && i >= 2 && IsLetterOrDigit(text[i - 2]) && IsLetterOrDigit(text[i]))
        return false;
    return true;
}

// The length of the line break at index i (2 for CR LF, 1 for CR or LF, 0 for none).
qsizetype BreakLengthAt(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return 0;
    if (text[i] == u'\r')
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    return text[i] == u'\n' ? 1 : 0;
}

// The length of the break that ends the text (0 when it ends with none).
qsizetype FinalBreakLength(QStringView text)
{
    if (text.endsWith(u"\r\n"))
        return 2;
    return text.endsWith(u'\r') || text.endsWith(u'\n') ? 1 : 0;
}

// Each break, with one space directly before and one directly behind it,
// becomes one space. A space that a break produced is not taken by the next.
QString Flatten(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool spaceTakeable = false; // the last character of result is a space of the text
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype breakLength = BreakLengthAt(text, i);
        if (breakLength == 0) {
            result.append(text[i]);
            spaceTakeable = text[i] == u' ';
            ++i;
            continue;
        }
        if (spaceTakeable)
            result.chop(1);
        result.append(u' ');
        spaceTakeable = false;
        i += breakLength;
        if (i < text.size() && text[i] == u' ')
            ++i;
    }
    return result;
}

} // namespace

QString ChangeCaseUnits(QStringView text, TCaseType caseType)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const bool upper = caseType == TCaseType::catUpperCase;
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = upper ? UpperUnit(text[i]) : LowerUnit(text[i]);
    return result;
}

QString TStringNotationChanger::ChangeNotation(const QString& text) const
{
    if (text.isEmpty())
        return text;
    if (FCaseType == TCaseType::catLowerCase)
        return ChangeCaseUnits(text, TCaseType::catLowerCase);
    QString result = text;
    switch (FOperation) {
    case TNotationOperation::nooUpAll:
        return ChangeCaseUnits(text, TCaseType::catUpperCase);
    case TNotationOperation::nooUpAfterSpaces:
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
        const auto first = std::find_if(text.cbegin(), text.cend(), IsLetterOrDigit);
        if (first != text.cend()) {
            const qsizetype i = first - text.cbegin();
            result[i] = UpperUnit(text[i]);
        }
        break;
    }
    case TNotationOperation::nooUpFirstChar:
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
    return {};
}

QString TStringNotationChanger::ChangeNotationOfArea(const QString& text) const
{
    const TRangeInfo range = GetNotationRange(text);
    if (range.StartPos <= 0 || range.Length <= 0)
        return text;
    const TTextInfo& term = FNotationAreaInfo.FOcrInfo;
    const bool all = term.FOcrInfo.FOcrType == TOccurrenceType::octAll;
    if (all && FNotationAreaInfo.FNotationArea == TNotationArea::noaText) {
        TReplaceFlags flags{ TReplaceFlag::rfReplaceAll };
        flags.set(TReplaceFlag::rfIgnoreCase, term.FIgnoreCase);
        flags.set(TReplaceFlag::rfWholeWordsOnly, term.FWholeWords);
        return FastStringReplace(text, range.MatchedText, ChangeNotation(range.MatchedText), flags);
    }
    if (all && FNotationAreaInfo.FNotationArea == TNotationArea::noaRegexOccurrences) {
        TRegExInfo regex = term.CreateRegExInfo();
        regex.FStringFunc = [this](const QString& matched) { return ChangeNotation(matched); };
        return regex.ReplaceMatchesWithFunction(text).Text;
    }
    QString result = text;
    result.replace(range.StartPos - 1, range.Length, ChangeNotation(range.MatchedText));
    return result;
}

QString TStringLbPosAdjuster::Adjust(const QString& text) const
{
    const bool byChars = FOperation == TLineBreakOperation::lboAfterXChars;
    if ((byChars && FMaxChars <= 0) || (!byChars && FDelimitingText.isEmpty()))
        return text;
    const QString lineBreak = DetectLineBreakStr(text);

    QString result;
    result.reserve(text.size() + text.size() / 8);
    // Adjusts one block and appends it; its final break stays behind it.
    const auto appendBlock = [&](QStringView block) {
        const qsizetype finalBreak = FinalBreakLength(block);
        const QString flat = Flatten(block.chopped(finalBreak));
        const QStringView view(flat);
        switch (FOperation) {
        case TLineBreakOperation::lboBeforeOccurrence:
        case TLineBreakOperation::lboAfterOccurrence: {
            const bool before = FOperation == TLineBreakOperation::lboBeforeOccurrence;
            qsizetype from = 0;
            for (qsizetype hit = flat.indexOf(FDelimitingText); hit >= 0; hit = flat.indexOf(FDelimitingText, from)) {
                result.append(view.mid(from, hit - from));
                if (before)
                    result.append(lineBreak);
                result.append(FDelimitingText);
                if (!before)
                    result.append(lineBreak);
                from = hit + FDelimitingText.size();
            }
            result.append(view.mid(from));
            break;
        }
        case TLineBreakOperation::lboAfterXChars:
            if (FRetainWords) {
                qsizetype lineLength = -1; // no word on the line yet
                for (const QStringView word : view.tokenize(u' ')) {
                    if (lineLength < 0) {
                        lineLength = word.size();
                    } else if (lineLength + 1 + word.size() <= FMaxChars) {
                        result.append(u' ');
                        lineLength += 1 + word.size();
                    } else {
                        result.append(lineBreak);
                        lineLength = word.size();
                    }
                    result.append(word);
                }
            } else {
                const qsizetype n = flat.size();
                qsizetype pos = 0;
                while (pos < n) {
                    qsizetype end = std::min<qsizetype>(pos + FMaxChars, n);
                    // Never cut a surrogate pair in two.
                    if (end < n && flat[end - 1].isHighSurrogate() && flat[end].isLowSurrogate())
                        end = end - 1 > pos ? end - 1 : end + 1;
                    result.append(view.mid(pos, end - pos));
                    pos = end;
                    if (pos < n)
                        result.append(lineBreak);
                }
            }
            break;
        }
        result.append(block.last(finalBreak));
    };

    if (!FRetainParagraphs) {
        appendBlock(text);
        return result;
    }
    // Paragraphs: runs of non-empty lines, each with its breaks; empty lines stay.
    const QStringView view(text);
    qsizetype paragraphStart = -1;
    qsizetype i = 0;
    while (i < view.size()) {
        qsizetype lineEnd = i;
        while (lineEnd < view.size() && view[lineEnd] != u'\r' && view[lineEnd] != u'\n')
            ++lineEnd;
        const qsizetype next = lineEnd + BreakLengthAt(view, lineEnd);
        if (lineEnd == i) {
            if (paragraphStart >= 0)
                appendBlock(view.mid(paragraphStart, i - paragraphStart));
            paragraphStart = -1;
            result.append(view.mid(lineEnd, next - lineEnd));
        } else if (paragraphStart < 0) {
            paragraphStart = i;
        }
        i = next;
    }
    if (paragraphStart >= 0)
        appendBlock(view.mid(paragraphStart));
    return result;
}

} // namespace pyrax
