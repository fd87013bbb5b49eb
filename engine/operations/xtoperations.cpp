/*
 * Builds the text operations of an action from its settings and runs them on a whole text or on
 * each line's text. CreateTextOperation copies the left and right parts and picks a class. The
 * worker-based classes fill a move, swap, delete, extract, case, replace or insert worker from the
 * parts through TPartReader, which can expand variable references, and then run it. The pair
 * replacers replace lists of term pairs in one pass. Parts are read once per operation unless a
 * part may refer to variables; then each line reads them anew. CSV term pairs come through a
 * process-wide cache that the threads of a run share under two mutexes.
 */
#include "engine/operations/xtoperations.h"

#include "engine/operations/lineoperations.h"
#include "engine/operations/partreader.h"
#include "engine/operations/sertypes.h"
#include "engine/operations/variableoperations.h"
#include "engine/operations/variables.h"
#include "runtime/files/readfile.h"
#include "runtime/storage/base64.h"
#include "runtime/text/caseworkers.h"
#include "runtime/text/csv.h"
#include "runtime/text/deleteworkers.h"
#include "runtime/text/fastreplace.h"
#include "runtime/text/lines.h"
#include "runtime/text/moveworkers.h"
#include "runtime/text/replaceworkers.h"
#include "runtime/text/sequences.h"
#include "runtime/text/stringslib.h"
#include "runtime/text/textparts.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <algorithm>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace pyrax {

namespace {

using P = TOperationPartType;

const QString kCrLf = QStringLiteral("\r\n");

// A missing callback means the work is never canceled.
bool Canceled(const TFuncIsCanceled& isCanceled)
{
    return isCanceled && isCanceled();
}

// Callers switch on the part type before choosing T; the static_cast relies on that and checks
// nothing.
template <class T>
const T& As(const TSerData& data)
{
    // The factory made every part with CreateSerData of its part type.
    return static_cast<const T&>(data);
}

// Whether a part's texts may refer to variables, so that it has to be read
// anew for every line.
bool MayReferToVariables(const TSerData* data)
{
    // A missing part holds no text and so no reference.
    if (!data)
        return false;
    // Any brace counts, even one that starts no reference: reading per line only costs time, while
    // reading once could miss a reference.
    const auto hasBrace = [](const QString& text) { return text.contains(u'{'); };
    if (const auto* text = dynamic_cast<const TTextOcsData*>(data))
        return hasBrace(text->FText);
    if (const auto* part = dynamic_cast<const TTextPartWordData*>(data))
        return hasBrace(part->FSearchWord) || hasBrace(part->FSearchWord2);
    if (const auto* column = dynamic_cast<const TLinesAsColumnData*>(data))
        return hasBrace(column->FText);
    // A variable part always reads per line, because with editTextOfLines its value depends on the
    // line index.
    return dynamic_cast<const TVariableData*>(data) != nullptr;
}

// --- Worker-based operations ---------------------------------------------------

// The frame of the operations that configure a worker from one or two parts
// and run it on the whole text or on each line's text.
class TXTWorkerOperation : public IAmTextOperation {
public:
    QString EditText(const QString& text) override
    {
        if (!Configure(0, TEditingType::editText))
            return text;
        return Run(text);
    }

    void EditTextOfLines(TLines& lines, const TFuncIsCanceled& isCanceled) override
    {
        // Parts without references read the same for every line: once is enough.
        bool usable = false;
        for (qsizetype i = 0; i < lines.GetCount(); ++i) {
            if (Canceled(isCanceled))
                return;
            if (i == 0 || FPerLine)
                usable = Configure(i, TEditingType::editTextOfLines);
            if (usable) {
                TLine* line = lines.GetLine(i);
                line->SetText(Run(line->Text()));
            }
        }
    }

    // FPerLine is computed from FSerL and FSerR after they are moved in; this works because both
    // are declared, and so initialized, before FPerLine.
    TXTWorkerOperation(std::unique_ptr<TSerData> left, std::unique_ptr<TSerData> right, TLineBreak lineBreak,
                       const TVariables& variables)
        : FSerL(std::move(left))
        , FSerR(std::move(right))
        , FReader(variables, lineBreak)
        , FPerLine(MayReferToVariables(FSerL.get()) || MayReferToVariables(FSerR.get()))
    {
    }

protected:
    // Fills the worker from the parts for one line; false when a part refers
    // to a variable without a value for it.
    bool Configure(qsizetype line, TEditingType type)
    {
        // The left part is read before the right one, and the right one is not read when the left
        // fails; a missing part counts as read.
        if (FSerL && !ConfigureLeft(*FSerL, line, type))
            return false;
        return !FSerR || ConfigureRight(*FSerR, line, type);
    }
    virtual bool ConfigureLeft(const TSerData& data, qsizetype line, TEditingType type) = 0;
    // Operations without a right part keep this default.
    virtual bool ConfigureRight(const TSerData&, qsizetype, TEditingType) { return true; }
    // The worker's result for one text.
    virtual QString Run(const QString& text) = 0;

    std::unique_ptr<TSerData> FSerL;
    std::unique_ptr<TSerData> FSerR;
    // Reads the parts' texts against the run's variables and line break.
    TPartReader FReader;
    bool FPerLine;
};

class TXTStringMover final : public TXTWorkerOperation {
public:
    using TXTWorkerOperation::TXTWorkerOperation;

protected:
    // The whole-text and line-text part types of each kind pick the same mode; part types not
    // listed set nothing and count as read.
    bool ConfigureLeft(const TSerData& data, qsizetype line, TEditingType type) override
    {
        TMoveInfo& info = FWorker.FMoveInfo;
        switch (data.FOpPartType) {
        case P::optMoveText:
        case P::optMoveLineText:
            info.FMoveOperation = TMoveOperation::mooMoveText;
            // Only the readers that take the line and editing type can fail, because they expand
            // variable references.
            return FReader.ReadText(As<TTextOcsData>(data), line, type, info.FTextInfo);
        case P::optMoveTextCharType:
        case P::optMoveLineTextCharType:
            info.FMoveOperation = TMoveOperation::mooMoveCharType;
            TPartReader::ReadCharType(As<TTextTypeData>(data), info.FCharTypeInfo);
            return true;
        case P::optMoveTextPartByText:
        case P::optMoveLineTextPartByText:
            info.FMoveOperation = TMoveOperation::mooMovePartText;
            return FReader.ReadPartText(As<TTextPartWordData>(data), line, type, info.FPartTextInfo);
        case P::optMoveTextPartByType:
        case P::optMoveLineTextPartByType:
            info.FMoveOperation = TMoveOperation::mooMovePartType;
            TPartReader::ReadPartType(As<TTextPartTypeData>(data), info.FPartTypeInfo);
            return true;
        case P::optMoveTextPartByPos:
        case P::optMoveLineTextPartByPos:
            info.FMoveOperation = TMoveOperation::mooMovePartPos;
            TPartReader::ReadPositions(As<TRelCharPosData>(data), info.FPosInfo);
            return true;
        default:
            return true;
        }
    }

