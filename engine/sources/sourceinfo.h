#pragma once
// One file of the file list: its file information, whether it takes part in
// writing and passed the filters, the unedited and edited text of the last
// processing, and the line and character counts the file list and the preview
// show.
//
// Locking: preview and writing threads fill the texts, the changed flag, the
// diff counts and the code page to write while the main thread reads the list.
// Every item guards its state with its own mutex; each accessor takes it for
// the one read or write, and SetProcessingResult stores a whole result at once,
// so a reader never sees the texts of one run with the counts of another.
// Texts are implicitly shared: reading a 40 MB text copies no characters.

#include "engine/sources/fileinfo.h"
#include "runtime/fileprops/filepropertyfilter.h"

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace pyrax {

// Line and character counts of an unedited and an edited text, and the texts
// shown from them.
class TDiffInfo {
public:
    // All counts 0, both displayed counts -1.
    TDiffInfo() = default;

    // All counts 0, both displayed counts -1 (not known).
    void Reset();

    int ChangedLines() const { return FChangedLines; }
    void SetChangedLines(int value) { FChangedLines = value; }
    int OriginalLinesCount() const { return FOriginalLinesCount; }
    void SetOriginalLinesCount(int value) { FOriginalLinesCount = value; }
    int NewLinesCount() const { return FNewLinesCount; }
    void SetNewLinesCount(int value) { FNewLinesCount = value; }
    // The lines of the edited text that the preview shows; -1 when not known.
    int DisplayedNewLinesCount() const { return FDisplayedNewLinesCount; }
    void SetDisplayedNewLinesCount(int value) { FDisplayedNewLinesCount = value; }
    // The lines of the unedited text that the preview shows; -1 when not known.
    int DisplayedOriginalLinesCount() const { return FDisplayedOriginalLinesCount; }
    void SetDisplayedOriginalLinesCount(int value) { FDisplayedOriginalLinesCount = value; }
    int OriginalCharsCount() const { return FOriginalCharsCount; }
    void SetOriginalCharsCount(int value) { FOriginalCharsCount = value; }
    int NewCharsCount() const { return FNewCharsCount; }
    void SetNewCharsCount(int value) { FNewCharsCount = value; }

    // " (10 Zeilen)", or " (5/10 Zeilen)" when fewer lines are shown than the
    // unedited text has.
    QString GetFormattedOriginalLinesCount() const;
    // The same for the edited text, then (when the unedited text has lines)
    // the difference: "" when equal, " [ +2 ]" or " [ -2 ]".
    QString GetFormattedEditedLinesCount() const;
    // For a checked file "+2 Zeilen", "+/- 0 Zeilen" or "-2 Zeilen" (edited
    // minus unedited lines); "+/- 0 Zeilen" for an unchecked one. The first
    // two arguments are not used.
    QString GetChangedLinesCount(bool selected, bool previewEnabled, bool checked) const;
    // The same with the character counts and "Zeichen".
    QString GetChangedCharsCount(bool selected, bool previewEnabled, bool checked) const;
    // "n.v." when neither selected nor previewed, else "ja" or "nein" as `changed` says.
    static QString GetChangeState(bool selected, bool previewEnabled, bool changed);

    bool operator==(const TDiffInfo&) const = default;

private:
    int FChangedLines = 0;
    int FOriginalLinesCount = 0;
    int FNewLinesCount = 0;
    int FDisplayedNewLinesCount = -1;
    int FDisplayedOriginalLinesCount = -1;
    int FOriginalCharsCount = 0;
    int FNewCharsCount = 0;
};

// Registers "Zeilen", "Zeichen", "ja", "nein" and "n.v." (once; the texts
// above also do it on first use).
void RegisterDiffInfoTexts();

class TSourceInfo : public IAmFilterable {
public:
    // Checked and valid, no texts, not changed, empty file and diff information.
    TSourceInfo() = default;
    // Checked and valid with the given file information.
    explicit TSourceInfo(const TFileInfo& fileInfo) : FFileInfo(fileInfo) {}
    TSourceInfo(const TSourceInfo&) = delete;
    TSourceInfo& operator=(const TSourceInfo&) = delete;

    // Whether the file takes part in writing.
    bool Checked() const { return FChecked.load(std::memory_order_relaxed); }
    void SetChecked(bool value) { FChecked.store(value, std::memory_order_relaxed); }
    // Whether the file passed the filters at the last filling of the lists.
    bool Valid() const { return FValid.load(std::memory_order_relaxed); }
    void SetValid(bool value) { FValid.store(value, std::memory_order_relaxed); }
    // Whether the read that added the file found it to be text, as the file
    // check would: the check that follows the adding takes the answer
    // (once) instead of reading the file again.
    void SetFoundText(bool value) { FFoundText.store(value, std::memory_order_relaxed); }
    bool TakeFoundText() { return FFoundText.exchange(false, std::memory_order_relaxed); }

    // A copy of the file information.
    TFileInfo FileInfo() const;
    // The file information's full path (without copying the rest).
    QString FullPath() const;
    // The file information's code page (without copying the rest).
    std::uint32_t CodePage() const;
    // Replaces the file information.
    void SetFileInfo(const TFileInfo& value);
    // Runs `change` (callable with a TFileInfo&) on the file information under
    // the item's lock (keep it short). A template: every file of a run is
    // edited so, and a std::function would be made for each.
    template <class TChange>
    void EditFileInfo(TChange&& change)
    {
        QMutexLocker lock(&FLock);
        change(FFileInfo);
    }
    // The answer of `read` (callable with a const TFileInfo&) under the
    // item's lock, without a copy of the file information (keep it short).
    template <class TRead>
    auto ReadFileInfo(TRead&& read) const
    {
        QMutexLocker lock(&FLock);
        return read(std::as_const(FFileInfo));
    }

    // The edited text of the last processing.
    QString PreviewText() const;
    void SetPreviewText(const QString& value);
    // The unedited text as read for the last processing.
    QString OriginalText() const;
    void SetOriginalText(const QString& value);
    // Whether the edited text differs from the unedited one.
    bool Changed() const;
    void SetChanged(bool value);
    // A copy of the counts.
    TDiffInfo DiffInfo() const;
    void SetDiffInfo(const TDiffInfo& value);

    // Stores the result of one processing as a whole.
    void SetProcessingResult(const QString& originalText, const QString& previewText, bool changed,
                             const TDiffInfo& diffInfo);
    // Drops both texts and the counts and clears the changed flag.
    void ClearProcessingResult();

    // The value that the file-property filter and the sorting compare: name,
    // folder, full path, extension (with its dot), the dates as
    // DateTimeToDisplayStr writes them, the size in bytes, the name without
    // extension, the display names of the code pages to read and to write, the
    // changed flag as "-1" or "0" (sokData1), and for a checked file the line
    // (sokData2) or character (sokData3) difference of the edited text ("0"
    // when unchecked). Empty for every other property.
    QString GetData(TFileProperty property) const override;

private:
    std::atomic<bool> FChecked{ true };
    std::atomic<bool> FValid{ true };
    std::atomic<bool> FFoundText{ false };
    mutable QMutex FLock;
    QString FPreviewText;
    TFileInfo FFileInfo;
    TDiffInfo FDiffInfo;
    QString FOriginalText;
    bool FChanged = false;
};

// The display name of `codePage` in the current language; its number when the
// code-page table lacks it.
QString GetCodePageDisplayName(std::uint32_t codePage);

// Items of the file list; the list owns none of them.
class TSourceInfoList : public QList<TSourceInfo*> {
public:
    using QList<TSourceInfo*>::QList;

    // The number of items whose changed flag is set.
    int GetChangedCount() const;
};

} // namespace pyrax
