#include "runtime/files/safesave.h"

#include <QtCore/QSaveFile>

namespace pyrax {

bool SaveStreamToFile(const QString& path,
                      const std::function<bool(const std::function<bool(QByteArrayView)>& sink)>& produce,
                      QString* errorText)
{
    const auto fail = [errorText](const QString& reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    QSaveFile file(path);
    // Unbuffered: a write that fails is seen at once, never at close time.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    bool writeFailed = false;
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
    if (!produced || writeFailed || !file.flush()) {
        const QString reason = writeFailed || produced ? file.errorString()
                                                       : QStringLiteral("canceled");
        file.cancelWriting();
        return fail(reason.isEmpty() ? QStringLiteral("write failed") : reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    if (errorText)
        errorText->clear();
    return true;
}

bool SaveBytesToFile(const QString& path, QByteArrayView bytes, QString* errorText)
{
    return SaveStreamToFile(
        path, [bytes](const auto& sink) { return sink(bytes); }, errorText);
}

} // namespace pyrax
