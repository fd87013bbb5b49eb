// The one gathering of both runs: which files a run may take, which it leaves
// out and why, and the identity that later binds the reader to the file the
// gathering saw.

#include "engine/sources/gathering.h"

#include "engine/sources/sources.h"
#include "runtime/files/readfile.h"
#include "runtime/files/stagedfile.h"
#include "runtime/storage/base64.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <thread>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

class Gathering : public ::testing::Test {
protected:
    QString P(const QString& relative) const { return Dir.filePath(relative); }
    QString Write(const QString& relative, const QByteArray& bytes = "a") const
    {
        return Dir.writeFile(relative, bytes);
    }
    void Link(const QString& target, const QString& name) const
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(P(name)).constData()), 0);
    }
    static QStringList Paths(const TGathering& gathered)
    {
        QStringList paths;
        for (const TGatheredFile& file : gathered.Files)
            paths.append(file.Path);
        return paths;
    }
    static QList<std::pair<QString, TLeftOutReason>> LeftOut(const TGathering& gathered)
    {
        QList<std::pair<QString, TLeftOutReason>> left;
        for (const TLeftOutFile& file : gathered.LeftOut)
            left.append({ file.Path, file.Reason });
        return left;
    }
    static TFileIdentity IdentityOf(const QString& path)
    {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        return { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) };
    }

    testing::TTempDir Dir;
};

// Every way a name can lead out of the run or to no file, in one tree, and
// what comes back for each.
TEST_F(Gathering, LeavesOutWhatARunMayNotTouchAndSaysWhy)
{
    const QString outside = Write(u"elsewhere/secret.txt"_s);
    const QString named = Write(u"elsewhere/named.txt"_s);
    Write(u"run/a.txt"_s);
    Write(u"run/sub/b.txt"_s);
    Link(outside, u"run/out.txt"_s);
    Link(named, u"run/to-named.txt"_s);
    Link(P(u"run/sub/b.txt"_s), u"run/in.txt"_s);     // a twin of sub/b.txt
    Link(P(u"other/c.txt"_s), u"run/to-other.txt"_s); // a twin of other/c.txt
    Write(u"other/c.txt"_s);
    // Into the other folder, to a file the masks keep out of its walk.
    Write(u"other/d.dat"_s);
    Link(P(u"other/d.dat"_s), u"run/to-dat.txt"_s);
    Link(u"nowhere"_s, u"run/dangling.txt"_s);
    Link(P(u"elsewhere"_s), u"run/to-folder"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(P(u"run/pipe"_s)).constData(), 0600), 0);
    Link(u"/dev/null"_s, u"run/to-device"_s);
    const QByteArray notUtf8 = QFile::encodeName(P(u"run"_s)) + "/M\xfcller.txt";
    ASSERT_EQ(::close(::open(notUtf8.constData(), O_CREAT | O_WRONLY, 0644)), 0);

    TGatherSettings settings;
    settings.Exclusions.UpdateFiles({ TExclusion::xclFiles }, EncodeBase64(u"*.dat"_s));
    const TGathering gathered =
        GatherSources({ P(u"run"_s), P(u"other"_s), named, P(u"missing.txt"_s), P(u"run/pipe"_s) }, settings);
    QStringList paths = Paths(gathered);
    paths.sort();
    // Links whose file is in the run under its own name are twins and go
    // without a word; a link into another booked folder is taken.
    EXPECT_EQ(paths, (QStringList{ named, P(u"other/c.txt"_s), P(u"run/a.txt"_s), P(u"run/sub/b.txt"_s),
                                   P(u"run/to-dat.txt"_s) }));
    auto left = LeftOut(gathered);
    std::sort(left.begin(), left.end());
    const QString notUtf8Shown = QFile::decodeName(notUtf8);
    QList<std::pair<QString, TLeftOutReason>> expected{
        { P(u"missing.txt"_s), TLeftOutReason::lofMissing },
        { P(u"run/out.txt"_s), TLeftOutReason::lofLinkOutside },
        { P(u"run/pipe"_s), TLeftOutReason::lofNotRegular },
        { P(u"run/pipe"_s), TLeftOutReason::lofNotRegular },
        { P(u"run/to-device"_s), TLeftOutReason::lofNotRegular },
        { notUtf8Shown, TLeftOutReason::lofNameNotUtf8 },
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // The outside link names where it leads.
    const auto out = std::find_if(gathered.LeftOut.cbegin(), gathered.LeftOut.cend(),
                                  [](const TLeftOutFile& f) { return f.Reason == TLeftOutReason::lofLinkOutside; });
    ASSERT_NE(out, gathered.LeftOut.cend());
    EXPECT_EQ(out->Detail, QFileInfo(outside).canonicalFilePath());
    EXPECT_TRUE(LeftOutText(*out).contains(out->Detail));
    ::unlink(notUtf8.constData());
}