    bool ConfigureRight(const TSerData& data, qsizetype line, TEditingType type) override
    {
        TMoveToInfo& info = FWorker.FMoveToInfo;
        switch (data.FOpPartType) {
        case P::optMoveTextToLeftOrRight:
        case P::optMoveLineTextToLeftOrRight: {
            // The shift's value and direction are copied as stored.
            const auto& shift = As<TShiftData>(data);
            info.FShiftValue = shift.FValue;
            info.FMoveToOperation = shift.FMoveToType;
            return true;
        }
        case P::optMoveTextToBeforeOrAfterText:
        case P::optMoveLineTextToBeforeOrAfterText: {
            const auto& part = As<TTextPartWordData>(data);
            // Only before and behind name a target; the worker's default
            // target (position 1) must not stand in for another choice.
            if (part.FRelativePos != TRelativePosition::repBefore && part.FRelativePos != TRelativePosition::repAfter)
                return false;
            info.FMoveToOperation = part.FRelativePos == TRelativePosition::repBefore
                                        ? TMoveToOperation::mtoMoveToBeforeText
                                        : TMoveToOperation::mtoMoveToAfterText;
            // The text that marks the target is read like any text part, with variable references
            // expanded for this line.
            return FReader.ReadPartText(part, line, type, info.FPartTextInfo);
        }
        case P::optMoveTextToBeforeOrAfterType:
        case P::optMoveLineTextToBeforeOrAfterType: {
            const auto& part = As<TTextPartTypeData>(data);
            if (part.FRelativePos != TRelativePosition::repBefore && part.FRelativePos != TRelativePosition::repAfter)
                return false;
            // Same rule as for text targets; a character class needs no variables, so it cannot
            // fail.
            info.FMoveToOperation = part.FRelativePos == TRelativePosition::repBefore
                                        ? TMoveToOperation::mtoMoveToBeforeType
                                        : TMoveToOperation::mtoMoveToAfterType;
            TPartReader::ReadPartType(part, info.FPartTypeInfo);
            return true;
        }
        case P::optMoveTextToPos:
        case P::optMoveLineTextToPos:
            info.FMoveToOperation = TMoveToOperation::mtoMoveToPos;
            TPartReader::ReadPos(As<TSimplePosData>(data), info.FPosInfo);
            return true;
        default:
            return true;
        }
    }

    QString Run(const QString& text) override { return FWorker.Move(text); }

private:
    // The worker keeps its configuration between Run calls, which lets one Configure serve many
    // lines.
    TStringMover FWorker;
};

// Fills one side of a swap; both sides have the same descriptions.
template <class Info, class Op>
bool ReadSwapPart(const TPartReader& reader, const TSerData& data, qsizetype line, TEditingType type, Info& info,
                  Op& operation, Op text, Op charType, Op partText, Op partType, Op partPos, int kind)
{
    // kind picks which of the five operation values is stored and which part type is read; -1
    // stores nothing and counts as read.
    switch (kind) {
    case 0:
        operation = text;
        return reader.ReadText(As<TTextOcsData>(data), line, type, info.FTextInfo);
    case 1:
        operation = charType;
        TPartReader::ReadCharType(As<TTextTypeData>(data), info.FCharTypeInfo);
        return true;
    case 2:
        operation = partText;
        return reader.ReadPartText(As<TTextPartWordData>(data), line, type, info.FPartTextInfo);
    case 3:
        operation = partType;
        TPartReader::ReadPartType(As<TTextPartTypeData>(data), info.FPartTypeInfo);
        return true;
    case 4:
        operation = partPos;
        TPartReader::ReadPositions(As<TRelCharPosData>(data), info.FPosInfo);
        return true;
    default:
        return true;
    }
}

// The index of `part` within the five swap part types that begin at one of
// `firsts` (text, class, part by terms, part by classes, part by positions);
// -1 when it is none of them.
int SwapKind(TOperationPartType part, std::initializer_list<TOperationPartType> firsts)
{
    // Example: a part two values after a given first gives 2, part by terms; a part before a first
    // gives a negative offset and is tried against the next first.
    for (const TOperationPartType first : firsts) {
        const int offset = static_cast<int>(part) - static_cast<int>(first);
        if (offset >= 0 && offset < 5)
            return offset;
    }
    return -1;
}

class TXTStringSwapper final : public TXTWorkerOperation {
public:
    using TXTWorkerOperation::TXTWorkerOperation;

protected:
    bool ConfigureLeft(const TSerData& data, qsizetype line, TEditingType type) override
    {
        using O = TSwapOperation;
        TSwapInfo& info = FWorker.FSwapInfo;
        // The operation value and the part data both follow the kind found from the left part's
        // type.
        return ReadSwapPart(FReader, data, line, type, info, info.FSwapOperation, O::swoSwapText, O::swoSwapCharType,
                            O::swoSwapPartText, O::swoSwapPartType, O::swoSwapPartPos,
                            SwapKind(data.FOpPartType, { P::optSwapText, P::optSwapLineText }));
    }

    bool ConfigureRight(const TSerData& data, qsizetype line, TEditingType type) override
    {
        using O = TSwapWithOperation;
        TSwapWithInfo& info = FWorker.FSwapWithInfo;
        // The right side works the same way with its own operation values and its own first part
        // types.
        return ReadSwapPart(FReader, data, line, type, info, info.FSwapWithOperation, O::swwSwapWithText,
                            O::swwSwapWithCharType, O::swwSwapWithPartText, O::swwSwapWithPartType,
                            O::swwSwapWithPartPos,
                            SwapKind(data.FOpPartType, { P::optSwapWithText, P::optSwapWithLineText }));
    }

