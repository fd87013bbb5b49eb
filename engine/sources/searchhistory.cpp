/*
 * Keeps the recent search folders and name filters, each as a TSearchHistory that reads its file
 * when built and rewrites it after each Add. Reload cuts the decoded text at CR LF, CR or LF. It
 * keeps lines without control characters that pass KeepsEntry and are not yet listed, up to
 * kMaxEntries. The program-wide instances live in function-local unique_ptrs, between
 * CreateInstance and FreeInstance.
 */
#include "engine/sources/searchhistory.h"

#include "engine/config/pathes.h"
#include "runtime/encodings/encodings.h"
#include "runtime/encodings/windows1252.h"
#include "runtime/files/readfile.h"
#include "runtime/files/safesave.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace pyrax {

namespace {

std::unique_ptr<TSearchFolderHistory>& ProgramFolderHistory()
{
    static std::unique_ptr<TSearchFolderHistory> instance;
    return instance;
}

std::unique_ptr<TSearchFilterHistory>& ProgramFilterHistory()
{
    static std::unique_ptr<TSearchFilterHistory> instance;
    return instance;
}

TBomType BomOfBytes(QByteArrayView bytes)
{
    // The UTF-32 LE mark begins with the UTF-16 LE mark, so it must be tried first.
    for (TBomType bom : { TBomType::bomUTF32LE, TBomType::bomUTF32BE, TBomType::bomUTF8, TBomType::bomUTF16LE,
                          TBomType::bomUTF16BE }) {
        if (bytes.startsWith(GetBomBytes(bom)))
            return bom;
    }
    return TBomType::bomUnknown;
}

// The text of a history file; empty when it is missing, too large or unreadable.
QString ReadHistoryText(const QString& fileName)
{
    const TResult<QByteArray, TReadFailure> read = ReadRegularFile(fileName, TSearchHistory::kMaxFileBytes);
    if (!read)
        return {};
    const QByteArray& bytes = read.Value();
    const TBomType bom = BomOfBytes(bytes);
    // A file with a mark is decoded by that mark alone; if that decoding fails, the text is empty,
    // with no fallback.
    if (bom != TBomType::bomUnknown)
        return DecodeText(bytes, BomTypeToCodePage(bom)).ValueOr(QString());
    if (TResult<QString, TCodePageError> text = DecodeText(bytes, 65001))
        return std::move(text).Value();
    return DecodeWindows1252(bytes);
}

// A line that holds a control character (other than a tab) is no entry: it
// comes from a damaged or foreign file.
bool IsPlainLine(const QString& line)
{
    // CR and LF never reach this check, because Reload has already cut the text at them.
    return std::none_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < u' ' && c != u'\t'; });
}

} // namespace

// --- TSearchHistory ----------------------------------------------------------

TSearchHistory::TSearchHistory(const QString& fileName, Qt::CaseSensitivity sameEntry)
    : FFileName(fileName)
    , FSameEntry(sameEntry)
{
}

bool TSearchHistory::KeepsEntry(const QString& entry) const
{
    return !entry.isEmpty();
}

qsizetype TSearchHistory::IndexOf(const QString& entry) const
{
    for (qsizetype i = 0; i < FItems.size(); ++i) {
        // For filters the comparison ignores case, so "*.TXT" and "*.txt" are the same entry.
        if (FItems[i].compare(entry, FSameEntry) == 0)
            return i;
    }
    return -1;
}

void TSearchHistory::Add(const QString& entry)
{
    if (entry.isEmpty())
        return;
    const qsizetype index = IndexOf(entry);
    if (index >= 0) {
        // A known entry keeps its stored spelling and moves to the head, and the count does not
        // change.
        FItems.move(index, 0);
    } else {
        FItems.prepend(entry);
        // A new entry can put the list one over kMaxEntries; the oldest entries at the end are
        // dropped.
        while (FItems.size() > kMaxEntries)
            FItems.removeLast();
    }
    Save();
}

void TSearchHistory::Reload()
{
    FItems.clear();
    const QString text = ReadHistoryText(FFileName);
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Lines after the fifteenth accepted one are never examined.
    while (start < n && FItems.size() < kMaxEntries) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QString line = text.mid(start, end - start);
        // A CR LF pair is skipped as one line end; start then moves past its last byte.
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
        // KeepsEntry is virtual. Reload runs from the derived constructors, so the override
        // applies there.
        if (IsPlainLine(line) && KeepsEntry(line) && IndexOf(line) < 0)
            FItems.append(line);
    }
}

void TSearchHistory::Save() const
{
    if (FFileName.isEmpty())
        return;
    // The folder that holds the file is created first; if that fails, nothing is written.
    if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
        return;
    QByteArray bytes;
    for (const QString& item : FItems) {
        bytes += item.toUtf8();
        bytes += "\r\n";
    }
    // A failure leaves the old file; the list in memory stays as it is.
    SaveBytesToFile(FFileName, bytes).Ignore();
}

// --- TSearchFolderHistory ----------------------------------------------------

TSearchFolderHistory::TSearchFolderHistory(const QString& fileName)
    : TSearchHistory(fileName.isEmpty() ? GetPathes().OfFile.RecentlyUsedSearchFolders : fileName, Qt::CaseSensitive)
{
    // Reloading here makes the override drop folders that no longer exist; folders added later
    // through Add are not checked.
    Reload();
}

bool TSearchFolderHistory::KeepsEntry(const QString& entry) const
{
    return !entry.isEmpty() && QFileInfo(entry).isDir();
}

TSearchFolderHistory* TSearchFolderHistory::Instance()
{
    return ProgramFolderHistory().get();
}

TSearchFolderHistory& TSearchFolderHistory::CreateInstance()
{
    // Any earlier instance is destroyed, so pointers taken from Instance before this call no
    // longer hold.
    ProgramFolderHistory() = std::make_unique<TSearchFolderHistory>();
    return *ProgramFolderHistory();
}

void TSearchFolderHistory::FreeInstance()
{
    ProgramFolderHistory().reset();
}

// --- TSearchFilterHistory ----------------------------------------------------

TSearchFilterHistory::TSearchFilterHistory(const QString& fileName)
    : TSearchHistory(fileName.isEmpty() ? GetPathes().OfFile.RecentlyUsedSearchFilters : fileName, Qt::CaseInsensitive)
{
    // Filters use the base KeepsEntry, which keeps any non-empty plain line.
    Reload();
}

TSearchFilterHistory* TSearchFilterHistory::Instance()
{
    return ProgramFilterHistory().get();
}

TSearchFilterHistory& TSearchFilterHistory::CreateInstance()
{
    ProgramFilterHistory() = std::make_unique<TSearchFilterHistory>();
    return *ProgramFilterHistory();
}

void TSearchFilterHistory::FreeInstance()
{
    ProgramFilterHistory().reset();
}

} // namespace pyrax