// What the gathering saw is what binds the reader: each file carries the
// device and inode its name led to, and a link swapped afterwards leads the
// reader nowhere.
// A list long enough to be put together on several threads (one huge folder
// and many small ones, links, masks, a second source) comes out as on one
// thread: the same files in the same order with the same facts, the same
// files left out for the same reasons.
TEST_F(Gathering, ALongListOnSeveralThreadsEqualsTheListOnOne)
{
    const auto create = [](const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        ::close(fd);
    };
    ASSERT_TRUE(QDir().mkpath(P(u"run/big"_s)));
    for (int i = 0; i < 21000; ++i)
        create(P(u"run/big/f%1.txt"_s.arg(i)));
    for (int d = 0; d < 30; ++d) {
        const QString folder = P(u"run/d%1"_s.arg(d));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < 430; ++i)
            create(folder + (i % 43 == 0 ? u"/g%1.bak"_s : u"/g%1.txt"_s).arg(i));
    }
    Write(u"run/skip/hidden.txt"_s);
    Write(u"outside/secret.txt"_s);
    Write(u"second/s.txt"_s);
    Link(P(u"run/d4/g0.bak"_s), u"run/d3/in.txt"_s); // inside, to a file the masks keep out
    Link(P(u"outside/secret.txt"_s), u"run/d5/out.txt"_s);
    Link(P(u"run/d6/g2.txt"_s), u"run/big/twin.txt"_s);    // a twin of a listed file
    Link(P(u"second/s.txt"_s), u"run/d7/to-second.txt"_s); // a twin, or outside without "second"
    Link(P(u"gone.txt"_s), u"run/d8/dangling.txt"_s);

    TGatherSettings settings;
    settings.Exclusions.UpdateFolders({ TExclusion::xclFolders }, EncodeBase64(u"skip"_s));
    settings.Exclusions.UpdateFiles({ TExclusion::xclFiles }, EncodeBase64(u"*.bak"_s));
    for (const bool sizesAndDates : { true, false }) {
        SCOPED_TRACE(sizesAndDates);
        settings.WalkedSizesAndDates = sizesAndDates;
        settings.Threads = 1;
        const TGathering one = GatherSources(QStringList{ P(u"run"_s), P(u"second"_s) }, settings);
        settings.Threads = 8;
        const TGathering several = GatherSources(QStringList{ P(u"run"_s), P(u"second"_s) }, settings);
        settings.Threads = 8;
        const TGathering alone = GatherSources(QStringList{ P(u"run"_s) }, settings);

        // 21,000 + 30 * 420 walked, the link inside, the second source's file.
        ASSERT_EQ(one.Files.size(), 21000u + 30 * 420 + 2);
        EXPECT_EQ(Paths(several), Paths(one));
        EXPECT_EQ(LeftOut(several), LeftOut(one));
        EXPECT_EQ(LeftOut(one), (QList<std::pair<QString, TLeftOutReason>>{
                                    { P(u"run/d5/out.txt"_s), TLeftOutReason::lofLinkOutside } }));
        for (size_t i = 0; i < one.Files.size(); ++i) {
            const TGatheredFile& a = one.Files[i];
            const TGatheredFile& b = several.Files[i];
            ASSERT_TRUE(a.Link == b.Link && a.WalkRoot == b.WalkRoot && a.LinkTarget == b.LinkTarget
                        && a.Status.Identity == b.Status.Identity && a.Status.Size == b.Status.Size
                        && a.Status.Listed == b.Status.Listed)
                << a.Path.toStdString();
        }
        // One source alone: the link to the other one's file leads outside.
        QStringList expected = Paths(one);
        expected.removeAll(P(u"second/s.txt"_s));
        EXPECT_EQ(Paths(alone), expected);
        QList<std::pair<QString, TLeftOutReason>> leftAlone = LeftOut(alone); // in walk order
        std::sort(leftAlone.begin(), leftAlone.end());
        EXPECT_EQ(leftAlone, (QList<std::pair<QString, TLeftOutReason>>{
                                 { P(u"run/d5/out.txt"_s), TLeftOutReason::lofLinkOutside },
                                 { P(u"run/d7/to-second.txt"_s), TLeftOutReason::lofLinkOutside } }));
    }
}

