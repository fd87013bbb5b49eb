#include "engine/sources/fileparameters.h"

#include "engine/config/parammanager.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "runtime/files/readfile.h"
#include "runtime/system/parallel.h"
#include "runtime/system/translation.h"
#include "runtime/text/lines.h"

#include <QtCore/QHash>
#include <QtCore/QMimeDatabase>

#include <algorithm>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace pyrax {

namespace {

constexpr const char16_t* kInvalidFilesText =
    u"Folgende Dateien enthalten binären Inhalt, überschreiten die maximal zulässige Dateigröße "
    u"von 40 MB oder enthalten mehr als zwei Millionen Zeilen und wurden aus der Liste entfernt:";

bool IsMediaTypeName(const QString& name)
{
    return name.contains(u"image", Qt::CaseInsensitive) || name.contains(u"audio", Qt::CaseInsensitive)
           || name.contains(u"video", Qt::CaseInsensitive);
}

// The MIME database answers under one lock for the whole process: asked
// about every file of a run, the workers would wait for each other. Its
// answer for a name follows from the name's extensions (the patterns of
// image, audio and video types are "*.ext" ones), so it is kept per
// extensions ("x.tar.gz": ".tar.gz", in lower case) and asked once for each.
class TMediaAnswers {
public:
    static constexpr qsizetype kMaxKept = 4096;

    // The kept answer for `key`, if any.
    std::optional<bool> Find(const QString& key) const
    {
        const std::shared_lock lock(FLock);
        const auto found = FAnswers.constFind(key);
        return found == FAnswers.cend() ? std::nullopt : std::optional<bool>(*found);
    }

    void Keep(const QString& key, bool answer)
    {
        const std::lock_guard lock(FLock);
        if (FAnswers.size() < kMaxKept)
            FAnswers.insert(key, answer);
    }

private:
    mutable std::shared_mutex FLock;
    QHash<QString, bool> FAnswers;
};

bool AskMimeDatabase(const QString& name)
{
    static const QMimeDatabase database; // thread-safe
    const QList<QMimeType> types = database.mimeTypesForFileName(name);
    if (types.isEmpty())
        return false;
    // An extension shared by a media type and a text type (".ts": MPEG
    // stream or translation source) is left to the content test.
    return std::all_of(types.cbegin(), types.cend(),
                       [](const QMimeType& type) { return IsMediaTypeName(type.name()); });
}

} // namespace

void RegisterInvalidFilesTexts()
{
    static const bool registered = [] {
        RegisterTexts({ kInvalidFilesText });
        return true;
    }();
    (void)registered;
}

namespace {

// Files at least this large (by their last known size) are checked one at a
// time: a check holds the bytes, the text and the bytes encoded again.
constexpr qint64 kLargeFileBytes = qint64{ 8 } * 1024 * 1024;

// A check reads a file whole and decodes it: a thread pays off for a few files.
constexpr qsizetype kCheckedFilesPerThread = 4;

} // namespace

// --- TLockedStringList -----------------------------------------------------

void TLockedStringList::Append(const QString& text)
{
    QMutexLocker lock(&Lock);
    List.append(text);
}

QStringList TLockedStringList::Snapshot() const
{
    QMutexLocker lock(&Lock);
    return List;
}

// --- TInvalidFiles ---------------------------------------------------------

TInvalidFiles::TInvalidFiles(ISelectedFile& selection, TMessenger& messenger)
    : FSelection(selection)
    , FMessenger(messenger)
    , FHandle(std::make_unique<QObject>())
{
    RegisterInvalidFilesTexts();
    FMessenger.AddReceiverForPostedMsg(FHandle.get(), MSG_FILE_CHECK_FINISHED,
                                       [this](int32_t) { HandleFileCheckFinished(); });
}

TInvalidFiles::~TInvalidFiles()
{
    FMessenger.RemoveReceiverForPostedMsg(FHandle.get(), MSG_FILE_CHECK_FINISHED);
}

