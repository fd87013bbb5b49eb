// The batch scripts: what they hold for awkward sources and profile names,
// and that sh parses them and hands every argument over exactly as given.

#include "ui/options/batchscript.h"

#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

struct TScriptCase {
    const char* Name;
    QStringList Sources;
    bool SubFolders;
    QString Profile;
    // The arguments the program gets, in order.
    QStringList Expected;
};

// Runs `script` with sh; answers the exit code and the output of both channels.
int RunSh(const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(u"/bin/sh"_s, arguments);
    // The wait lasts twenty seconds. A timeout or an abnormal exit answers -1.
    if (!process.waitForFinished(20000))
        return -1;
    *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The NUL-ended words of `bytes`.
QStringList SplitNulWords(const QByteArray& bytes)
{
    // Bytes after the last NUL are dropped. Each word is decoded as UTF-8, so umlauts come back as
    // they went in.
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\0') {
            words.append(QString::fromUtf8(bytes.mid(start, i - start)));
            start = i + 1;
        }
    }
    return words;
}

TEST(BatchScript, EveryArgumentReachesTheProgramExactlyAsGiven)
{
    testing::TTempDir dir;
    // The stand-in program lives in a folder whose name needs quoting too.
    const QString tools = dir.filePath(u"it's tools $(x)"_s);
    ASSERT_TRUE(QDir().mkpath(tools));
    const QString outFile = dir.filePath(u"arguments.bin"_s);
    const QString standIn = tools + u"/pyrax"_s;
    const QByteArray standInText =
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > " + ShellQuote(outFile).toUtf8() + "\n";
    ASSERT_TRUE(WriteBatchScript(standIn, standInText));

    const QString profile = u"/home/u/Profiles/Allgemein/Tom's Profil.PyxProfile"_s;
    // The cases cover plain paths, and empty or blank lines being dropped while a source keeps its
    // leading and trailing blanks. They also cover shell metacharacters, globs and a lone quote
    // passed as text, and switch-like names getting "./" with a profile name that is only a quote.
    const TScriptCase cases[] = {
        { "plain folder and file, no sub-folders",
          { u"/data/src/"_s, u"/data/a.txt"_s },
          false,
          u"/p/Allgemein/Tabs.PyxProfile"_s,
          { u"/data/src/"_s, u"/data/a.txt"_s, u"-excludesubfolders"_s, u"-profilefilename"_s,
            u"/p/Allgemein/Tabs.PyxProfile"_s } },
        { "blanks, quotes and empty lines, sub-folders on",
          { u"/data/my files/"_s, u""_s, u"   "_s, u"/data/it's \"quoted\".txt"_s, u"\t"_s, u" lead and trail "_s },
          true,
          profile,
          { u"/data/my files/"_s, u"/data/it's \"quoted\".txt"_s, u" lead and trail "_s, u"-profilefilename"_s,
            profile } },
        { "commands that must stay text",
          { u"/data/$(touch pwned)"_s, u"/data/`touch pwned`"_s, u"/data/a|b"_s, u"/data/;rm -rf x;"_s,
            u"/data/$HOME and ${PATH}"_s, u"/data/back\\slash\\"_s, u"/data/'"_s, u"/data/*.txt"_s },
          false,
          profile,
          { u"/data/$(touch pwned)"_s, u"/data/`touch pwned`"_s, u"/data/a|b"_s, u"/data/;rm -rf x;"_s,
            u"/data/$HOME and ${PATH}"_s, u"/data/back\\slash\\"_s, u"/data/'"_s, u"/data/*.txt"_s,
            u"-excludesubfolders"_s, u"-profilefilename"_s, profile } },
        { "names that look like switches stay names",
          { u"-nobackup"_s, u"--help"_s, u"/excludesubfolders/x"_s, u"Ümlaut ß.txt"_s },
          true,
          u"'"_s,
          { u"./-nobackup"_s, u"./--help"_s, u"/excludesubfolders/x"_s, u"Ümlaut ß.txt"_s, u"-profilefilename"_s,
            u"'"_s } },
    };
    for (const TScriptCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBatchScriptRequest request{ standIn, c.Sources, c.SubFolders, c.Profile };
        const QString script = BuildBatchScript(request);
        EXPECT_TRUE(script.startsWith(u"#!/bin/sh\n"_s));
        // No switch is written the Windows way.
        EXPECT_FALSE(script.contains(u" /excludesubfolders"_s) || script.contains(u" /profilefilename"_s));
        EXPECT_EQ(script.contains(u"-excludesubfolders"_s), !c.SubFolders);

        const QString scriptFile = dir.filePath(u"run.sh"_s);
        ASSERT_TRUE(WriteBatchScript(scriptFile, BatchScriptBytes(request)));
        EXPECT_TRUE(QFileInfo(scriptFile).isExecutable());
        QString output;
        // sh -n only parses the script, so exit 0 means the quoting is valid sh syntax.
        EXPECT_EQ(RunSh({ u"-n"_s, scriptFile }, &output), 0) << output.toStdString();

        // The output file is removed first, so a file left by the previous case cannot make the
        // comparison pass.
        QFile::remove(outFile);
        QProcess process;
        // The working folder is the temporary folder, so a "touch pwned" that did run would create
        // the file checked at the end.
        process.setWorkingDirectory(dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The script is started directly, not through sh, so its shebang line and execute bit are
        // both used.
        process.start(scriptFile, {});
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
        EXPECT_EQ(SplitNulWords(dir.readFile(u"arguments.bin"_s)), c.Expected);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"pwned"_s)));
    }
}

TEST(BatchScript, OnlyLinesWithMoreThanBlanksAreSources)
{
    // Spaces and tabs count as blanks. A line with other text keeps its blanks around it.
    EXPECT_EQ(UsableSourceLines({ u""_s, u" "_s, u"\t \t"_s, u" a "_s, u"b"_s }), QStringList({ u" a "_s, u"b"_s }));
    EXPECT_TRUE(UsableSourceLines({ u""_s, u"  "_s }).isEmpty());
    EXPECT_EQ(ShellQuote(u"it's"_s), u"'it'\\''s'"_s);
    EXPECT_EQ(ShellQuote(u""_s), u"''"_s);
}

TEST(BatchScript, AScriptThatCannotBeWrittenIsReportedAndLeavesTheOldOne)
{
    testing::TTempDir dir;
    // A missing parent folder makes the write fail, and the failure carries an error text.
    const TResult<void, TFileFailure> missing = WriteBatchScript(dir.filePath(u"missing/run.sh"_s), "x");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.ErrorText().isEmpty());

    const QString old = dir.writeFile(u"old.sh"_s, "old");
    // A folder with the target's name makes the write fail, and old.sh beside it keeps its
    // content.
    ASSERT_TRUE(QDir().mkdir(dir.filePath(u"folder.sh"_s)));
    EXPECT_FALSE(WriteBatchScript(dir.filePath(u"folder.sh"_s), "x"));
    EXPECT_EQ(dir.readFile(u"old.sh"_s), "old");
    (void)old;
}

} // namespace
} // namespace pyrax
