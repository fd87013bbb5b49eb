/*
 * Replaces whole files through QSaveFile, which writes to a temporary file and puts it in place of
 * the target only on commit. SaveStreamToFile opens it unbuffered and gives the producer a sink
 * that writes each piece fully. It commits only when the producer finished and every write and the
 * flush succeeded; in every other case it cancels, and the old file stays. SaveBytesToFile and
 * CopyFileReplacing are producers over it; the copy feeds 1 MiB pieces from ReadRegularFileChunks.
 */
#include "runtime/files/safesave.h"

#include "runtime/files/readfile.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <cerrno>

namespace pyrax {

TResult<void, TFileFailure>
SaveStreamToFile(const QString& path,
                 const std::function<bool(const std::function<bool(QByteArrayView)>& sink)>& produce)
{
    const auto fail = [](const QString& reason) { return Fail(TFileFailure::flfFailed, reason); };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    QSaveFile file(path);
    // Unbuffered: a write that fails is seen at once, never at close time.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    bool writeFailed = false;
    // A write may take fewer bytes than it was given, so the sink loops until the whole piece is
    // done. A result of 0 or −1 marks the failure, and every later piece is then refused
    // unwritten.
    const auto sink = [&file, &writeFailed](QByteArrayView piece) {
        if (writeFailed)
            return false;
        qsizetype done = 0;
        while (done < piece.size()) {
            const qint64 written = file.write(piece.data() + done, piece.size() - done);
            if (written <= 0) {
                writeFailed = true;
                return false;
            }
            done += written;
        }
        return true;
    };
    const bool produced = produce(sink);
    // Only a producer that gave up on its own is flfCanceled; a false caused by the sink falls
    // through and is reported as flfFailed with the write's reason.
    if (!produced && !writeFailed) {
        file.cancelWriting();
        return Fail(TFileFailure::flfCanceled, QStringLiteral("canceled"));
    }
    if (writeFailed || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason.isEmpty() ? QStringLiteral("write failed") : reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return Success();
}

TResult<void, TFileFailure> SaveBytesToFile(const QString& path, QByteArrayView bytes)
{
    return SaveStreamToFile(path, [bytes](const auto& sink) { return sink(bytes); });
}

TResult<void, TFileFailure> CopyFileReplacing(const QString& source, const QString& target)
{
    // Refused before anything is written, with the system's text for EISDIR.
    if (QFileInfo(target).isDir())
        return Fail(TFileFailure::flfFailed, qt_error_string(EISDIR));
    QString readError;
    const TResult<void, TFileFailure> saved = SaveStreamToFile(target, [&](const auto& sink) {
        bool written = true;
        const TResult<void, TReadFailure> read =
            ReadRegularFileChunks(source, qsizetype{ 1 } << 20, [&](QByteArrayView chunk) {
                written = sink(chunk);
                return written;
            });
        readError = read.ErrorText();
        // The producer fails when the read failed or a write was refused.
        return read.Ok() && written;
    });
    // A read failure looks like a cancel to SaveStreamToFile, because no write failed; here it
    // becomes flfFailed with the reader's reason.
    if (saved.Reason() == TFileFailure::flfCanceled && !readError.isEmpty())
        return Fail(TFileFailure::flfFailed, readError);
    return saved;
}

} // namespace pyrax