TEST_F(Gathering, EachFileCarriesTheIdentityThatTheReaderInsistsOn)
{
    Write(u"run/a.txt"_s, "inside");
    const QString outside = Write(u"elsewhere/secret.txt"_s, "outside");
    Link(P(u"run/a.txt"_s), u"run/link.txt"_s);
    Write(u"named.txt"_s, "named");
    const TGathering gathered = GatherSources({ P(u"run"_s), P(u"named.txt"_s) }, TGatherSettings());
    ASSERT_EQ(Paths(gathered), (QStringList{ P(u"run/a.txt"_s), P(u"named.txt"_s) }))
        << "the link is the twin of a.txt";
    for (const TGatheredFile& file : gathered.Files)
        EXPECT_EQ(file.Status.Identity, IdentityOf(file.Path)) << file.Path.toStdString();
    EXPECT_EQ(gathered.Files[0].WalkRoot, QFileInfo(P(u"run"_s)).canonicalFilePath());
    EXPECT_TRUE(gathered.Files[1].WalkRoot.isEmpty());

    // Alone, the link is taken, and a swap to the outside file is refused.
    TGatherSettings settings;
    const TGathering link = GatherSources({ P(u"run/link.txt"_s) }, settings);
    ASSERT_EQ(link.Files.size(), 1U);
    const TFileIdentity seen = link.Files[0].Status.Identity;
    EXPECT_EQ(seen, IdentityOf(P(u"run/a.txt"_s)));
    ASSERT_EQ(::unlink(QFile::encodeName(P(u"run/link.txt"_s)).constData()), 0);
    Link(outside, u"run/link.txt"_s);
    TFileSnapshot opened;
    const TResult<QByteArray, TReadFailure> swapped = ReadRegularFile(P(u"run/link.txt"_s), 1000, opened, seen);
    EXPECT_EQ(swapped.Reason(), TReadFailure::rdfReplaced);
    const TResult<QByteArray, TReadFailure> same = ReadRegularFile(P(u"run/a.txt"_s), 1000, opened, seen);
    ASSERT_TRUE(same);
    EXPECT_EQ(same.Value(), "inside");
    const TResult<QByteArray, TReadFailure> unknown = ReadRegularFile(P(u"run/link.txt"_s), 1000, opened, {});
    ASSERT_TRUE(unknown) << "without an identity any file is read";
    EXPECT_EQ(ReadRegularFile(P(u"run/a.txt"_s), 1000, opened, TFileIdentity::Refused()).Reason(),
              TReadFailure::rdfReplaced);
}

