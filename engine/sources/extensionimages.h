#pragma once
// The icon indexes of the list views' image list: three fixed images (sort
// arrow up, sort arrow down, unknown extension), then one icon per file
// extension in the order the extensions were first asked for.
//
// The engine hands out the indexes and never touches an image: the user
// interface owns the image list and appends the icons the engine asks for
// through IExtensionIconList, on the main thread. Indexes may be handed out on
// any thread (the thread that adds files asks for them); the index of an
// extension never changes while the program runs.

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

namespace pyrax {

// The image list the user interface fills.
class IExtensionIconList {
public:
    virtual ~IExtensionIconList() = default;
    // The number of images in the list.
    virtual int Count() const = 0;
    // Appends the system's small icon for `extension` (lower case, with its
    // dot), or the unknown-extension image when the system has none.
    virtual void AppendExtensionIcon(const QString& extension) = 0;
};

class TExtImages {
public:
    static constexpr int kArrowUpIndex = 0;
    static constexpr int kArrowDownIndex = 1;
    static constexpr int kUnknownExtIndex = 2;
    // The index of the first extension's icon.
    static constexpr int kFirstExtensionIndex = 3;

    // An empty table: only the three fixed images.
    TExtImages() = default;
    TExtImages(const TExtImages&) = delete;
    TExtImages& operator=(const TExtImages&) = delete;

    // The program-wide table.
    static TExtImages& Instance();
    // GetFileImageIndex of the program-wide table; the signature of
    // TFileInfo's image-index hook, which the program start sets to it.
    static int ImageIndexOf(const QString& fileName);

    // The unknown-extension image for a name without extension (or only a
    // leading dot); otherwise the index of its lower-case extension, a new
    // extension getting the next free index.
    int GetFileImageIndex(QStringView fileName);
    // The number of images the list needs: the fixed three and one per extension.
    int GetImageCount() const;
    // Appends to `list` the icons of every extension whose index it does not
    // reach yet, in index order (main thread). Does nothing while `list` holds
    // fewer than the three fixed images.
    void SyncIcons(IExtensionIconList& list) const;

private:
    // Tells tables apart for the threads' memory of their last answer.
    const quint64 FSerial = NextSerial();
    static quint64 NextSerial();
    // The index of `extension` (lower case, with its dot), given out on first use.
    int IndexOfExtension(const QString& extension);

    mutable QMutex FLock;
    QHash<QString, int> FDict;
    QStringList FExtensions; // by index - kFirstExtensionIndex
};

} // namespace pyrax