    QString Run(const QString& text) override { return FWorker.Swap(text); }

private:
    TStringSwapper FWorker;
};

class TXTStringDeleter final : public TXTWorkerOperation {
public:
    using TXTWorkerOperation::TXTWorkerOperation;

protected:
    bool ConfigureLeft(const TSerData& data, qsizetype line, TEditingType type) override
    {
        using O = TDeleteOperation;
        TDeleteInfo& info = FWorker.FDeleteInfo;
        // As for the other workers, whole-text and line-text part types choose the same delete
        // mode.
        switch (data.FOpPartType) {
        case P::optRemoveText:
        case P::optRemoveLineText:
            info.FDeleteOperation = O::deoDeleteOccurrences;
            return FReader.ReadText(As<TTextOcsData>(data), line, type, info.FOcrInfo);
        case P::optRemoveTextCharType:
        case P::optRemoveLineTextCharType:
            info.FDeleteOperation = O::deoDeleteType;
            TPartReader::ReadCharType(As<TTextTypeData>(data), info.FCharTypeInfo);
            return true;
        case P::optRemoveTextPartByText:
        case P::optRemoveLineTextPartByText:
            info.FDeleteOperation = O::deoDeletePartText;
            return FReader.ReadPartText(As<TTextPartWordData>(data), line, type, info.FPartTextInfo);
        case P::optRemoveTextPartByType:
        case P::optRemoveLineTextPartByType:
            info.FDeleteOperation = O::deoDeletePartType;
            TPartReader::ReadPartType(As<TTextPartTypeData>(data), info.FPartTypeInfo);
            return true;
        case P::optRemoveTextPartByPos:
        case P::optRemoveLineTextPartByPos:
            info.FDeleteOperation = O::deoDeletePartPos;
            TPartReader::ReadPositions(As<TRelCharPosData>(data), info.FPosInfo);
            return true;
        case P::optRemoveTextSpaces:
        case P::optRemoveLineTextSpaces: {
            const auto& trim = As<TTrimData>(data);
            info.FDeleteOperation = O::deoDeleteSpaces;
            // Trim type and options are copied as stored.
            info.FTrimInfo.FTrimType = trim.FTrimType;
            info.FTrimInfo.FTrimOptions = trim.FTrimOptions;
            return true;
        }
        case P::optRemoveTextLineBreaks: {
            // The part chooses between all breaks and the trailing one; any
            // other stored value (a damaged profile) must not turn "remove
            // line breaks" into removing something else.
            const O stored = As<TLineBreakData>(data).FDeleteOperation;
            info.FDeleteOperation =
                stored == O::deoDeleteTrailingLineBreak ? O::deoDeleteTrailingLineBreak : O::deoDeleteLineBreaks;
            return true;
        }
        case P::optRemoveTextWholeText:
        case P::optRemoveLineTextWholeText:
            info.FDeleteOperation = O::deoDeleteWholeText;
            return true;
        default:
            return true;
        }
    }

    QString Run(const QString& text) override { return FWorker.Delete(text); }

private:
    TStringDeleterV2 FWorker;
};

class TXTStringExtractor final : public TXTWorkerOperation {
public:
    using TXTWorkerOperation::TXTWorkerOperation;

protected:
    bool ConfigureLeft(const TSerData& data, qsizetype line, TEditingType type) override
    {
        using O = TExtractOperation;
        switch (data.FOpPartType) {
        case P::optExtractTextCharType:
        case P::optExtractLineTextCharType:
            FWorker.FExtractOperation = O::extExtractType;
            TPartReader::ReadCharType(As<TTextTypeData>(data), FWorker.FCharTypeInfo);
            return true;
        case P::optExtractTextPartByText:
        case P::optExtractLineTextPartByText:
            FWorker.FExtractOperation = O::extExtractPartText;
            return FReader.ReadPartText(As<TTextPartWordData>(data), line, type, FWorker.FPartTextInfo);
        case P::optExtractTextPartByType:
        case P::optExtractLineTextPartByType:
            FWorker.FExtractOperation = O::extExtractPartType;
            TPartReader::ReadPartType(As<TTextPartTypeData>(data), FWorker.FPartTypeInfo);
            return true;
        case P::optExtractTextPartByPos:
        case P::optExtractLineTextPartByPos:
            FWorker.FExtractOperation = O::extExtractPartPos;
            TPartReader::ReadPositions(As<TRelCharPosData>(data), FWorker.FPosInfo);
            return true;
        default:
            return true;
        }
    }

    // The worker's extract gives the new text for the line or whole text.
    QString Run(const QString& text) override { return FWorker.Extract(text); }

private:
    TStringExtractor FWorker;
};

class TXTStringNotationChanger final : public TXTWorkerOperation {
public:
    // The right part (how) is read once here; only the left part is kept.
    TXTStringNotationChanger(std::unique_ptr<TSerData> left, const TSerData& right, TLineBreak lineBreak,
                             const TVariables& variables)
        : TXTWorkerOperation(std::move(left), nullptr, lineBreak, variables)
    {
        // The operation and target case come from the right part once here; the base gets no right
        // part, so FPerLine looks only at the left part and Configure never reads a right one.
        const auto& notation = As<TNotationData>(right);
        FWorker.FOperation = notation.FOperation;
        FWorker.FCaseType = notation.FCaseType;
    }

protected:
    bool ConfigureLeft(const TSerData& data, qsizetype line, TEditingType type) override
    {
        using A = TNotationArea;
        TNotationAreaInfo& info = FWorker.FNotationAreaInfo;
        switch (data.FOpPartType) {
        case P::optChangeCaseOfTextWholeText:
        case P::optChangeCaseOfLineTextWholeText:
            info.FNotationArea = A::noaEntireText;
            return true;
        case P::optChangeCaseOfText:
        case P::optChangeCaseOfLineText: {
            const auto& text = As<TTextOcsData>(data);
            // A regex flag on the text part chooses regex matches instead of plain occurrences as
            // the area.
            info.FNotationArea = text.FRegex ? A::noaRegexOccurrences : A::noaText;
            return FReader.ReadText(text, line, type, info.FOcrInfo);
        }
        case P::optChangeCaseOfTextCharType:
        case P::optChangeCaseOfLineTextCharType:
            info.FNotationArea = A::noaCharType;
            TPartReader::ReadCharType(As<TTextTypeData>(data), info.FCharTypeInfo);
            return true;
        case P::optChangeCaseOfTextPartByText:
        case P::optChangeCaseOfLineTextPartByText:
            info.FNotationArea = A::noaPartText;
            return FReader.ReadPartText(As<TTextPartWordData>(data), line, type, info.FPartTextInfo);
        case P::optChangeCaseOfTextPartByType:
        case P::optChangeCaseOfLineTextPartByType:
            info.FNotationArea = A::noaPartType;
            TPartReader::ReadPartType(As<TTextPartTypeData>(data), info.FPartTypeInfo);
            return true;
        case P::optChangeCaseOfTextPartByPos:
        case P::optChangeCaseOfLineTextPartByPos:
            info.FNotationArea = A::noaPartPos;
            TPartReader::ReadPositions(As<TRelCharPosData>(data), info.FPosInfo);
            return true;
        default:
            return true;
        }
    }

