#include "ui/filelists/extensionicons.h"

#include "engine/sources/fileinfo.h"
#include "kit/base/imagelist.h"
#include "runtime/gui/icons.h"

namespace pyrax {
namespace {

TExtensionIcons* gInstance = nullptr;

// Edge of the lists' pictures on a 96-DPI screen.
constexpr int kDesignEdge = 16;

} // namespace

TExtensionIcons::TExtensionIcons() : FList(TImageList::ForDpi(kDesignEdge))
{
    FList->AddThemeIcon(QStringLiteral("go-up"));
    FList->AddThemeIcon(QStringLiteral("go-down"));
    // A file without extension is taken for plain text: the lists hold text files.
    QIcon unknown = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    FList->Add(unknown.isNull() ? GetFileIcon(QStringLiteral("file"), FList->Height() > kSmallIconSize, false)
                                : unknown);
    gInstance = this;
    TFileInfo::SetImageIndexProvider(&TExtImages::ImageIndexOf);
}

TExtensionIcons::~TExtensionIcons()
{
    if (gInstance == this) {
        gInstance = nullptr;
        TFileInfo::SetImageIndexProvider(nullptr);
    }
}

TExtensionIcons* TExtensionIcons::Instance()
{
    return gInstance;
}

QIcon TExtensionIcons::Icon(int index)
{
    if (index >= FList->Count())
        TExtImages::Instance().SyncIcons(*this);
    return FList->Icon(index);
}

int TExtensionIcons::Count() const
{
    return FList->Count();
}

void TExtensionIcons::AppendExtensionIcon(const QString& extension)
{
    // The large icon at more than 96 DPI, so that it is scaled down, never up.
    FList->Add(GetFileIcon(extension, FList->Height() > kSmallIconSize, false));
}

namespace {
const TProgramPartRegistration kPart(NewProgramPart<TExtensionIcons>);
} // namespace

} // namespace pyrax
