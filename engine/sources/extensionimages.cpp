#include "engine/sources/extensionimages.h"

#include "engine/sources/fileinfo.h"
#include "runtime/files/paths.h"

#include <QtCore/QMutexLocker>

#include <atomic>
#include <type_traits>

namespace pyrax {

static_assert(std::is_same_v<decltype(&TExtImages::ImageIndexOf), TFileInfo::TImageIndexProvider>,
              "ImageIndexOf must fit the file information's image-index hook");

TExtImages& TExtImages::Instance()
{
    static TExtImages instance;
    return instance;
}

int TExtImages::ImageIndexOf(const QString& fileName)
{
    return Instance().GetFileImageIndex(fileName);
}

quint64 TExtImages::NextSerial()
{
    static std::atomic<quint64> serial{ 0 };
    return ++serial;
}

int TExtImages::GetFileImageIndex(QStringView fileName)
{
    const QString written = GetFileExtension(fileName.toString());
    if (written.isEmpty())
        return kUnknownExtIndex;
    // The files of a run mostly share their extension, and every thread
    // that adds files asks for each: a thread keeps the answer it gave last
    // (an extension's index never changes) and takes nobody's lock for it.
    struct TLastAnswer {
        quint64 Table = 0;
        QString Extension;
        int Index = 0;
    };
    thread_local TLastAnswer last;
    if (last.Table == FSerial && last.Extension == written)
        return last.Index;
    const QString extension = written.toLower();
    const int index = IndexOfExtension(extension);
    last = { FSerial, written, index };
    return index;
}

int TExtImages::IndexOfExtension(const QString& extension)
{
    QMutexLocker lock(&FLock);
    const auto found = FDict.constFind(extension);
    if (found != FDict.cend())
        return found.value();
    const int index = kFirstExtensionIndex + static_cast<int>(FExtensions.size());
    FExtensions << extension;
    FDict.insert(extension, index);
    return index;
}

int TExtImages::GetImageCount() const
{
    QMutexLocker lock(&FLock);
    return kFirstExtensionIndex + static_cast<int>(FExtensions.size());
}

void TExtImages::SyncIcons(IExtensionIconList& list) const
{
    const int count = list.Count();
    if (count < kFirstExtensionIndex)
        return;
    QStringList missing;
    {
        QMutexLocker lock(&FLock);
        const qsizetype from = count - kFirstExtensionIndex;
        if (from < FExtensions.size())
            missing = FExtensions.mid(from);
    }
    // Outside the lock: fetching icons may be slow and must not hold up the adding thread.
    for (const QString& extension : std::as_const(missing))
        list.AppendExtensionIcon(extension);
}

} // namespace pyrax
