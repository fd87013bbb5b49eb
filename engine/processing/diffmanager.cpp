#include "engine/processing/diffmanager.h"

#include "runtime/system/translation.h"
#include "runtime/text/lines.h"

#include <numeric>

namespace pyrax {

namespace {

const char16_t kChanges[] = u"Änderungen:";

void RegisterDiffTexts()
{
    static const bool registered = (RegisterText(QString::fromUtf16(kChanges)), true);
    (void)registered;
}

// Gives every run of empty lines that a non-empty line follows the texts "1",
// "2", ... from its first line on, so that the second comparison pairs blank
// lines by their place in the run; a run at the end stays empty.
void NumberBlankRuns(TLines& lines)
{
    const qsizetype count = lines.GetCount();
    qsizetype runStart = -1;
    for (qsizetype i = 0; i < count; ++i) {
        TLine* line = lines.GetLine(i);
        if (line->Text().isEmpty()) {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        if (runStart >= 0)
            for (qsizetype k = runStart; k < i; ++k)
                lines.GetLine(k)->SetText(QString::number(k - runStart + 1));
        runStart = -1;
    }
}

} // namespace

// --- TDiffOccurrences ----------------------------------------------------------

void TDiffOccurrences::Reset()
{
    FDict.clear();
    FChangedCount = 0;
    FSurroundingDict.clear();
    FLineIndices.clear();
    FLastLineIndexDiff = 0;
    FLastLineIndex = 0;
}

bool TDiffOccurrences::ContainsLine(qsizetype lineNumber) const
{
    const qsizetype index = lineNumber - 1;
    return index >= 0 && index < static_cast<qsizetype>(FDict.size()) && FDict[static_cast<std::size_t>(index)];
}

bool TDiffOccurrences::SurroundsLine(qsizetype lineNumber) const
{
    return FSurroundingDict.contains(static_cast<std::int32_t>(lineNumber - 1));
}

qsizetype TDiffOccurrences::GetNewLineIndex(qsizetype lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= static_cast<qsizetype>(FLineIndices.size()))
        return lineIndex;
    return FLineIndices[static_cast<std::size_t>(lineIndex)];
}

void TDiffOccurrences::AddChanged(const TRangeOfLines& range)
{
    if (range.Stop > static_cast<std::int32_t>(FDict.size()))
        FDict.resize(static_cast<std::size_t>(range.Stop), false);
    for (std::int32_t i = range.Start; i < range.Stop; ++i) {
        if (!FDict[static_cast<std::size_t>(i)])
            ++FChangedCount;
        FDict[static_cast<std::size_t>(i)] = true;
    }
}

void TDiffOccurrences::AddSurrounding(const TRangeOfLines& range)
{
    FSurroundingDict.insert(range.Start - 1);
    FSurroundingDict.insert(range.Stop);
}

void TDiffOccurrences::ShiftMap(qsizetype stop)
{
    const qsizetype end = std::min<qsizetype>(stop, static_cast<qsizetype>(FLineIndices.size()));
    for (qsizetype i = std::max<qsizetype>(FLastLineIndex, 1); i < end; ++i)
        FLineIndices[static_cast<std::size_t>(i)] += FLastLineIndexDiff;
}

// --- TDiffManager --------------------------------------------------------------

TDiffManager::TDiffManager()
{
    RegisterDiffTexts();
    Reset();
}

QString TDiffManager::ChangesCaption()
{
    RegisterDiffTexts();
    return Tr(QString::fromUtf16(kChanges));
}

void TDiffManager::Reset()
{
    FOriginal.Reset();
    FEdited.Reset();
    FDiffer.Clear();
    FList.clear();
    FCurrentIndex = 0;
}

std::int32_t TDiffManager::GetCurrentIndex() const
{
    if (FCurrentIndex < 0 || FCurrentIndex >= GetCount())
        return 0;
    return FList[static_cast<std::size_t>(FCurrentIndex)];
}

void TDiffManager::AssignTexts(const QString& unedited, const QString& edited)
{
    Reset();
    if (unedited == edited)
        return;
    TLines list1(unedited), list2(edited);

    // Changed and bordering lines from the exact comparison.
    FDiffer.Compare(list1, list2);
    for (const TDifference& d : FDiffer.Differences()) {
        FOriginal.AddSurrounding(d.Left);
        FEdited.AddSurrounding(d.Right);
        FOriginal.AddChanged(d.Left);
        FEdited.AddChanged(d.Right);
    }

    // Change positions and line maps from a second comparison in which blank
    // lines are told apart by their place in their run, so that the map pairs
    // blank lines in step. Each map is read with the other side's indexes, so
    // it has one entry per line of the other side.
    NumberBlankRuns(list1);
    NumberBlankRuns(list2);
    FEdited.FLineIndices.resize(static_cast<std::size_t>(list1.GetCount()));
    std::iota(FEdited.FLineIndices.begin(), FEdited.FLineIndices.end(), 0);
    FOriginal.FLineIndices.resize(static_cast<std::size_t>(list2.GetCount()));
    std::iota(FOriginal.FLineIndices.begin(), FOriginal.FLineIndices.end(), 0);
    FDiffer.Compare(list1, list2);
    for (const TDifference& d : FDiffer.Differences()) {
        const std::int32_t a = d.Left.Start, b = d.Left.Stop, c = d.Right.Start, e = d.Right.Stop;
        FEdited.ShiftMap(a);
        FOriginal.ShiftMap(c);
        FEdited.FLastLineIndexDiff += (e - c) - (b - a);
        FEdited.FLastLineIndex = a;
        FOriginal.FLastLineIndexDiff += (b - a) - (e - c);
        FOriginal.FLastLineIndex = c;
        FList.push_back(a);
    }
    FEdited.ShiftMap(static_cast<qsizetype>(FEdited.FLineIndices.size()));
    FOriginal.ShiftMap(static_cast<qsizetype>(FOriginal.FLineIndices.size()));
}

} // namespace pyrax
