// The windows module in a program that hosts the runtime and the engine as
// the executable does: it loads with every symbol resolved, and it sees the
// host's instances, also those set before it was loaded.

#include "engine/app/windowsmodule.h"
#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "runtime/system/translation.h"
#include "testing/tempdir.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(WindowsModule, SeesTheInstancesTheHostSetBeforeLoadingIt)
{
    TOptions& options = TOptions::Instance() ? *TOptions::Instance() : TOptions::CreateInstance();
    TLanguageManager::Instance().SetLanguage(TLanguageType::lngEn);
    const TWindowsModule module = LoadWindowsModule(QStringLiteral(PYRAX_WINDOWS_MODULE));
    ASSERT_NE(module.Entry, nullptr) << module.Error.toStdString();
    EXPECT_TRUE(module.Error.isEmpty());
    EXPECT_EQ(module.Entry->InterfaceVersion, kWindowsInterfaceVersion);
    const TEngineInstancesSeen seen = module.Entry->SeenInstances();
    EXPECT_EQ(seen.Options, &options);
    EXPECT_EQ(seen.OptionsHolder, TOptions::InstanceHolder());
    EXPECT_EQ(seen.Params, &TParamManager::Instance());
    EXPECT_EQ(seen.Languages, &TLanguageManager::Instance());
    // Loading again hands out the same module.
    EXPECT_EQ(LoadWindowsModule(QStringLiteral(PYRAX_WINDOWS_MODULE)).Entry, module.Entry);
    TLanguageManager::Instance().SetLanguage(TLanguageType::lngDe);
}

TEST(WindowsModule, WhatIsNoModuleBesideTheProgramIsRefusedWithTheLoadersReason)
{
    testing::TTempDir dir;
    const QString notALibrary = dir.writeFile(u"libpyrax-windows.so"_s, "not a library");
    const struct {
        const char* Name;
        QString Path;
        QString Reason;
    } cases[] = {
        { "a name the loader would search for", u"libpyrax-windows.so"_s, u"Kein vollständiger Pfad"_s },
        { "a relative path", u"./libpyrax-windows.so"_s, u"Kein vollständiger Pfad"_s },
        { "empty", QString(), u"Kein vollständiger Pfad"_s },
        { "missing", dir.filePath(u"none/libpyrax-windows.so"_s), u"No such file"_s },
        { "no library", notALibrary, notALibrary },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TWindowsModule module = LoadWindowsModule(c.Path);
        EXPECT_EQ(module.Entry, nullptr);
        EXPECT_TRUE(module.Error.contains(c.Reason)) << module.Error.toStdString();
        const QString message = WindowsModuleFailureText(c.Path, module.Error);
        EXPECT_TRUE(message.startsWith(u"Die Programmfenster ("_s + c.Path + u") können nicht geladen werden: "_s))
            << message.toStdString();
    }
}

// What would end or hang the process if the loader took it is refused with
// a reason before the loader sees it: a module cut off anywhere (the loader
// maps its parts, and touching one beyond the end of the file is a SIGBUS),
// a FIFO (opening it would wait for a writer), a folder.
TEST(WindowsModule, ACutOffModuleAndAFifoAreRefusedBeforeTheLoaderSeesThem)
{
    testing::TTempDir dir;
    QFile real(QStringLiteral(PYRAX_WINDOWS_MODULE));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    ASSERT_GT(whole.size(), 4096);
    const struct {
        const char* Name;
        qsizetype Size;
    } cuts[] = {
        { "the header only", 64 },
        { "the first page", 4096 },
        { "inside its code", 1 << 20 },
        { "half", whole.size() / 2 },
        { "all but the last byte", whole.size() - 1 },
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.writeFile(u"cut/libpyrax-windows.so"_s, whole.left(c.Size));
        const TWindowsModule module = LoadWindowsModule(path);
        EXPECT_EQ(module.Entry, nullptr);
        EXPECT_EQ(module.Error, u"Die Datei ist unvollständig"_s);
    }
    const QString fifo = dir.filePath(u"libpyrax-windows.so"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const TWindowsModule fromFifo = LoadWindowsModule(fifo);
    EXPECT_EQ(fromFifo.Entry, nullptr);
    EXPECT_EQ(fromFifo.Error, u"Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)"_s);
    const TWindowsModule fromFolder = LoadWindowsModule(dir.filePath(u"cut"_s));
    EXPECT_EQ(fromFolder.Entry, nullptr);
    EXPECT_TRUE(fromFolder.Error.contains(u"directory"_s)) << fromFolder.Error.toStdString();
}

TEST(WindowsModule, IsLookedForBesideTheRunningProgram)
{
    EXPECT_EQ(WindowsModulePath(), QCoreApplication::applicationDirPath() + u"/libpyrax-windows.so"_s);
    EXPECT_TRUE(ExecutableFolder().endsWith(u'/'));
}

} // namespace
} // namespace pyrax