// Which sources are taken: files only, folders only, sub-folders or not.
TEST_F(Gathering, TheSwitchesDoWhatTheySay)
{
    Write(u"tree/a.txt"_s);
    Write(u"tree/sub/b.txt"_s);
    const QString file = Write(u"c.txt"_s);
    const struct {
        const char* Name;
        TAddType AddType;
        bool Recursive;
        QStringList Expected;
    } cases[] = {
        { "both", TAddType::addBoth, true, { P(u"tree/a.txt"_s), P(u"tree/sub/b.txt"_s), file } },
        { "without sub-folders", TAddType::addBoth, false, { P(u"tree/a.txt"_s), file } },
        { "files only", TAddType::addFilesOnly, true, { file } },
        { "folders only", TAddType::addFoldersOnly, true, { P(u"tree/a.txt"_s), P(u"tree/sub/b.txt"_s) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGatherSettings settings;
        settings.AddType = c.AddType;
        settings.Recursive = c.Recursive;
        const TGathering gathered = GatherSources({ P(u"tree"_s), file }, settings);
        EXPECT_EQ(Paths(gathered), c.Expected);
        EXPECT_TRUE(gathered.LeftOut.empty());
    }
}

// Root reads every folder; a thread whose file-system user is "nobody" meets
// the permission (setfsuid acts on the calling thread only).
TEST_F(Gathering, FolderThatCannotBeReadIsLeftOutWithItsReason)
{
    Write(u"open/a.txt"_s);
    Write(u"open/locked/b.txt"_s);
    for (const QString& folder : { Dir.path(), P(u"open"_s) })
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(P(u"open/locked"_s)).constData(), 0), 0);
    TGathering gathered;
    std::thread gatherer([&] {
        if (::geteuid() == 0)
            ::setfsuid(65534);
        TGatherSettings settings;
        settings.Threads = 1;
        gathered = GatherSources({ P(u"open"_s) }, settings);
    });
    gatherer.join();
    ::chmod(QFile::encodeName(P(u"open/locked"_s)).constData(), 0755);
    EXPECT_EQ(Paths(gathered), QStringList{ P(u"open/a.txt"_s) });
    EXPECT_EQ(LeftOut(gathered), (QList<std::pair<QString, TLeftOutReason>>{
                                     { P(u"open/locked"_s), TLeftOutReason::lofFolderUnreadable } }));
}

// The test's rename of a folder just before the walk reads it.
QByteArray gRenameFolder;
void RenameBeforeItIsRead(const QByteArray& folder)
{
    if (folder == gRenameFolder) {
        ASSERT_EQ(::rename(folder.constData(), (folder + "-renamed").constData()), 0);
    }
}

// A folder that vanishes while the walk runs (renamed here, just before it
// is read) is left out like one that cannot be read: its files never leave
// the run without a word. On one thread and on several.
TEST_F(Gathering, AFolderThatVanishesDuringTheWalkIsLeftOutWithItsReason)
{
    for (const int threads : { 1, 4 }) {
        SCOPED_TRACE(threads);
        QDir(P(u"run"_s)).removeRecursively();
        Write(u"run/a.txt"_s);
        Write(u"run/moved/b.txt"_s);
        Write(u"run/moved/deeper/c.txt"_s);
        Write(u"run/stays/d.txt"_s);
        gRenameFolder = QFile::encodeName(P(u"run/moved"_s));
        SetBeforeFolderReadHook(&RenameBeforeItIsRead);
        TGatherSettings settings;
        settings.Threads = threads;
        const TGathering gathered = GatherSources({ P(u"run"_s) }, settings);
        SetBeforeFolderReadHook(nullptr);
        EXPECT_EQ(Paths(gathered), (QStringList{ P(u"run/a.txt"_s), P(u"run/stays/d.txt"_s) }));
        ASSERT_EQ(gathered.LeftOut.size(), 1U);
        EXPECT_EQ(gathered.LeftOut[0].Path, P(u"run/moved"_s));
        EXPECT_EQ(gathered.LeftOut[0].Reason, TLeftOutReason::lofUnreadable);
        EXPECT_FALSE(gathered.LeftOut[0].Detail.isEmpty());
    }
}