    QString Run(const QString& text) override { return FWorker.ChangeNotationOfArea(text); }

private:
    TStringNotationChanger FWorker;
};

// --- Replace and insert -----------------------------------------------------------

// What replace and insert share: the new text from the right part, a sequence
// that runs on from line to line, and lines taken in random order for a
// random sequence.
template <class Worker>
class TXTPatternOperation : public TXTWorkerOperation {
public:
    // Expects a right part, since its type is read at once to tell sequences and line breaks from
    // plain inserted texts.
    TXTPatternOperation(std::unique_ptr<TSerData> left, std::unique_ptr<TSerData> right, TLineBreak lineBreak,
                        const TVariables& variables)
        : TXTWorkerOperation(std::move(left), std::move(right), lineBreak, variables)
    {
        const TSpecialDataInfo special = GetSpecialDataType(FSerR->FOpPartType);
        FSpecialDataType = special.DataType;
        FSequenceType = special.SequenceType;
        // Both line-break part types are marked sdtLineBreak whatever GetSpecialDataType says
        // about them.
        if (FSerR->FOpPartType == P::optReplaceTextWithLineBreak || FSerR->FOpPartType == P::optInsertTextLineBreak)
            FSpecialDataType = TSpecialDataType::sdtLineBreak;
    }

    void EditTextOfLines(TLines& lines, const TFuncIsCanceled& isCanceled) override
    {
        // Only a sequence leaves the base path; every other right part is read per line as usual.
        if (FSpecialDataType != TSpecialDataType::sdtSequence) {
            TXTWorkerOperation::EditTextOfLines(lines, isCanceled);
            return;
        }
        // A sequence is configured once, so its values run on from line to line.
        if (!FSequenceUsable)
            FSequenceUsable = Configure(0, TEditingType::editTextOfLines);
        // The first configuration's result is kept for the operation's life; when it failed, this
        // and every later call leaves the lines unchanged.
        if (!*FSequenceUsable)
            return;
        const qsizetype count = lines.GetCount();
        std::optional<TRandomList> order;
        // For a random sequence the line indexes come from TRandomList, with its size clamped to
        // the int32 range; once it has no next index, lines are taken in order.
        if (FSequenceType == TSequenceType::sqtRandom)
            order.emplace(
                static_cast<std::int32_t>(std::min<qsizetype>(count, std::numeric_limits<std::int32_t>::max())));
        for (qsizetype i = 0; i < count; ++i) {
            if (Canceled(isCanceled))
                return;
            // Example: with three lines the order may be 2, 0, 1, so the sequence's first value
            // lands in the last line.
            const qsizetype index = order && order->HasNext() ? order->GetNext() : i;
            TLine* line = lines.GetLine(index);
            line->SetText(Run(line->Text()));
        }
    }

protected:
    bool ConfigureRight(const TSerData& data, qsizetype line, TEditingType type) override
    {
        using O = TInsertPatternOperation;
        TInsertPatternInfo& info = FWorker.FInsertPatternInfo;
        switch (data.FOpPartType) {
        case P::optReplaceTextWithText:
        case P::optReplaceLineTextWithText:
        case P::optInsertText:
        case P::optInsertLineText:
            info.FInsertPatternOperation = O::inpInsertOccurrence;
            return FReader.ReadText(As<TTextOcsData>(data), line, type, info.FTextInfo);
        case P::optReplaceTextWithCharType:
        case P::optReplaceLineTextWithCharType:
        case P::optInsertTextCharType:
        case P::optInsertLineTextCharType:
            info.FInsertPatternOperation = O::inpInsertCharType;
            TPartReader::ReadCharType(As<TTextTypeData>(data), info.FCharTypeInfo);
            return true;
        case P::optReplaceTextWithLineBreak:
        case P::optInsertTextLineBreak:
            info.FInsertPatternOperation = O::inpInsertLineBreak;
            // The inserted break is read through the reader, which holds the run's line break;
            // nothing here can fail.
            FReader.ReadLineBreak(As<TLineBreakData>(data), info);
            return true;
        case P::optReplaceTextWithPartByText:
        case P::optReplaceLineTextWithPartByText:
        case P::optInsertTextPartByText:
        case P::optInsertLineTextPartByText:
            info.FInsertPatternOperation = O::inpInsertPartText;
            return FReader.ReadPartText(As<TTextPartWordData>(data), line, type, info.FPartTextInfo);
        case P::optReplaceTextWithPartByType:
        case P::optReplaceLineTextWithPartByType:
        case P::optInsertTextPartByType:
        case P::optInsertLineTextPartByType:
            info.FInsertPatternOperation = O::inpInsertPartType;
            TPartReader::ReadPartType(As<TTextPartTypeData>(data), info.FPartTypeInfo);
            return true;
        case P::optReplaceTextWithPartByPos:
        case P::optReplaceLineTextWithPartByPos:
        case P::optInsertTextPartByPos:
        case P::optInsertLineTextPartByPos:
            info.FInsertPatternOperation = O::inpInsertPartPos;
            TPartReader::ReadPositions(As<TRelCharPosData>(data), info.FPosInfo);
            return true;
        case P::optReplaceTextWithVariable:
        case P::optReplaceLineTextWithVariable:
        case P::optInsertTextFromVariable:
        case P::optInsertLineTextFromVariable:
            info.FInsertPatternOperation = O::inpInsertOccurrence;
            // The variable's value for this line is inserted as a plain text occurrence.
            FReader.ReadVariable(As<TVariableData>(data), line, type, info.FTextInfo);
            return true;
        case P::optReplaceLineTextWithList:
        case P::optInsertLineTextList:
            info.FInsertPatternOperation = O::inpInsertLinesAsColumn;
            // The list is read for this line index only, without the editing type.
            FReader.ReadLinesAsColumn(As<TLinesAsColumnData>(data), line, info.FLinesAsColumnInfo);
            return true;
        case P::optReplaceLineTextWithSequenceOrdered:
        case P::optReplaceLineTextWithSequenceRandom:
        case P::optInsertLineTextSequenceOrdered:
        case P::optInsertLineTextSequenceRandom:
            info.FInsertPatternOperation = O::inpInsertSequence;
            TPartReader::ReadSequence(As<TSequenceData>(data), info.FSequenceInfo);
            return true;
        default:
            return true;
        }
    }

