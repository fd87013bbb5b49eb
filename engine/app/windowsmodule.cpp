#include "engine/app/windowsmodule.h"

#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "runtime/system/translation.h"

#include <QtCore/QFile>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

constexpr const char16_t* kModuleFailed = u"Die Programmfenster (%s1) können nicht geladen werden: %s2";
constexpr const char16_t* kNotAbsolute = u"Kein vollständiger Pfad";
constexpr const char16_t* kOtherVersion = u"Das Modul gehört zu einer anderen Programmversion";
constexpr const char16_t* kOwnEngine = u"Das Modul bringt eigene Programmdaten mit";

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

} // namespace

void RegisterWindowsModuleTexts()
{
    static const bool done = [] {
        RegisterTexts({ kModuleFailed, kNotAbsolute, kOtherVersion, kOwnEngine });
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
    // RTLD_NOW: a missing symbol is this error, not a crash in the middle of
    // a run; never unloaded, as Qt keeps pointers into it until the end.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        module.Error = LoaderError();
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