// ".." is the system's: "dl/../w" with "dl" a link is the "w" beside the
// folder the link leads to, not the "w" beside the link.
TEST_F(Gathering, DotDotIsResolvedThroughLinks)
{
    Write(u"real/inner/x.txt"_s);
    const QString there = Write(u"real/w/there.txt"_s);
    Write(u"w/lexical.txt"_s);
    Link(P(u"real/inner"_s), u"dl"_s);
    const TGathering gathered = GatherSources({ P(u"dl/../w"_s) }, TGatherSettings());
    ASSERT_EQ(gathered.Files.size(), 1U);
    EXPECT_EQ(QFileInfo(gathered.Files[0].Path).canonicalFilePath(), QFileInfo(there).canonicalFilePath());
    EXPECT_EQ(MissingSources({ P(u"dl/../w"_s), P(u"dl/../nothing"_s), P(u"gone/../w"_s) }),
              (QStringList{ P(u"dl/../nothing"_s), P(u"gone/../w"_s) }));
}

// After the program itself replaced a file, its entry takes the new file's
// identity only where the gathering's rules still hold.
TEST_F(Gathering, RenewedIdentityFollowsTheRulesOfTheGathering)
{
    Write(u"run/a.txt"_s);
    Write(u"run/b.txt"_s);
    // The masks keep the link's file itself out: the link is its one name.
    Write(u"run/target.dat"_s);
    Link(P(u"run/target.dat"_s), u"run/link.txt"_s);
    const QString outside = Write(u"elsewhere/secret.txt"_s);
    TGatherSettings settings;
    settings.Exclusions.UpdateFiles({ TExclusion::xclFiles }, EncodeBase64(u"*.dat"_s));
    const TGathering gathered = GatherSources({ P(u"run"_s) }, settings);
    const auto infoOf = [&](const QString& path) {
        TFileInfo info;
        info.SetFullPath(path);
        for (const TGatheredFile& file : gathered.Files) {
            if (file.Path == path)
                ApplyGatheredFile(file, info);
        }
        return info;
    };
    const auto replace = [&](const QString& relative) {
        ASSERT_TRUE(QFile::remove(P(relative)));
        Write(relative, "new");
    };
    // A replaced regular file: renewed.
    TFileInfo a = infoOf(P(u"run/a.txt"_s));
    replace(u"run/a.txt"_s);
    EXPECT_TRUE(RenewIdentity(a));
    EXPECT_EQ(a.Identity(), IdentityOf(P(u"run/a.txt"_s)));
    // A walked file whose name became a link: refused.
    TFileInfo b = infoOf(P(u"run/b.txt"_s));
    ASSERT_TRUE(QFile::remove(P(u"run/b.txt"_s)));
    Link(outside, u"run/b.txt"_s);
    EXPECT_FALSE(RenewIdentity(b));
    EXPECT_EQ(b.Identity(), TFileIdentity::Refused());
    // A walked link whose file was replaced: renewed while it leads to the same place.
    TFileInfo link = infoOf(P(u"run/link.txt"_s));
    ASSERT_FALSE(link.LinkTarget().isEmpty());
    replace(u"run/target.dat"_s);
    EXPECT_TRUE(RenewIdentity(link));
    EXPECT_EQ(link.Identity(), IdentityOf(P(u"run/target.dat"_s)));
    ASSERT_TRUE(QFile::remove(P(u"run/link.txt"_s)));
    Link(outside, u"run/link.txt"_s);
    EXPECT_FALSE(RenewIdentity(link));
}

} // namespace
} // namespace pyrax