    // Protected so that the subclasses' ConfigureLeft fill the same worker that ConfigureRight
    // fills.
    Worker FWorker;

private:
    TSpecialDataType FSpecialDataType = TSpecialDataType::sdtNone;
    TSequenceType FSequenceType = TSequenceType::sqtOrdered;
    // Whether the configuration of a sequence operation found its variables.
    std::optional<bool> FSequenceUsable;
};

class TXTStringReplacer final : public TXTPatternOperation<TStringReplacer> {
public:
    using TXTPatternOperation::TXTPatternOperation;

protected:
    // Chooses what to replace; the replacement comes from TXTPatternOperation's ConfigureRight.
    bool ConfigureLeft(const TSerData& data, qsizetype line, TEditingType type) override
    {
        using O = TReplaceOperation;
        TReplaceInfo& info = FWorker.FReplaceInfo;
        switch (data.FOpPartType) {
        case P::optReplaceText:
        case P::optReplaceLineText:
            info.FReplaceOperation = O::reoReplaceOccurrences;
            return FReader.ReadText(As<TTextOcsData>(data), line, type, info.FOcrInfo);
        case P::optReplaceTextType:
        case P::optReplaceLineTextType:
            info.FReplaceOperation = O::reoReplaceType;
            TPartReader::ReadCharType(As<TTextTypeData>(data), info.FCharTypeInfo);
            return true;
        case P::optReplaceTextPartByText:
        case P::optReplaceLineTextPartByText:
            info.FReplaceOperation = O::reoReplacePartText;
            return FReader.ReadPartText(As<TTextPartWordData>(data), line, type, info.FPartTextInfo);
        case P::optReplaceTextPartByType:
        case P::optReplaceLineTextPartByType:
            info.FReplaceOperation = O::reoReplacePartType;
            TPartReader::ReadPartType(As<TTextPartTypeData>(data), info.FPartTypeInfo);
            return true;
        case P::optReplaceTextPartByPos:
        case P::optReplaceLineTextPartByPos:
            info.FReplaceOperation = O::reoReplacePartPos;
            TPartReader::ReadPositions(As<TRelCharPosData>(data), info.FPosInfo);
            return true;
        case P::optReplaceTextWholeText:
        case P::optReplaceLineTextWholeText:
            info.FReplaceOperation = O::reoReplaceWholeText;
            return true;
        // Only the whole-text part type replaces line breaks.
        case P::optReplaceTextLineBreaks:
            info.FReplaceOperation = O::reoReplaceLinebreaks;
            return true;
        default:
            return true;
        }
    }

    // Only the text of the worker's result is used.
    QString Run(const QString& text) override { return FWorker.Replace(text).Text; }
};

class TXTStringInserter final : public TXTPatternOperation<TStringInserter> {
public:
    using TXTPatternOperation::TXTPatternOperation;

protected:
    bool ConfigureLeft(const TSerData& data, qsizetype line, TEditingType type) override
    {
        using O = TInsertOperation;
        using R = TRelativePosition;
        TInsertInfo& info = FWorker.FInsertInfo;
        switch (data.FOpPartType) {
        case P::optInsertTextOnPos:
        case P::optInsertLineTextOnPos: {
            // A position counted from the end inserts after it, any other before it; the relative
            // position is stored to match.
            TPartReader::ReadPos(As<TSimplePosData>(data), info.FPosInfo.FStartInfo);
            const bool fromEnd = info.FPosInfo.FStartInfo.FPosType == TOccurrenceType::octIndexFromEnd;
            info.FInsertOperation = fromEnd ? O::inoInsertAfterPos : O::inoInsertBeforePos;
            info.FPosInfo.FRelativePos = fromEnd ? R::repAfter : R::repBefore;
            return true;
        }
        case P::optInsertTextOnBeforeOrAfterText:
        case P::optInsertLineTextOnBeforeOrAfterText: {
            const auto& part = As<TTextPartWordData>(data);
            // With octAll the variants for all occurrences are chosen, otherwise the plain before
            // or after variants.
            const bool all = part.FOcrType == TOccurrenceType::octAll;
            if (part.FRelativePos == R::repBefore)
                info.FInsertOperation = all ? O::inoInsertBeforeAllTextOcs : O::inoInsertBeforeText;
            else if (part.FRelativePos == R::repAfter)
                info.FInsertOperation = all ? O::inoInsertAfterAllTextOcs : O::inoInsertAfterText;
            return FReader.ReadPartText(part, line, type, info.FTextPartInfo);
        }
        case P::optInsertTextOnBeforeOrAfterType:
        case P::optInsertLineTextOnBeforeOrAfterType: {
            const auto& part = As<TTextPartTypeData>(data);
            const bool all = part.FOcrType == TOccurrenceType::octAll;
            if (part.FRelativePos == R::repBefore)
                info.FInsertOperation = all ? O::inoInsertBeforeAllTypeOcs : O::inoInsertBeforeType;
            else if (part.FRelativePos == R::repAfter)
                info.FInsertOperation = all ? O::inoInsertAfterAllTypeOcs : O::inoInsertAfterType;
            TPartReader::ReadPartType(part, info.FPartTypeInfo);
            return true;
        }
        case P::optInsertTextOnBeforeOrAfterChars:
        case P::optInsertLineTextOnBeforeOrAfterChars: {
            const auto& part = As<TTextPartWordData>(data);
            if (part.FRelativePos == R::repBefore)
                info.FInsertOperation = O::inoInsertBeforeChar;
            else if (part.FRelativePos == R::repAfter)
                info.FInsertOperation = O::inoInsertAfterChar;
            else if (part.FRelativePos == R::repSurround)
                info.FInsertOperation = O::inoInsertSurroundChar;
            return FReader.ReadPartText(part, line, type, info.FTextPartInfo);
        }
        default:
            return true;
        }
    }