void TInvalidFiles::Add(const QString& path)
{
    QMutexLocker lock(&FLock);
    const auto it = std::lower_bound(FList.begin(), FList.end(), path);
    if (it == FList.end() || *it != path)
        FList.insert(it, path);
}

QStringList TInvalidFiles::List() const
{
    QMutexLocker lock(&FLock);
    return FList;
}

bool TInvalidFiles::ContainsPath(const QString& path) const
{
    QMutexLocker lock(&FLock);
    return std::binary_search(FList.cbegin(), FList.cend(), path);
}

QString TInvalidFiles::GetMsgText() const
{
    QString text = Tr(QString::fromUtf16(kInvalidFilesText)) + QStringLiteral("\r\n\r\n");
    QMutexLocker lock(&FLock);
    for (const QString& path : FList)
        text += path + QStringLiteral("\r\n");
    return text;
}

void TInvalidFiles::HandleFileCheckFinished()
{
    if (!FSelection.SelPath().isEmpty() && ContainsPath(FSelection.SelPath()))
        FSelection.SetSelPath(QString());
    bool empty = false;
    {
        QMutexLocker lock(&FLock);
        empty = FList.isEmpty();
    }
    // The receiver shows the list (modally), so it is emptied only afterwards.
    if (!empty && !TParamManager::Instance().CmdMode())
        FMessenger.InformReceivers(MSG_SHOW_INVALID_FILES);
    QMutexLocker lock(&FLock);
    FList.clear();
}

// --- TFileParameterChecker -------------------------------------------------

TFileParameterChecker::TFileParameterChecker(TStoredItems items, TLockedStringList& itemsToDel,
                                             TInvalidFiles& invalidFiles, TActionStates& states, TMessenger& messenger,
                                             std::uint32_t defaultCodePage)
    : FItems(std::move(items))
    , FItemsToDel(itemsToDel)
    , FInvalidFiles(invalidFiles)
    , FStates(states)
    , FMessenger(messenger)
    , FDefaultCodePage(defaultCodePage)
{
}

bool TFileParameterChecker::IsCanceled() const
{
    return FStates.IsCanceled();
}

bool TFileParameterChecker::IsMediaFileName(const QString& fileName)
{
    static TMediaAnswers answers;
    const QStringView name = QStringView(fileName).sliced(fileName.lastIndexOf(u'/') + 1);
    // A name without extension (a hidden file's first dot is none) is asked itself.
    const qsizetype dot = name.indexOf(u'.', 1);
    if (dot < 0)
        return AskMimeDatabase(name.toString());
    // The files of a run mostly share their extension: each thread keeps
    // the answer for the one it met last, exactly as written, and asks
    // nobody's lock for it again.
    const QStringView extension = name.sliced(dot);
    thread_local QString lastExtension;
    thread_local bool lastAnswer = false;
    if (extension == lastExtension)
        return lastAnswer;
    const QString key = extension.toString().toLower();
    std::optional<bool> answer = answers.Find(key);
    if (!answer) {
        answer = AskMimeDatabase(name.toString());
        answers.Keep(key, *answer);
    }
    lastExtension = extension.toString();
    lastAnswer = *answer;
    return *answer;
}

TFileCheckResult TFileParameterChecker::IsValidFile(const TFileInfo& info, const QByteArray& bytes, QString& text)
{
    text.clear();
    if (IsMediaFileName(info.FullPath()))
        return TFileCheckResult::fcrMediaType;
    // The single-byte pages give every byte a character, so decoding alone
    // lets binary files pass; a NUL character marks them (a UTF-16 or UTF-32
    // text has its NUL bytes inside its characters, not as characters).
    TResult<QString, TCodePageError> decoded = DecodeText(bytes, info.CodePage());
    if (!decoded || decoded.Value().contains(QChar(0)))
        return TFileCheckResult::fcrNotText;
    text = std::move(decoded).Value();
    if (DecodingRoundTrips(bytes, info.CodePage(), info.Bom()))
        return TFileCheckResult::fcrValid;
    const TResult<QByteArray, TCodePageError> again =
        EncodeTextReadIn(text, info.CodePage(), info.CodePage(), info.Bom());
    if (!again || again.Value() != bytes)
        return TFileCheckResult::fcrNotText;
    return TFileCheckResult::fcrValid;
}

