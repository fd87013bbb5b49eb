/*
 * Builds the output items of a writing run and their status texts. The German texts are registered
 * with the translation manager once, and each OutputText lookup passes through that registration
 * first. TOutputInfoList owns its items and gives each one its position in the list as its index.
 * AddAll fills a pre-sized range of slots from several threads.
 */
#include "engine/output/outputinfo.h"

#include "runtime/fileprops/date.h"
#include "runtime/system/parallel.h"
#include "runtime/system/translation.h"

using namespace Qt::StringLiterals;

namespace pyrax {

void RegisterOutputTexts()
{
    // A function-local static is initialised once, even when several threads call at the same
    // time, so the texts are registered exactly once.
    static const bool registered = [] {
        using namespace outputtexts;
        RegisterTexts({ kNotYetCreated, kNotYetWritten, kReady, kSuccess, kBackupFailed, kOutputError, kUnchanged,
                        kFileExists, kFailed, kCancelled, kUnknownConflict, kChangedSinceRead, kVanished, kWriteError,
                        kOutOfMemory, kProcessingFailed, kBackupArchiveFailed, kOtherNamesKeepOldText, kSameFileAs });
        return true;
    }();
    (void)registered;
}

QString OutputText(const char16_t* german)
{
    // Registering here lets any caller translate without having called RegisterOutputTexts
    // beforehand.
    RegisterOutputTexts();
    return Tr(QString::fromUtf16(german));
}

TOutputInfo::TOutputInfo(TSourceInfo* sourceInfo, const QDateTime& startDt)
    : TOutputInfo(sourceInfo, startDt, OutputText(outputtexts::kNotYetWritten), -1)
{
}

TOutputInfo::TOutputInfo(TSourceInfo* sourceInfo, const QDateTime& startDt, const QString& notYetWritten, int index)
    : FSourceInfo(sourceInfo)
    , FIndex(index)
    , FErrorMsg(notYetWritten)
    , FStartDt(startDt)
{
}

QString TOutputInfo::ErrorMsg() const
{
    const QMutexLocker guard(&FLock);
    return FErrorMsg;
}

void TOutputInfo::SetErrorMsg(const QString& value)
{
    const QMutexLocker guard(&FLock);
    FErrorMsg = value;
}

QString TOutputInfo::Note() const
{
    const QMutexLocker guard(&FLock);
    return FNote;
}

void TOutputInfo::SetNote(const QString& value)
{
    const QMutexLocker guard(&FLock);
    FNote = value;
}

QString TOutputInfo::GetOutputFileName(TOutputType outputType) const
{
    // Without a source item there is no name to build, so an empty text is returned.
    if (!FSourceInfo)
        return {};
    if (outputType == TOutputType::outOverwrite)
        return FSourceInfo->FullPath();
    const TFileInfo info = FSourceInfo->FileInfo();
    switch (outputType) {
    case TOutputType::outOverwrite:
        return info.FullPath();
    case TOutputType::outNew:
    case TOutputType::outNewOverwrite: {
        const QString extension = info.Extension();
        const QString name = info.Name();
        // left() drops the extension's length from the name, and the stamp goes in between. For
        // example, if Name() is "b.txt" and Extension() is ".txt", the result is the path, "b",
        // "-", the stamp and ".txt".
        return info.Path() + name.left(name.size() - extension.size()) + u'-' + DateTimeToCompactStr(FStartDt)
               + extension;
    }
    }
    return {};
}

QString TOutputInfo::GetStatusMsg() const
{
    switch (FileOutputStatus()) {
    case TFileOutputStatus::fosNotYetWritten:
        return OutputText(outputtexts::kReady);
    case TFileOutputStatus::fosSuccess: {
        const QString note = Note();
        // A success with a note reads as the translated success text, then " - ", then the note.
        return note.isEmpty() ? OutputText(outputtexts::kSuccess) : OutputText(outputtexts::kSuccess) + u" - "_s + note;
    }
    case TFileOutputStatus::fosBackupFailed:
        return OutputText(outputtexts::kBackupFailed);
    case TFileOutputStatus::fosFailed:
        // A failed file shows its own stored error text, not a fixed text.
        return ErrorMsg();
    case TFileOutputStatus::fosUnchanged:
        return OutputText(outputtexts::kUnchanged);
    }
    return {};
}

TOutputInfo& TOutputInfoList::Add(TSourceInfo* sourceInfo, const QDateTime& startDt)
{
    FItems.push_back(std::unique_ptr<TOutputInfo>(new TOutputInfo(
        sourceInfo, startDt, OutputText(outputtexts::kNotYetWritten), static_cast<int>(FItems.size()))));
    return *FItems.back();
}

void TOutputInfoList::AddAll(const QList<TSourceInfo*>& sources, const QDateTime& startDt, int threads)
{
    // The new items take the slots after any items already in the list, keeping the order of
    // `sources`.
    const size_t first = FItems.size();
    // Resizing before the threads start fixes the vector's storage. Each block then writes only
    // its own slots, and no slot moves while another thread writes.
    FItems.resize(first + static_cast<size_t>(sources.size()));
    // The text is translated once, here, and then shared out to the blocks.
    const QString notYetWritten = OutputText(outputtexts::kNotYetWritten);
    TParallelOptions parallel;
    parallel.Threads = threads;
    parallel.MinItemsPerThread = 4096;
    // Each thread makes a run of items (the threads do not share pages), and
    // each run gives its items a text of its own (SeparateCopy).
    ParallelForBlocks(
        sources.size(),
        [&](qsizetype begin, qsizetype end) {
            const QString text = SeparateCopy(notYetWritten);
            for (qsizetype i = begin; i < end; ++i) {
                const size_t at = first + static_cast<size_t>(i);
                FItems[at].reset(new TOutputInfo(sources[i], startDt, text, static_cast<int>(at)));
            }
        },
        parallel);
}

} // namespace pyrax