    QString Run(const QString& text) override { return FWorker.Insert(text).Text; }
};

// --- Term-pair operations --------------------------------------------------------

// Replaces term pairs with the fast multi-term replace, in the whole text or in
// each line's text.
class TXTPairReplacer : public IAmTextOperation {
public:
    // Terms are prepared on the first edit, not in the constructor, so the variables' values at
    // that time are used.
    QString EditText(const QString& text) override
    {
        Prepare();
        return FastMultiReplace(text, FOldPhrases, FNewPhrases, FFlags);
    }

    // No hit can span two lines when no old term and no line holds an LF, and
    // a break is no letter or digit for whole words. Then the lines joined by
    // LF are searched in one pass, instead of building the automaton over the
    // terms once per line: replacing every hit is one pass over the joined
    // lines; otherwise one pass that removes every hit tells which lines hold
    // one, and only those are replaced line by line.
    void EditTextOfLines(TLines& lines, const TFuncIsCanceled& isCanceled) override
    {
        Prepare();
        // Without terms nothing can be replaced.
        if (FOldPhrases.isEmpty())
            return;
        const qsizetype count = lines.GetCount();
        const auto hasLf = [](const QString& text) { return text.contains(u'\n'); };
        // Fewer than two lines gain nothing from joining; any LF in a term or a line rules the
        // joined pass out.
        bool joinable = count >= 2 && std::none_of(FOldPhrases.begin(), FOldPhrases.end(), hasLf);
        for (qsizetype i = 0; joinable && i < count; ++i)
            joinable = !hasLf(lines.GetLine(i)->Text());

        std::vector<bool> hasHit;
        if (joinable) {
            if (Canceled(isCanceled))
                return;
            // The joined result is taken directly only when every hit is replaced and
            // rfReplaceFirstOfAll is off.
            const bool everyHit =
                FFlags.contains(TReplaceFlag::rfReplaceAll) && !FFlags.contains(TReplaceFlag::rfReplaceFirstOfAll);
            // A new term with an LF would add pieces, and the result could no longer be split back
            // into the same lines.
            if (everyHit && std::none_of(FNewPhrases.begin(), FNewPhrases.end(), hasLf)) {
                ReplaceJoined(lines, FNewPhrases, FFlags, nullptr);
                return;
            }
            // The finding pass replaces every hit with nothing (an empty list of new terms), so a
            // shorter piece marks a line with a hit.
            TReplaceFlags findAll = FFlags;
            findAll.set(TReplaceFlag::rfReplaceAll, true);
            findAll.set(TReplaceFlag::rfReplaceFirstOfAll, false);
            hasHit.assign(static_cast<std::size_t>(count), false);
            ReplaceJoined(lines, {}, findAll, &hasHit);
        }
        // The automaton is built once for all the lines replaced below.
        const TMultiReplacer replacer(FOldPhrases, FNewPhrases, FFlags);
        for (qsizetype i = 0; i < count; ++i) {
            if (Canceled(isCanceled))
                return;
            // An empty hasHit means the lines were not joined, so every line is replaced.
            if (!hasHit.empty() && !hasHit[static_cast<std::size_t>(i)])
                continue;
            TLine* line = lines.GetLine(i);
            line->SetText(replacer.Replace(line->Text()));
        }
    }

protected:
    explicit TXTPairReplacer(TReplaceFlags flags) : FFlags(flags) {}
    // Called before the first edit.
    virtual void PrepareTerms() {}

    // Filled by a subclass; FOldPhrases[i] is replaced with FNewPhrases[i].
    QStringList FOldPhrases;
    QStringList FNewPhrases;

private:
    void Prepare()
    {
        if (FPrepared)
            return;
        FPrepared = true;
        PrepareTerms();
    }

    // Replaces in the lines joined by LF (neither lines nor terms hold one).
    // With `changed` the lines stay as they are and `changed` tells which
    // lines the replace changed; otherwise the lines take the result.
    void ReplaceJoined(TLines& lines, const QStringList& newPhrases, TReplaceFlags flags,
                       std::vector<bool>* changed) const
    {
        const qsizetype count = lines.GetCount();
        qsizetype size = 0;
        for (qsizetype i = 0; i < count; ++i)
            size += lines.GetLine(i)->Text().size() + 1;
        QString joined;
        joined.reserve(size);
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                joined += u'\n';
            joined += lines.GetLine(i)->Text();
        }
        const QString result = FastMultiReplace(joined, FOldPhrases, newPhrases, flags);
        // An unchanged result shares joined's data: no line changed, so the lines stay and
        // `changed` keeps all false.
        if (result.isSharedWith(joined))
            return;
        const QStringView view(result);
        qsizetype from = 0;
        for (qsizetype i = 0; i < count; ++i) {
            // Neither old nor new terms hold an LF here, so the i-th LF-separated piece is the
            // i-th line's result.
            qsizetype to = result.indexOf(u'\n', from);
            if (to < 0)
                to = result.size();
            TLine* line = lines.GetLine(i);
            if (changed)
                (*changed)[static_cast<std::size_t>(i)] = to - from != line->Text().size();
            else
                line->SetText(view.sliced(from, to - from).toString());
            from = to + 1;
        }
    }

    // The settings' flags, used as given except in the finding pass.
    TReplaceFlags FFlags;
    // Set by the first Prepare, so PrepareTerms runs once per operation.
    bool FPrepared = false;
};

// The pairs of a multi-replace list: old and new term each stored as Base64.
class TXTMultiReplacer final : public TXTPairReplacer {
public:
    // The flags go to the base; each list line becomes one pair.
    TXTMultiReplacer(const TStringListData& data, const TVariables& variables)
        : TXTPairReplacer(data.FReplaceFlags)
        , FVariables(variables)
    {
        for (const QString& line : data.FList) {
            // The old term is before the last ":", the new one behind the
            // first; Base64 holds no ":", so both are the halves of a pair.
            const qsizetype last = line.lastIndexOf(u':');
            const qsizetype first = line.indexOf(u':');
            bool oldOk = false;
            bool newOk = true;
            // A line without ':' is all old term and keeps an empty new term, so its hits are
            // removed.
            QString oldTerm = DecodeBase64(last < 0 ? QStringView(line) : QStringView(line).left(last), &oldOk);
            QString newTerm;
            if (first >= 0)
                newTerm = DecodeBase64(QStringView(line).sliced(first + 1), &newOk);
            // A damaged half would turn into an empty term: drop the pair
            // rather than delete what its old term finds.
            if (!oldOk || !newOk || oldTerm.isEmpty())
                continue;
            FOldPhrases.append(std::move(oldTerm));
            FNewPhrases.append(std::move(newTerm));
        }
    }

protected:
    void PrepareTerms() override
    {
        // A term takes its expansion only when every variable it refers to has a value; otherwise
        // it is kept as written.
        const auto expand = [this](QString& term) {
            if (!term.contains(u'{'))
                return;
            TExpandedText expanded = FVariables.ExpandText(term, 0, TEditingType::editText);
            if (expanded.InRange)
                term = std::move(expanded.Text);
        };
        for (QString& term : FOldPhrases)
            expand(term);
        for (QString& term : FNewPhrases)
            expand(term);
    }

private:
    // Held by reference: the TVariables must outlive the operation.
    const TVariables& FVariables;
};

