#include "engine/app/windowsmodule.h"

#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "runtime/system/translation.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

constexpr const char16_t* kModuleFailed = u"Die Programmfenster (%s1) können nicht geladen werden: %s2";
constexpr const char16_t* kNotAbsolute = u"Kein vollständiger Pfad";
constexpr const char16_t* kOtherVersion = u"Das Modul gehört zu einer anderen Programmversion";
constexpr const char16_t* kOwnEngine = u"Das Modul bringt eigene Programmdaten mit";
constexpr const char16_t* kNotRegularFile = u"Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)";
constexpr const char16_t* kIncomplete = u"Die Datei ist unvollständig";

QString Text(const char16_t* german)
{
    RegisterWindowsModuleTexts();
    return TLanguageManager::Instance().Get(QString::fromUtf16(german));
}

QString LoaderError()
{
    const char* error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QString();
}

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// True when `count` pieces of `size` bytes from `offset` lie within `fileSize` bytes.
bool LiesInside(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && (size == 0 || count <= (fileSize - offset) / size);
}

bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset)
{
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// Why the module in the open file `fd` of `fileSize` bytes must not be
// loaded; empty when it may. The loader maps the parts of a module into
// memory, and a part that lies beyond the end of a cut-off file ends the
// process (SIGBUS) the moment it is touched: every part it maps, its program
// headers and its section table must lie inside the file. A file that is no
// ELF file of this machine's class is left to the loader, which reads (never
// maps) a header and names what is wrong with it.
QString IncompleteModuleReason(int fd, std::uint64_t fileSize)
{
    constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    ElfW(Ehdr) header{};
    if (fileSize < sizeof header || !ReadAt(fd, &header, sizeof header, 0)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kNativeClass)
        return {};
    if (header.e_phentsize != sizeof(ElfW(Phdr))
        || !LiesInside(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), fileSize)
        || (header.e_shoff != 0 && !LiesInside(header.e_shoff, header.e_shnum, header.e_shentsize, fileSize)))
        return Text(kIncomplete);
    for (ElfW(Half) i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) part{};
        if (!ReadAt(fd, &part, sizeof part, static_cast<off_t>(header.e_phoff + i * sizeof part)))
            return Text(kIncomplete);
        if (part.p_type == PT_LOAD && !LiesInside(part.p_offset, 1, part.p_filesz, fileSize))
            return Text(kIncomplete);
    }
    return {};
}

// The module file, opened once and checked through that one handle.
class TModuleFile {
public:
    explicit TModuleFile(const QString& path)
    {
        // Without blocking: a FIFO in the module's place must not hang the start.
        FFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (FFd < 0) {
            FError = SystemErrorText(errno);
            return;
        }
        struct stat status {};
        if (::fstat(FFd, &status) != 0)
            FError = SystemErrorText(errno);
        else if (S_ISDIR(status.st_mode))
            FError = SystemErrorText(EISDIR);
        else if (!S_ISREG(status.st_mode))
            FError = Text(kNotRegularFile);
        else
            FError = IncompleteModuleReason(FFd, static_cast<std::uint64_t>(status.st_size));
    }
    ~TModuleFile()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TModuleFile(const TModuleFile&) = delete;
    TModuleFile& operator=(const TModuleFile&) = delete;

    // Why it may not be loaded; empty when it may.
    const QString& Error() const { return FError; }
    // The name through which the loader opens exactly the file checked.
    QByteArray LoaderPath() const { return "/proc/self/fd/" + QByteArray::number(FFd); }

private:
    int FFd = -1;
    QString FError;
};

} // namespace

void RegisterWindowsModuleTexts()
{
    static const bool done = [] {
        RegisterTexts({ kModuleFailed, kNotAbsolute, kOtherVersion, kOwnEngine, kNotRegularFile, kIncomplete });
        return true;
    }();
    (void)done;
}

TEngineInstancesSeen SeenEngineInstances()
{
    return { TOptions::Instance(), TOptions::InstanceHolder(), &TParamManager::Instance(),
             &TLanguageManager::Instance() };
}

QString ExecutableFolder()
{
    const QString executable = QFile::symLinkTarget(u"/proc/self/exe"_s);
    const qsizetype slash = executable.lastIndexOf(u'/');
    return slash < 0 ? QString() : executable.left(slash + 1);
}

QString WindowsModulePath()
{
    const QString folder = ExecutableFolder();
    return folder.isEmpty() ? QString() : folder + kWindowsModuleName.toString();
}

TWindowsModule LoadWindowsModule(const QString& path)
{
    TWindowsModule module;
    // A name without a slash would make the loader search its paths.
    if (!path.startsWith(u'/')) {
        module.Error = Text(kNotAbsolute);
        return module;
    }
    // Only a whole regular file is handed to the loader, and through the
    // handle it was checked with, so no other file can take its place.
    const TModuleFile file(path);
    if (!file.Error().isEmpty()) {
        module.Error = file.Error();
        return module;
    }
    // RTLD_NOW: a missing symbol is this error, not a crash in the middle of
    // a run; never unloaded, as Qt keeps pointers into it until the end.
    const QByteArray loaderPath = file.LoaderPath();
    void* handle = dlopen(loaderPath.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        // The loader names the handle; the user knows the module by its path.
        module.Error = LoaderError().replace(QString::fromLatin1(loaderPath), path);
        return module;
    }
    const auto entryFunction = reinterpret_cast<TWindowsEntryFunction>(dlsym(handle, kWindowsEntryFunction));
    const TWindowsEntry* entry = entryFunction ? entryFunction() : nullptr;
    if (!entry) {
        module.Error = entryFunction ? Text(kOtherVersion) : LoaderError();
        return module;
    }
    if (entry->InterfaceVersion != kWindowsInterfaceVersion || !entry->SeenInstances || !entry->RunWindow
        || !entry->RunAskingAboutConflicts) {
        module.Error = Text(kOtherVersion);
        return module;
    }
    const TEngineInstancesSeen seen = entry->SeenInstances();
    const TEngineInstancesSeen own = SeenEngineInstances();
    if (seen.Params != own.Params || seen.Languages != own.Languages || seen.Options != own.Options
        || seen.OptionsHolder != own.OptionsHolder) {
        module.Error = Text(kOwnEngine);
        return module;
    }
    module.Entry = entry;
    return module;
}

QString WindowsModuleFailureText(const QString& path, const QString& error)
{
    RegisterWindowsModuleTexts();
    return TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kModuleFailed), path, error);
}

} // namespace pyrax