TFileCheckResult TFileParameterChecker::CheckFile(TFileInfo& info, TFileInfoReader& reader,
                                                  std::uint32_t defaultCodePage)
{
    const QString path = info.FullPath();
    TFileStatus status;
    if (!reader.ReadBasicFileInfo(path, info, &status) || !status.Regular)
        return TFileCheckResult::fcrUnreadable;
    // Nothing is read whole before the size is known to be within the limit.
    if (info.Size() > kMaxTextFileBytes)
        return TFileCheckResult::fcrTooLarge;
    // One read serves every test: the code page and mark are found in the
    // bytes as the streaming detection finds them in the file.
    const TResult<QByteArray, TReadFailure> read = ReadRegularFile(info.FullPath(), kMaxTextFileBytes);
    if (read.Reason() == TReadFailure::rdfTooLarge)
        return TFileCheckResult::fcrTooLarge;
    if (!read)
        return TFileCheckResult::fcrUnreadable;
    const QByteArray& bytes = read.Value();
    std::uint32_t codePage = 0;
    TBomType bom = TBomType::bomUnknown;
    DetectEncodingOfBytes(bytes, defaultCodePage, codePage, bom);
    info.SetCodePage(codePage);
    info.SetBom(bom);
    info.SetNewCodePage(codePage);
    info.SetNewBOM(bom);
    QString text;
    const TFileCheckResult result = IsValidFile(info, bytes, text);
    if (result != TFileCheckResult::fcrValid)
        return result;
    if (bytes.size() > kLineCountThresholdBytes && TLines::CountLines(text) > kMaxLinesCount)
        return TFileCheckResult::fcrTooManyLines;
    return TFileCheckResult::fcrValid;
}

void TFileParameterChecker::RejectFile(const QString& path)
{
    QMutexLocker lock(&FItemsToDel.Lock);
    FItemsToDel.List.append(path);
    FInvalidFiles.Add(path);
}

void TFileParameterChecker::run()
{
    // Every stored file, also those a filter hides now: a later change of a
    // filter must never show a file that was not checked.
    const TSourceInfoList items = FItems();
    // Failures met here are not the adding run's: a reader of its own.
    TFileInfoReader reader;
    QMutex largeFileLock;
    TParallelOptions parallel;
    parallel.MinItemsPerThread = kCheckedFilesPerThread;
    parallel.IsCanceled = [this] { return IsCanceled(); };
    ParallelFor(
        items.size(),
        [&](qsizetype i) {
            TSourceInfo* item = items.at(i);
            // A file the adding just read whole and found to be text.
            if (item->TakeFoundText())
                return;
            TFileInfo info = item->FileInfo();
            TFileCheckResult result;
            if (info.Size() >= kLargeFileBytes) {
                QMutexLocker lock(&largeFileLock);
                result = CheckFile(info, reader, FDefaultCodePage);
            } else {
                result = CheckFile(info, reader, FDefaultCodePage);
            }
            item->SetFileInfo(info);
            if (result != TFileCheckResult::fcrValid)
                RejectFile(info.FullPath());
        },
        parallel);

    TActionState& state = FStates.CheckFileParameters();
    if (IsCanceled())
        state.MarkAsCanceled();
    else
        state.MarkAsExecuted();
    FMessenger.InformReceiversUsingPost(MSG_FILE_CHECK_FINISHED);
}

} // namespace pyrax