// The replacer of the term pairs of the CSV file that `data` names: the old
// term from the first and the new term from the second column of each column
// pair. The file is read through the one reader (a pipe or device is refused,
// never read); its bytes are let go once decoded, its rows are read one at a
// time straight into the pairs' shared buffers, and the text is let go before
// the automaton is built, so the peak stays a small multiple of the file.
TResult<std::shared_ptr<const TMultiReplacer>, TCsvTermsFailure> ReadCsvTerms(const TCsvData& data)
{
    using F = TCsvTermsFailure;
    // An unknown delimiter, or 'other' without a text, leaves no delimiter to cut rows with.
    if (data.FDelimType == TCsvDelimType::cdtUnknown
        || (data.FDelimType == TCsvDelimType::cdtOther && data.FOtherDelim.isEmpty()))
        return Fail(F::ctfNoDelimiter);
    std::vector<std::pair<std::int32_t, std::int32_t>> columns;
    // Value pairs that StrToValues cannot read are left out; the rest are pairs of column numbers.
    for (const QString& line : data.FValuePairs)
        if (const auto pair = TCsvData::StrToValues(line))
            columns.push_back(*pair);
    TTermPairs pairs;
    {
        // text lives only in this block, so it is released before the replacer is built; by then
        // every value has been appended to pairs.
        QString text;
        {
            // The byte limit is passed to the reader; a file over it fails without an error text,
            // unlike the other failures.
            const TResult<QByteArray, TReadFailure> read = ReadRegularFile(data.FFileName, kMaxCsvFileBytes);
            if (!read) {
                switch (read.Reason()) {
                case TReadFailure::rdfNotFound:
                    return Fail(F::ctfNotFound, read.ErrorText());
                case TReadFailure::rdfIsFolder:
                    return Fail(F::ctfIsFolder, read.ErrorText());
                case TReadFailure::rdfNotRegular:
                    return Fail(F::ctfNotRegular, read.ErrorText());
                case TReadFailure::rdfTooLarge:
                    return Fail(F::ctfTooLarge);
                default:
                    return Fail(F::ctfUnreadable, read.ErrorText());
                }
            }
            text = DecodeCsvFileBytes(read.Value());
        }
        // The text's size is reserved up front; without columns nothing is appended, so nothing is
        // reserved.
        if (!columns.empty())
            pairs.Reserve(text.size());
        // The 'other' delimiter is used as written; the known types map to their text.
        TCsvRowParser parser(text, data.FDelimType == TCsvDelimType::cdtOther ? data.FOtherDelim
                                                                              : GetCsvDelimiterText(data.FDelimType));
        std::vector<QStringView> values;
        for (qsizetype row = 0; parser.NextRow(values); ++row) {
            // The skipped first row still counts in the row numbers of failures.
            if (row == 0 && data.FIgnoreFirstRow)
                continue;
            const auto count = static_cast<std::int32_t>(values.size());
            for (const auto& [a, b] : columns) {
                // Column numbers count from 1; a row shorter than any column fails the whole read
                // with its 1-based row number. Example: columns (1, 3) and a row of two values
                // fail at 3 > 2.
                if (a < 1 || b < 1 || a > count || b > count)
                    return Fail(F::ctfShortRow, QString::number(row + 1));
                pairs.Append(values[static_cast<std::size_t>(a - 1)], values[static_cast<std::size_t>(b - 1)]);
            }
        }
    }
    return std::make_shared<const TMultiReplacer>(std::move(pairs), data.FReplaceFlags);
}

// The replacers of the last CSV files read. The processor builds an operation
// for every file it edits; reading a large CSV file and building its automaton
// again for each file, or on each thread at once, would dominate the run and
// multiply its memory. An entry serves only while its file keeps its size and
// modification time; the threads of a run share it read-only, and a file that
// several threads ask for at once is read by one of them while the others wait.
class TCsvTermsCache {
public:
    // Created on first use; C++ makes that creation thread-safe.
    static TCsvTermsCache& Instance()
    {
        static TCsvTermsCache cache;
        return cache;
    }

    TResult<std::shared_ptr<const TMultiReplacer>, TCsvTermsFailure> Get(const TCsvData& data)
    {
        const QString key = Key(data);
        // Size and modification time are taken before reading and stored with the entry, so any
        // later change to the file fails the next match.
        const QFileInfo info(data.FFileName);
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        // Fast path without FReadMutex: a cached replacer is shared at once.
        if (std::shared_ptr<const TMultiReplacer> found = Find(key, size, modified))
            return found;
        // One read at a time, for any file; a thread that waited here looks again, since the one
        // before it may have cached the same settings.
        const std::lock_guard reading(FReadMutex);
        if (std::shared_ptr<const TMultiReplacer> found = Find(key, size, modified))
            return found;
        // Only a starting value; the try below overwrites it.
        TResult<std::shared_ptr<const TMultiReplacer>, TCsvTermsFailure> read = Fail(TCsvTermsFailure::ctfNoMemory);
        try {
            read = ReadCsvTerms(data);
        } catch (const std::bad_alloc&) {
            // An allocation failure while reading is reported and not cached.
            return Fail(TCsvTermsFailure::ctfNoMemory);
        }
        // Only successes with a valid modification time are cached; a failed read is tried again
        // on the next Get.
        if (read && modified.isValid()) {
            const std::lock_guard lock(FMutex);
            // An older entry of the same settings goes first, so each key is held once.
            std::erase_if(FEntries, [&](const TEntry& entry) { return entry.Key == key; });
            // At eight entries the oldest goes: entries are kept in the order they were added.
            if (FEntries.size() >= kMaxEntries)
                FEntries.erase(FEntries.begin());
            FEntries.push_back({ key, size, modified, read.Value() });
        }
        return read;
    }

private:
    static constexpr std::size_t kMaxEntries = 8;

