#pragma once
// Reading settings data into the text-part workers' descriptions, shared by
// the text operations and the save-to-variable operations.

#include "engine/operations/sertypes.h"
#include "engine/operations/variables.h"
#include "runtime/text/replaceworkers.h"
#include "runtime/text/sequences.h"
#include "runtime/text/stringslib.h"
#include "runtime/text/stringutils.h"
#include "runtime/text/textparts.h"

#include <QtCore/QString>

#include <limits>
#include <optional>

namespace pyrax {

// Fills the workers' descriptions from settings data for one line (or the
// whole text). Texts are converted to the text's line break (whole text only;
// settings keep CR LF) and their variable references expanded.
class TPartReader {
public:
    TPartReader(const TVariables& variables, TLineBreak lineBreak) : FVariables(variables), FLineBreak(lineBreak) {}

    // The settings text ready for use; nothing when it refers to a variable
    // that has no value for the line.
    std::optional<QString> Text(const QString& text, qsizetype line, TEditingType type) const
    {
        QString converted = text;
        if (type == TEditingType::editText && (FLineBreak == TLineBreak::lbr10 || FLineBreak == TLineBreak::lbr13)
            && text.contains(QStringLiteral("\r\n")))
            converted.replace(QStringLiteral("\r\n"), LineBreakToStr(FLineBreak));
        TExpandedText expanded = FVariables.ExpandText(converted, line, type);
        if (!expanded.InRange)
            return std::nullopt;
        return std::move(expanded.Text);
    }

    // A term with its switches and occurrence (reader of TTextOcsData).
    bool ReadText(const TTextOcsData& data, qsizetype line, TEditingType type, TTextInfo& info) const
    {
        std::optional<QString> text = Text(data.FText, line, type);
        if (!text)
            return false;
        info.FText = std::move(*text);
        info.FIgnoreCase = data.FIgnoreCase;
        info.FWholeWords = data.FWholeWords;
        info.FRegex = data.FRegex;
        info.FOcrInfo = MakeOccurenceInfo(data.FOcrType, data.FOcrIndex);
        return true;
    }

    // A part between two terms.
    bool ReadPartText(const TTextPartWordData& data, qsizetype line, TEditingType type, TPartTextInfo& info) const
    {
        std::optional<QString> first = Text(data.FSearchWord, line, type);
        if (!first)
            return false;
        std::optional<QString> second = Text(data.FSearchWord2, line, type);
        if (!second)
            return false;
        ReadRepetition(data.FRelativePos, data.FRepetition, data.FRepetitionCount, info);
        info.FData.FSearchWord = std::move(*first);
        info.FData.FIgnoreCase = data.FIgnoreCase;
        info.FData.FWholeWords = data.FWholeWords;
        info.FData.FRegex = data.FRegex;
        info.FData.FOcrInfo = MakeOccurenceInfo(data.FOcrType, data.FOcrIndex);
        info.FData2.FSearchWord = std::move(*second);
        info.FData2.FIgnoreCase = data.FIgnoreCase2;
        info.FData2.FWholeWords = data.FWholeWords2;
        info.FData2.FRegex = data.FRegex2;
        info.FData2.FOcrInfo = MakeOccurenceInfo(data.FOcrType2, data.FOcrIndex2);
        return true;
    }

    // A part between two character classes.
    static void ReadPartType(const TTextPartTypeData& data, TPartTypeInfo& info)
    {
        ReadRepetition(data.FRelativePos, data.FRepetition, data.FRepetitionCount, info);
        info.FCharType = data.FCharType;
        info.FOcrInfo = MakeOccurenceInfo(data.FOcrType, data.FOcrIndex);
        info.FCharType2 = data.FCharType2;
        info.FOcrInfo2 = MakeOccurenceInfo(data.FOcrType2, data.FOcrIndex2);
    }

    // A character class with its occurrence.
    static void ReadCharType(const TTextTypeData& data, TCharTypeInfo& info)
    {
        info.FCharType = data.FCharType;
        info.FOcrInfo = MakeOccurenceInfo(data.FOcrType, data.FOcrIndex);
    }

    // A range between two positions.
    static void ReadPositions(const TRelCharPosData& data, TPositionsInfo& info)
    {
        info.FStartInfo = TPosInfo{ data.FStartPosType, data.FStartPos };
        info.FEndInfo = TPosInfo{ data.FEndPosType, data.FEndPos };
        info.FRelativePos = data.FRelativePos;
    }

    // One position.
    static void ReadPos(const TSimplePosData& data, TPosInfo& info) { info = TPosInfo{ data.FPosType, data.FPos }; }

    // A sequence, started again.
    static void ReadSequence(const TSequenceData& data, TSequenceInfo& info)
    {
        info.Reset();
        info.FIncrement = data.FIncrement;
        info.FSequenceRestart = data.FRestartFlags;
        info.FSequenceFormat = data.FSequenceFormat;
        info.FNumberingInfo.SetStartValue(data.FStartValue);
        info.FNumberingInfo.FPrefix = data.FPrefix;
        info.FNumberingInfo.FSuffix = data.FSuffix;
    }

    // The lines of a list; the list keeps its place, so that it runs on from
    // line to line. A reference to a variable without a value stays as written.
    void ReadLinesAsColumn(const TLinesAsColumnData& data, qsizetype line, TLinesAsColumnInfo& info) const
    {
        info.FPrefix = data.FPrefix;
        info.FSuffix = data.FSuffix;
        info.SetText(FVariables.ExpandText(data.FText, line, TEditingType::editTextOfLines).Text);
        info.FRepeatText = data.FRepeatText;
    }

    // Line breaks to put in; the automatic kind is the break of the text
    // being edited, also where the part edited holds no break itself.
    void ReadLineBreak(const TLineBreakData& data, TInsertPatternInfo& info) const
    {
        info.FLineBreak = data.FLineBreak;
        if (info.FLineBreak == TLineBreak::lbrAuto && FLineBreak != TLineBreak::lbrNone)
            info.FLineBreak = FLineBreak;
        info.FLineBreakCount = data.FCount;
    }

    // The content of a variable as the new text: its line for the text of
    // lines (empty when it has no such line), all its lines for a whole text.
    // The content is data: references inside it are not expanded again.
    void ReadVariable(const TVariableData& data, qsizetype line, TEditingType type, TTextInfo& info) const
    {
        info = TTextInfo();
        info.FText = FVariables.GetText(data.FValue, line, type).Text;
        if (type == TEditingType::editText && (FLineBreak == TLineBreak::lbr10 || FLineBreak == TLineBreak::lbr13)
            && info.FText.contains(QStringLiteral("\r\n")))
            info.FText.replace(QStringLiteral("\r\n"), LineBreakToStr(FLineBreak));
        info.FIgnoreCase = true;
        info.FOcrInfo = MakeOccurenceInfo(TOccurrenceType::octIndexFromStart, 1);
    }

private:
    static void ReadRepetition(TRelativePosition relativePos, TWorkAreaRepetition repetition, std::int32_t count,
                               TPartInfo& info)
    {
        constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
        info.FRelativePos = relativePos;
        info.FRepeatExecution = repetition != TWorkAreaRepetition::warNone;
        switch (repetition) {
        case TWorkAreaRepetition::warNone:
            info.FRepetitions = 0;
            break;
        case TWorkAreaRepetition::warAll:
            info.FRepetitions = most;
            break;
        case TWorkAreaRepetition::warXTimes:
            info.FRepetitions = count >= most ? most : count + 1;
            break;
        }
    }

    const TVariables& FVariables;
    TLineBreak FLineBreak;
};

} // namespace pyrax
