#pragma once
// The pictures of the file lists, at the indexes the engine's extension
// table hands out (engine/sources/extensionimages.h): the sort arrows up and
// down, the picture of a file of unknown type, then one icon per extension
// in the order the extensions were first met. Made with the program's
// windows, it points the file information's image-index hook at the table,
// and it fetches the icons of new extensions when a list asks for them.
// Main thread only.

#include "engine/sources/extensionimages.h"
#include "ui/shell/formaccess.h"

#include <QtGui/QIcon>

#include <memory>

namespace pyrax {

class TImageList;

class TExtensionIcons : public TProgramPart, public IExtensionIconList {
public:
    // The three fixed pictures in list-sized icons; becomes Instance() and
    // sets the image-index hook.
    TExtensionIcons();
    // Clears Instance() and the hook.
    ~TExtensionIcons() override;
    TExtensionIcons(const TExtensionIcons&) = delete;
    TExtensionIcons& operator=(const TExtensionIcons&) = delete;

    // The pictures of the running program; null outside one.
    static TExtensionIcons* Instance();

    // The picture at `index`, fetching first the icons of every extension met
    // since the last call; a null icon for an index the table never gave.
    QIcon Icon(int index);

    int Count() const override;
    void AppendExtensionIcon(const QString& extension) override;

private:
    std::unique_ptr<TImageList> FList;
};

} // namespace pyrax