    struct TEntry {
        QString Key;
        qint64 Size = 0;
        QDateTime Modified;
        std::shared_ptr<const TMultiReplacer> Replacer;
    };

    // An entry serves only while key, size and modification time all match.
    std::shared_ptr<const TMultiReplacer> Find(const QString& key, qint64 size, const QDateTime& modified)
    {
        const std::lock_guard lock(FMutex);
        for (const TEntry& entry : FEntries)
            if (entry.Key == key && entry.Size == size && entry.Modified == modified)
                return entry.Replacer;
        return nullptr;
    }

    // Everything of the settings that the replacer depends on.
    static QString Key(const TCsvData& data)
    {
        // Fields are joined by a control character, so shifted field borders cannot make two
        // different settings give the same key as long as no field holds it.
        const QChar sep(0x1F);
        return data.FFileName + sep + QString::number(static_cast<int>(data.FDelimType)) + sep + data.FOtherDelim + sep
               + (data.FIgnoreFirstRow ? u'1' : u'0') + sep + QString::number(data.FReplaceFlags.mask()) + sep
               + data.FValuePairs.join(sep);
    }

    std::mutex FMutex;     // guards FEntries
    std::mutex FReadMutex; // held while a file is read
    std::vector<TEntry> FEntries;
};

// The pairs of the rows of a CSV file, through the shared replacer; a file
// that cannot be read leaves the text as it is (a run checks the file first).
class TXTCsvReplacer final : public IAmTextOperation {
public:
    explicit TXTCsvReplacer(const TCsvData& data)
    {
        TResult<std::shared_ptr<const TMultiReplacer>, TCsvTermsFailure> terms = TCsvTermsCache::Instance().Get(data);
        // A failed read leaves FReplacer empty, and then the operation changes nothing.
        if (terms)
            FReplacer = std::move(terms).Value();
    }

    QString EditText(const QString& text) override { return FReplacer ? FReplacer->Replace(text) : text; }

    void EditTextOfLines(TLines& lines, const TFuncIsCanceled& isCanceled) override
    {
        if (!FReplacer)
            return;
        const qsizetype count = lines.GetCount();
        for (qsizetype i = 0; i < count; ++i) {
            if (Canceled(isCanceled))
                return;
            TLine* line = lines.GetLine(i);
            // A replace that changes nothing gives text sharing the line's data, and then the line
            // is not set again.
            QString replaced = FReplacer->Replace(line->Text());
            if (!replaced.isSharedWith(line->Text()))
                line->SetText(std::move(replaced));
        }
    }

private:
    std::shared_ptr<const TMultiReplacer> FReplacer;
};

} // namespace

// Reads the file into the cache ahead of a run and reports a failure; operations built later from
// the same settings find the entry while the file keeps its size and time.
TResult<void, TCsvTermsFailure> LoadCsvTerms(const TCsvData& data)
{
    const TResult<std::shared_ptr<const TMultiReplacer>, TCsvTermsFailure> terms = TCsvTermsCache::Instance().Get(data);
    if (!terms)
        return terms.Failure();
    return Success();
}

std::unique_ptr<IAmTextOperation> CreateTextOperation(const TActionSettings& settings, TLineBreak lineBreak,
                                                      TVariables& variables)
{
    using O = TOperationType;
    const O op = settings.Operation;
    // Saving to a variable is built elsewhere, before any part is copied.
    if (op == O::otSaveToVariableText || op == O::otSaveToVariableLineText)
        return CreateVariableTextOperation(settings, lineBreak, variables);
    std::unique_ptr<TSerData> left = CopyPart(op, TPartSide::Left, settings.Left);
    std::unique_ptr<TSerData> right = CopyPart(op, TPartSide::Right, settings.Right);
    // Settings the operation cannot use leave the text as it is; the workers'
    // defaults must never stand in for a missing part.
    if (!left || (HasRightPart(op) && !right))
        return nullptr;

    switch (op) {
    case O::otTextReplace:
    case O::otLineTextReplace:
        return std::make_unique<TXTStringReplacer>(std::move(left), std::move(right), lineBreak, variables);
    case O::otTextInsert:
    case O::otLineTextInsert:
        return std::make_unique<TXTStringInserter>(std::move(left), std::move(right), lineBreak, variables);
    case O::otTextMove:
    case O::otLineTextMove:
        return std::make_unique<TXTStringMover>(std::move(left), std::move(right), lineBreak, variables);
    case O::otTextSwap:
    case O::otLineTextSwap:
        return std::make_unique<TXTStringSwapper>(std::move(left), std::move(right), lineBreak, variables);
    case O::otTextRemove:
    case O::otLineTextRemove:
        // Remove and extract use the left part only.
        return std::make_unique<TXTStringDeleter>(std::move(left), nullptr, lineBreak, variables);
    case O::otTextExtract:
    case O::otLineTextExtract:
        return std::make_unique<TXTStringExtractor>(std::move(left), nullptr, lineBreak, variables);
    case O::otTextChangeCase:
    case O::otLineTextChangeCase:
        // The case changer reads the right part in its constructor and keeps only the left.
        return std::make_unique<TXTStringNotationChanger>(std::move(left), *right, lineBreak, variables);
    case O::otTextMultiReplace:
    case O::otLineTextMultiReplace:
        // Multi-replace and CSV replace need only the left part's data.
        return std::make_unique<TXTMultiReplacer>(As<TStringListData>(*left), variables);
    case O::otTextCsvReplace:
    case O::otLineTextCsvReplace:
        return std::make_unique<TXTCsvReplacer>(As<TCsvData>(*left));
    default:
        // otTextAdjustLbPos is reserved: no settings exist for it, and an
        // action of it from a profile leaves the text unchanged.
        return nullptr;
    }
}

// Saving lines to a variable is built elsewhere; every other line operation comes from
// NewLineOperation.
std::unique_ptr<IAmLineOperation> CreateLineOperation(const TActionSettings& settings, TVariables& variables)
{
    if (settings.Operation == TOperationType::otSaveToVariableLines)
        return CreateVariableLineOperation(settings, variables);
    return NewLineOperation(settings.Operation, settings.Left, settings.Right, variables);
}

} // namespace pyrax
