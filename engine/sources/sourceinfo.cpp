/*
 * Implements the count texts of TDiffInfo and the locked accessors of a file item. The count texts
 * show a number and pick the word form from a count via TrCounted, registering their texts on
 * first use through RegisterDiffInfoTexts. Each TSourceInfo accessor holds FLock for one read or
 * write. SetProcessingResult and ClearProcessingResult change the texts, flag and counts under one
 * lock hold. GetData turns one file property into the text that filters and sorting compare, and
 * GetChangedCount counts the list's changed items.
 */
#include "engine/sources/sourceinfo.h"

#include "runtime/encodings/encodingtypes.h"
#include "runtime/files/paths.h"
#include "runtime/system/countedtext.h"
#include "runtime/system/translation.h"
#include "runtime/text/stringutils.h"

#include <QtCore/QMutexLocker>

#include <algorithm>

namespace pyrax {

namespace {

// "%s1" is the count as shown: "10", "5/10", "+2", "+/- 0".
constexpr TCountedText kLines{ u"%s1 Zeile", u"%s1 Zeilen" };
constexpr TCountedText kChars{ u"%s1 Zeichen", u"%s1 Zeichen" };
constexpr const char16_t* kYes = u"ja";
constexpr const char16_t* kNo = u"nein";
constexpr const char16_t* kNotAvailable = u"n.v.";

// Registers the texts before any fixed text is translated.
QString TrText(const char16_t* text)
{
    RegisterDiffInfoTexts();
    return Tr(QString::fromUtf16(text));
}

// " (n Zeilen)" or " (shown/n Zeilen)", the word in the form of n. A displayed
// count below 0 is not known and is left out like one that shows every line.
QString FormattedLinesCount(int displayed, int count)
{
    RegisterDiffInfoTexts();
    QString shown = QString::number(count);
    // The shown/total form appears only when some but not all lines are shown: displayed 5 of 10
    // gives "5/10", displayed 10 or -1 gives "10". The word form follows count, not displayed.
    if (count > 0 && displayed >= 0 && displayed < count)
        shown = QString::number(displayed) + u'/' + shown;
    return QStringLiteral(" (") + TrCounted(kLines, count, { shown }) + u')';
}

// "+n", "+/- 0" or "-n" and the word in the form of n.
QString SignedDifference(qint64 difference, const TCountedText& word)
{
    RegisterDiffInfoTexts();
    QString shown;
    // QString::number already writes the minus, so only positive values get "+" and zero gets "+/-
    // ": 2 gives "+2", 0 "+/- 0", -2 "-2".
    if (difference > 0)
        shown = QStringLiteral("+");
    else if (difference == 0)
        shown = QStringLiteral("+/- ");
    shown += QString::number(difference);
    // The word form uses the magnitude, so -1 and +1 both take the singular.
    return TrCounted(word, difference < 0 ? -difference : difference, { shown });
}

} // namespace

void RegisterDiffInfoTexts()
{
    // The function-local static runs the registration once, even when several threads make the
    // first call together, since C++ initializes such statics thread-safely.
    static const bool registered = [] {
        RegisterTexts({ kLines, kChars });
        RegisterTexts({ kYes, kNo, kNotAvailable });
        return true;
    }();
    (void)registered;
}

// Matches the member initializers, so a reset TDiffInfo compares equal to a default-constructed
// one.
void TDiffInfo::Reset()
{
    FChangedLines = 0;
    FOriginalLinesCount = 0;
    FNewLinesCount = 0;
    FDisplayedNewLinesCount = -1;
    FDisplayedOriginalLinesCount = -1;
    FOriginalCharsCount = 0;
    FNewCharsCount = 0;
}

QString TDiffInfo::GetFormattedOriginalLinesCount() const
{
    return FormattedLinesCount(FDisplayedOriginalLinesCount, FOriginalLinesCount);
}

QString TDiffInfo::GetFormattedEditedLinesCount() const
{
    QString result = FormattedLinesCount(FDisplayedNewLinesCount, FNewLinesCount);
    // With no unedited lines there is no suffix; 12 new lines against 10 unedited append " [ +2
    // ]", equal counts append nothing.
    if (FOriginalLinesCount <= 0)
        return result;
    // Subtracted in 64 bits, so the difference of two ints cannot overflow.
    const qint64 difference = qint64(FNewLinesCount) - FOriginalLinesCount;
    if (difference > 0)
        result += QStringLiteral(" [ +") + QString::number(difference) + QStringLiteral(" ]");
    else if (difference < 0)
        result += QStringLiteral(" [ ") + QString::number(difference) + QStringLiteral(" ]");
    return result;
}

QString TDiffInfo::GetChangedLinesCount(bool, bool, bool checked) const
{
    // The same value GetData gives for sokData2, so the shown text and the sort agree.
    return SignedDifference(checked ? qint64(FNewLinesCount) - FOriginalLinesCount : 0, kLines);
}

QString TDiffInfo::GetChangedCharsCount(bool, bool, bool checked) const
{
    return SignedDifference(checked ? qint64(FNewCharsCount) - FOriginalCharsCount : 0, kChars);
}

QString TDiffInfo::GetChangeState(bool selected, bool previewEnabled, bool changed)
{
    if (!selected && !previewEnabled)
        return TrText(kNotAvailable);
    return TrText(changed ? kYes : kNo);
}

QString GetCodePageDisplayName(std::uint32_t codePage)
{
    // A code page missing from the table shows as its number.
    const TEncodingInfo* info = FindEncodingInfo(codePage);
    if (!info)
        return QString::number(codePage);
    return info->GetDisplayName(TLanguageManager::Instance().Language());
}

TFileInfo TSourceInfo::FileInfo() const
{
    // The copy is made under the lock, so it never mixes fields of two SetFileInfo calls.
    QMutexLocker lock(&FLock);
    return FFileInfo;
}

QString TSourceInfo::FullPath() const
{
    QMutexLocker lock(&FLock);
    return FFileInfo.FullPath();
}

void TSourceInfo::SetFileInfo(const TFileInfo& value)
{
    QMutexLocker lock(&FLock);
    FFileInfo = value;
}

std::uint32_t TSourceInfo::CodePage() const
{
    QMutexLocker lock(&FLock);
    return FFileInfo.CodePage();
}

QString TSourceInfo::PreviewText() const
{
    QMutexLocker lock(&FLock);
    return FPreviewText;
}

void TSourceInfo::SetPreviewText(const QString& value)
{
    QMutexLocker lock(&FLock);
    FPreviewText = value;
}

QString TSourceInfo::OriginalText() const
{
    QMutexLocker lock(&FLock);
    return FOriginalText;
}

void TSourceInfo::SetOriginalText(const QString& value)
{
    QMutexLocker lock(&FLock);
    FOriginalText = value;
}

bool TSourceInfo::Changed() const
{
    QMutexLocker lock(&FLock);
    return FChanged;
}

void TSourceInfo::SetChanged(bool value)
{
    QMutexLocker lock(&FLock);
    FChanged = value;
}

TDiffInfo TSourceInfo::DiffInfo() const
{
    QMutexLocker lock(&FLock);
    return FDiffInfo;
}

void TSourceInfo::SetDiffInfo(const TDiffInfo& value)
{
    QMutexLocker lock(&FLock);
    FDiffInfo = value;
}

void TSourceInfo::SetProcessingResult(const QString& originalText, const QString& previewText, bool changed,
                                      const TDiffInfo& diffInfo)
{
    QMutexLocker lock(&FLock);
    FOriginalText = originalText;
    FPreviewText = previewText;
    FChanged = changed;
    FDiffInfo = diffInfo;
}

void TSourceInfo::ClearProcessingResult()
{
    QString oldOriginal;
    QString oldPreview;
    {
        QMutexLocker lock(&FLock);
        // Large texts are freed after the lock is released.
        oldOriginal.swap(FOriginalText);
        oldPreview.swap(FPreviewText);
        FChanged = false;
        // Reset sets both displayed counts back to -1 (not known).
        FDiffInfo.Reset();
    }
}

QString TSourceInfo::GetData(TFileProperty property) const
{
    // Checked is its own atomic and is read before FLock is taken.
    const bool checked = Checked();
    QMutexLocker lock(&FLock);
    switch (property) {
    case TFileProperty::sokName:
        return FFileInfo.Name();
    case TFileProperty::sokPath:
        return RemoveLongPathPrefix(FFileInfo.Path());
    case TFileProperty::sokFullPath:
        return RemoveLongPathPrefix(FFileInfo.FullPath());
    case TFileProperty::sokExtension:
        return FFileInfo.Extension();
    case TFileProperty::sokCreationDate:
        return DateTimeToDisplayStr(FFileInfo.Created());
    case TFileProperty::sokModificationDate:
        return DateTimeToDisplayStr(FFileInfo.LastModified());
    case TFileProperty::sokSize:
        return QString::number(FFileInfo.Size());
    case TFileProperty::sokNameWithoutExt: {
        const QString name = FFileInfo.Name();
        // The extension includes its dot, so "a.txt" minus ".txt" leaves "a".
        return name.left(name.size() - FFileInfo.Extension().size());
    }
    case TFileProperty::sokTextEncoding:
        return GetCodePageDisplayName(FFileInfo.CodePage());
    case TFileProperty::sokNewTextEncoding:
        return GetCodePageDisplayName(FFileInfo.NewCodePage());
    case TFileProperty::sokData1:
        return FChanged ? QStringLiteral("-1") : QStringLiteral("0");
    case TFileProperty::sokData2:
        // 0 for an unchecked file, matching GetChangedLinesCount; subtracted in 64 bits.
        return QString::number(checked ? qint64(FDiffInfo.NewLinesCount()) - FDiffInfo.OriginalLinesCount() : 0);
    case TFileProperty::sokData3:
        return QString::number(checked ? qint64(FDiffInfo.NewCharsCount()) - FDiffInfo.OriginalCharsCount() : 0);
    default:
        // Any other property yields an empty string, which sorts and filters as empty text.
        return {};
    }
}

int TSourceInfoList::GetChangedCount() const
{
    // Null entries are skipped; each item's flag is read under that item's own lock in turn.
    return static_cast<int>(
        std::count_if(cbegin(), cend(), [](const TSourceInfo* item) { return item && item->Changed(); }));
}

} // namespace pyrax
