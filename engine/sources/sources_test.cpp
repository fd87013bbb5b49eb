#include "engine/sources/sources.h"

#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "engine/config/settings.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/sources/fileparameters.h"
#include "engine/sources/sorting.h"
#include "runtime/files/readfile.h"
#include "runtime/files/stagedfile.h"
#include "runtime/storage/base64.h"
#include "runtime/text/utils.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QWaitCondition>

#include <algorithm>
#include <atomic>
#include <thread>

#include <climits>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

QStringList PathsOf(const TSourceInfoList& list)
{
    QStringList result;
    for (const TSourceInfo* item : list)
        result.append(item->FullPath());
    return result;
}

// The shown and the filtered list of a FillList() are these paths, in this
// order, the shown ones valid and the others not, and the root counts the
// filtered ones.
void ExpectFilledAs(const TSourceInfoRoot& root, const TSourceInfoList& shown, const TSourceInfoList& filtered,
                    const QStringList& expectedShown, const QStringList& expectedFiltered)
{
    EXPECT_EQ(PathsOf(shown), expectedShown);
    EXPECT_EQ(PathsOf(filtered), expectedFiltered);
    EXPECT_EQ(root.ExcludedCount(), expectedFiltered.size());
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](const TSourceInfo* item) { return item->Valid(); }));
    EXPECT_TRUE(std::none_of(filtered.begin(), filtered.end(), [](const TSourceInfo* item) { return item->Valid(); }));
}

using Id = TActionStateId;

// Plays the owners of every state the file list model does not own: starts
// and ends each at once, so the scheduler walks through its whole chain.
class TOtherOwners : public IReadStateInfo {
public:
    explicit TOtherOwners(TActionStates& states) : FStates(states) {}
    void OnStateChanged() override
    {
        static const Id own[] = { Id::AddItems, Id::CancelAddItems, Id::CheckFileParameters, Id::ClearList,
                                  Id::DelItems, Id::UpdateList,     Id::UpdateDisplayStates };
        for (int i = 0; i < ActionStateCount; ++i) {
            const Id id = static_cast<Id>(i);
            TActionState& state = FStates.State(id);
            if (std::find(std::begin(own), std::end(own), id) == std::end(own) && FStates.IsToExecute(state)) {
                state.MarkAsStarted();
                state.MarkAsExecuted();
            }
        }
    }

private:
    TActionStates& FStates;
};

// Records the numbers of sent and posted messages.
class TMessageLog : public IReceiveMessages {
public:
    explicit TMessageLog(TMessenger& messenger) : FMessenger(messenger)
    {
        FMessenger.AddReceiver(this);
        for (const int32_t msg : { MSG_ADDING_FILES_FINISHED, MSG_FILE_CHECK_FINISHED })
            FMessenger.AddReceiverForPostedMsg(&FContext, msg, [this](int32_t m) { Numbers << m; });
    }
    ~TMessageLog() override
    {
        FMessenger.RemoveReceiver(this);
        for (const int32_t msg : { MSG_ADDING_FILES_FINISHED, MSG_FILE_CHECK_FINISHED })
            FMessenger.RemoveReceiverForPostedMsg(&FContext, msg);
    }
    void OnMessage(const TMsgInfo& msg) override
    {
        Numbers << msg.Msg;
        if (msg.Msg == MSG_SHOW_INVALID_FILES && Invalid)
            ShownText = Invalid->GetMsgText();
    }
    int Count(int32_t msg) const { return static_cast<int>(Numbers.count(msg)); }

    QList<int32_t> Numbers;
    const TInvalidFiles* Invalid = nullptr;
    QString ShownText;

private:
    TMessenger& FMessenger;
    QObject FContext;
};

// A profile filter of one criterion on `root`: `property` compared by
// `compare` with `text`, applied when `applied`.
void SetOneCriterionFilter(TSourceInfoRoot& root, TFileProperty property, TCompareType compare, const QString& text,
                           bool applied = true)
{
    fileprops::TFilterItemList filter;
    fileprops::TFilterItem& item = filter.Add();
    item.SetFileProperty(property);
    item.SetCompareType(compare);
    item.SetText(text);
    root.SetProfileFilter(filter, applied);
}

// The file list model with a scheduler, a messenger and a temporary folder of
// its own; the program-wide settings and options exist for each test.
class FileList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        TSettings::CreateInstance();
        TOptions::CreateInstance();
        Log.Invalid = &Invalid;
    }
    void TearDown() override
    {
        States.RaiseCancel();
        Planner.WaitForThreads();
        TParamManager::Instance().SetCmdMode(false);
        TOptions::FreeInstance();
        TSettings::FreeInstance();
    }

    // Ticks the scheduler until nothing runs and nothing is due; waits for
    // the worker threads and delivers posted messages after each tick.
    void RunUntilIdle()
    {
        for (int i = 0; i < 200; ++i) {
            Handler.Tick();
            Planner.WaitForThreads();
            QCoreApplication::sendPostedEvents();
            if (!Handler.FindRunning() && !Handler.SelectNext())
                return;
        }
        FAIL() << "the scheduler did not come to rest";
    }

    void Add(const QStringList& names)
    {
        Planner.BookAddItems(names);
        RunUntilIdle();
    }

    QString P(const QString& relative) const { return Dir.filePath(relative); }
    QString Write(const QString& relative, const QByteArray& bytes = "text\n") const
    {
        return Dir.writeFile(relative, bytes);
    }

    // The full paths of the shown list, relative to the folder, sorted.
    QStringList Shown() const { return Relative(Sources.List()); }
    // The shown list's file names in its own order.
    QStringList ShownInOrder() const
    {
        QStringList result;
        for (const TSourceInfo* item : Sources.List())
            result << QFileInfo(item->FullPath()).fileName();
        return result;
    }
    QStringList Filtered() const { return Relative(Sources.FilteredList()); }
    QStringList Relative(const TSourceInfoList& list) const
    {
        QStringList result;
        for (const TSourceInfo* item : list)
            result << QDir(Dir.path()).relativeFilePath(item->FileInfo().FullPath());
        result.sort();
        return result;
    }

    testing::TTempDir Dir;
    TActionStates States;
    TActionHandler Handler{ States };
    TMessenger Messenger;
    TFileInfoReader Reader;
    TSourceInfoRoot Root;
    TSources Sources{ Root, Handler, Messenger };
    TInvalidFiles Invalid{ Sources, Messenger };
    TPlanner Planner{ Root, Sources, Invalid, Handler, Messenger, Reader };
    TOtherOwners Others{ States };
    TMessageLog Log{ Messenger };

private:
    struct TRegisterOthers {
        TRegisterOthers(TActionHandler& handler, IReadStateInfo* others) { handler.AddReceiver(others); }
    } FRegisterOthers{ Handler, &Others };
};

// --- adding ------------------------------------------------------------------

TEST_F(FileList, AddsAFolderWithOrWithoutItsSubFolders)
{
    Write(u"tree/a.txt"_s);
    Write(u"tree/sub/b.txt"_s);
    Write(u"tree/sub/deep/c.txt"_s);
    Write(u"other.txt"_s);
    struct TCase {
        bool SubFolders;
        QStringList Expected;
    };
    const TCase cases[] = {
        { true, { u"other.txt"_s, u"tree/a.txt"_s, u"tree/sub/b.txt"_s, u"tree/sub/deep/c.txt"_s } },
        { false, { u"other.txt"_s, u"tree/a.txt"_s } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.SubFolders);
        Planner.BookClear();
        TSettings::Instance()->FIncludeSubFolders = c.SubFolders;
        Add({ P(u"tree"_s), P(u"other.txt"_s) });
        EXPECT_EQ(Shown(), c.Expected);
        EXPECT_EQ(Root.CountInfo().FileCount, c.Expected.size());
        EXPECT_EQ(Planner.CurrentFoldersToAdd(), QStringList{ P(u"tree"_s) });
        EXPECT_EQ(Planner.CurrentFilesToAdd(), QStringList{ P(u"other.txt"_s) });
        EXPECT_TRUE(Planner.NewItems().isEmpty());
    }
    // Every run was announced, ended with a posted message and was checked.
    EXPECT_EQ(Log.Count(MSG_ADDING_FILES_STARTED), 2);
    EXPECT_EQ(Log.Count(MSG_ADDING_FILES_FINISHED), 2);
    EXPECT_EQ(Log.Count(MSG_FILE_CHECK_FINISHED), 2);
    EXPECT_GE(Log.Count(MSG_SOURCE_LIST_REBUILT), 2);
    EXPECT_EQ(Root.RetiredCount(), 0);
}

// No booked name vanishes without a word: what is neither a folder nor a
// file is reported with its reason in the shared reader's list, which the
// window shows when adding ends.
TEST_F(FileList, ReportsBookedNamesThatAreNeitherFolderNorFile)
{
    const QString file = Write(u"a.txt"_s);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(P(u"dangling"_s)).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(P(u"pipe"_s)).constData(), 0600), 0);
    Add({ file, P(u"missing.txt"_s), P(u"dangling"_s), P(u"pipe"_s), QString() });
    EXPECT_EQ(Shown(), QStringList{ u"a.txt"_s });
    EXPECT_EQ(Planner.CurrentFilesToAdd(), (QStringList{ file, P(u"missing.txt"_s), P(u"dangling"_s), P(u"pipe"_s) }));
    EXPECT_TRUE(Planner.CurrentFoldersToAdd().isEmpty());
    QStringList reported;
    for (const TExceptionInfo& failure : Reader.List())
        reported << failure.Name() + u" - "_s + failure.GetExceptionMsg();
    EXPECT_EQ(reported,
              (QStringList{ P(u"missing.txt"_s) + u" - Die Datei oder der Ordner existiert nicht"_s,
                            P(u"dangling"_s) + u" - Die Datei oder der Ordner existiert nicht"_s,
                            P(u"pipe"_s) + u" - Keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)"_s }));
}

TEST_F(FileList, ExclusionMasksKeepFilesAndWholeFoldersOut)
{
    for (const char16_t* name : { u"a.txt", u"x.log", u"bin/b.txt", u"bin/sub/c.txt", u"binaries/d.txt",
                                  u"obj/debug/e.txt", u"obj/release/f.txt" })
        Write(QString::fromUtf16(name));
    TOptions& options = *TOptions::Instance();
    options.FActiveExclusions = { TExclusion::xclFolders, TExclusion::xclFiles };
    options.SetExcludedFoldersText(u"bin\r\n/obj/debug"_s);
    options.SetExcludedFilesText(u"*.log"_s);
    options.UpdateExclusionFilter();
    Add({ Dir.path(), P(u"bin/b.txt"_s) });
    EXPECT_EQ(Shown(), (QStringList{ u"a.txt"_s, u"binaries/d.txt"_s, u"obj/release/f.txt"_s }));
    EXPECT_TRUE(Filtered().isEmpty());
    EXPECT_EQ(Root.FileCount(), 3);

    // Masks set after adding hide the files they now exclude.
    options.SetExcludedFilesText(u"*.txt"_s);
    options.UpdateExclusionFilter();
    Sources.RebuildLists();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(Filtered().size(), 3);
}

TEST_F(FileList, ProfileFilterHidesFilesButKeepsThemStored)
{
    Write(u"a.txt"_s);
    Write(u"b.md"_s);
    Write(u"c.md"_s);
    SetOneCriterionFilter(Root, TFileProperty::sokExtension, TCompareType::cmpIsEqualToStr, u".txt|.log"_s);
    Add({ Dir.path() });
    EXPECT_EQ(Shown(), QStringList{ u"a.txt"_s });
    EXPECT_EQ(Filtered(), (QStringList{ u"b.md"_s, u"c.md"_s }));
    EXPECT_EQ(Root.ExcludedCount(), 2);
    EXPECT_EQ(Root.FileCount(), 3);
    EXPECT_FALSE(Root.Find(P(u"b.md"_s))->Valid());

    // Turned off, the filter hides nothing.
    SetOneCriterionFilter(Root, TFileProperty::sokExtension, TCompareType::cmpIsEqualToStr, u".txt|.log"_s, false);
    Sources.RebuildLists();
    EXPECT_EQ(Shown().size(), 3);
    EXPECT_EQ(Root.ExcludedCount(), 0);
}

TEST_F(FileList, AFileThatVanishesDuringTheWalkIsLeftOut)
{
    for (int i = 0; i < 100; ++i)
        Write(u"many/f%1.txt"_s.arg(i));
    const QString vanishing = P(u"many/f42.txt"_s);
    Planner.SetFileFoundHook([vanishing](const QString& path) {
        if (path == vanishing)
            QFile::remove(path);
    });
    Add({ P(u"many"_s) });
    EXPECT_EQ(Root.FileCount(), 99);
    EXPECT_EQ(Root.Find(vanishing), nullptr);
    EXPECT_GT(States.AddItems().Executed(), States.AddItems().Started());
    // The shared reader names the file it could not read.
    ASSERT_EQ(Reader.List().size(), 1);
    EXPECT_EQ(Reader.List().first().Name(), vanishing);
}

// Root may read any folder. Listing in a thread whose file-system user is
// "nobody" makes the permission count even then (setfsuid acts on the calling
// thread only, so the walk reads on that thread alone: the kept workers of
// earlier walks would read as root); run by another user, the listing meets
// the permission as is.
TEST_F(FileList, FoldersThatCannotBeReadAreSkipped)
{
    Write(u"open/a.txt"_s);
    Write(u"open/locked/b.txt"_s);
    Write(u"open/sub/c.txt"_s);
    for (const QString& folder : { Dir.path(), P(u"open"_s), P(u"open/sub"_s) })
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(P(u"open/locked"_s)).constData(), 0), 0);
    QStringList files;
    std::thread lister([&] {
        if (::geteuid() == 0)
            ::setfsuid(65534);
        TWalkOptions walk;
        walk.Recursive = true;
        walk.Threads = 1;
        files = WalkFolder(P(u"open"_s), TExclusionFilter(), walk).Paths;
    });
    lister.join();
    ::chmod(QFile::encodeName(P(u"open/locked"_s)).constData(), 0755);
    files.sort();
    EXPECT_EQ(files, (QStringList{ P(u"open/a.txt"_s), P(u"open/sub/c.txt"_s) }));

    // Names that are no folder list nothing; links to folders are not followed.
    EXPECT_TRUE(ListFolderFiles(P(u"open/a.txt"_s), true, TExclusionFilter()).isEmpty());
    EXPECT_TRUE(ListFolderFiles(P(u"nowhere"_s), true, TExclusionFilter()).isEmpty());
    ASSERT_EQ(
        ::symlink(QFile::encodeName(P(u"open"_s)).constData(), QFile::encodeName(P(u"open/sub/loop"_s)).constData()),
        0);
    ASSERT_EQ(::symlink("../a.txt", QFile::encodeName(P(u"open/sub/link.txt"_s)).constData()), 0);
    ASSERT_EQ(::symlink("gone.txt", QFile::encodeName(P(u"open/sub/dangling.txt"_s)).constData()), 0);
    files = ListFolderFiles(P(u"open/sub"_s), true, TExclusionFilter());
    files.sort();
    EXPECT_EQ(files, (QStringList{ P(u"open/sub/c.txt"_s), P(u"open/sub/link.txt"_s) }));
}

// A temporary file that an interrupted write left behind is no source: editing
// it would only make more of them, and it is no file of the user's.
TEST_F(FileList, LeftoverTemporaryFilesOfAWriteAreNotListed)
{
    Write(u"tree/a.txt"_s);
    Write(u"tree/.a.txt.pyrax-k3j9x0qa.tmp"_s);
    Write(u"tree/sub/.notes"_s);
    Write(u"tree/sub/.b.txt.pyrax-0000zzzz.tmp"_s);
    QStringList files = ListFolderFiles(P(u"tree"_s), true, TExclusionFilter());
    files.sort();
    EXPECT_EQ(files, (QStringList{ P(u"tree/a.txt"_s), P(u"tree/sub/.notes"_s) }));
}

// A walk on all cores gives what a walk on one thread gives: the same paths
// in the same order, link flags, skips in the same order, exclusions and
// removed leftovers, over a tree with links of every kind, names that are
// not UTF-8 and paths longer than the system allows.
TEST_F(FileList, WalkOnAllCoresEqualsTheWalkOnOneThread)
{
    const QString root = P(u"tree"_s);
    const QString owner = StagingOwnerOfThisProcess();
    ASSERT_FALSE(owner.isEmpty());
    // A staging name of the parent's id with another start: a dead run's.
    const QString deadStaging =
        u".x.txt.pyrax-"_s + owner.section(u'-', 0, 0) + u'-' + QString::number(::getppid()) + u"-1-k3j9x0qa.tmp"_s;
    const auto plantLeftovers = [&] {
        for (const QString& folder : { u"tree"_s, u"tree/d3"_s, u"tree/d3/e1/f2"_s })
            Write(folder + u'/' + deadStaging);
    };
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 5; ++j) {
            for (int k = 0; k < 3; ++k)
                Write(u"tree/d%1/e%2/f%3/file.txt"_s.arg(i).arg(j).arg(k));
            Write(u"tree/d%1/e%2/a.txt"_s.arg(i).arg(j));
            Write(u"tree/d%1/e%2/b.bak"_s.arg(i).arg(j));
        }
        Write(u"tree/d%1/top.txt"_s.arg(i));
        Write(u"tree/d%1/skipme/hidden.txt"_s.arg(i));
    }
    const auto link = [&](const QByteArray& target, const QString& name) {
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(P(name)).constData()), 0);
    };
    link("../e1/a.txt", u"tree/d2/e0/to-file.txt"_s);
    link("../e1", u"tree/d2/e0/to-folder"_s);
    link("gone.txt", u"tree/d2/e0/dangling.txt"_s);
    link("../..", u"tree/d4/e3/loop"_s);
    link("loop-b", u"tree/d4/e3/loop-a"_s);
    link("loop-a", u"tree/d4/e3/loop-b"_s);
    // Names that are not UTF-8: a file and a folder with a file in it.
    const QByteArray badFile = QFile::encodeName(P(u"tree/d1/e2"_s)) + "/bad\xff.txt";
    const QByteArray badFolder = QFile::encodeName(P(u"tree/d5"_s)) + "/bad\xfe";
    ASSERT_EQ(::close(::open(badFile.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    ASSERT_EQ(::mkdir(badFolder.constData(), 0755), 0);
    ASSERT_EQ(::close(::open((badFolder + "/in.txt").constData(), O_CREAT | O_WRONLY, 0644)), 0);
    // A chain of folders whose paths grow past the system's limit.
    const QByteArray longName(200, 'n');
    int depth = 0;
    {
        int fd = ::open(QFile::encodeName(P(u"tree/d0"_s)).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        for (qsizetype length = QFile::encodeName(P(u"tree/d0"_s)).size(); length < PATH_MAX + 400; ++depth) {
            ASSERT_EQ(::mkdirat(fd, longName.constData(), 0755), 0);
            ::close(::openat(fd, "f.txt", O_CREAT | O_WRONLY, 0644));
            const int next = ::openat(fd, longName.constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            ASSERT_GE(next, 0);
            fd = next;
            length += longName.size() + 1;
        }
        ::close(fd);
    }

    TExclusionFilter exclusions;
    exclusions.UpdateFolders({ TExclusion::xclFolders }, EncodeBase64(u"skipme"_s));
    exclusions.UpdateFiles({ TExclusion::xclFiles }, EncodeBase64(u"*.bak"_s));
    struct TRun {
        TWalkedFiles Walked;
        QList<std::pair<QString, TWalkSkip>> Skips;
    };
    const auto walk = [&](int threads) {
        plantLeftovers();
        TRun run;
        TWalkOptions options;
        options.Threads = threads;
        options.ReadStatus = threads != 1;
        options.Skipped = [&run](const QString& path, TWalkSkip why) { run.Skips.append({ path, why }); };
        run.Walked = WalkFolder(root, exclusions, options);
        return run;
    };
    const TRun one = walk(1);
    const TRun all = walk(8);

    EXPECT_EQ(all.Walked.Paths, one.Walked.Paths);
    EXPECT_EQ(all.Walked.IsLink, one.Walked.IsLink);
    EXPECT_EQ(all.Skips, one.Skips);
    EXPECT_EQ(all.Walked.LeftoversRemoved, one.Walked.LeftoversRemoved);
    EXPECT_EQ(one.Walked.LeftoversRemoved, 3);
    EXPECT_EQ(ListFolderFiles(root, true, exclusions), one.Walked.Paths);
    // The status read beside the listing gives what reading by path gives.
    EXPECT_TRUE(one.Walked.Status.empty());
    ASSERT_EQ(all.Walked.Status.size(), static_cast<size_t>(all.Walked.Paths.size()));
    for (qsizetype i = 0; i < all.Walked.Paths.size(); ++i) {
        const std::optional<TFileStatus>& status = all.Walked.Status[static_cast<size_t>(i)];
        ASSERT_TRUE(status.has_value()) << all.Walked.Paths[i].toStdString();
        TFileInfo fromWalk;
        ApplyFileStatus(*status, fromWalk);
        TFileInfo byPath;
        ASSERT_TRUE(Reader.ReadBasicFileInfo(all.Walked.Paths[i], byPath));
        EXPECT_EQ(fromWalk.LastModified(), byPath.LastModified());
        EXPECT_EQ(fromWalk.Created(), byPath.Created());
        EXPECT_EQ(fromWalk.Size(), byPath.Size());
    }

    // The reference itself: a folder's files before its sub-folders' files,
    // links to files listed and flagged, nothing excluded, no loop followed.
    const QStringList& paths = one.Walked.Paths;
    ASSERT_EQ(static_cast<size_t>(paths.size()), one.Walked.IsLink.size());
    const qsizetype inChain = paths.filter(u"/f.txt"_s).size();
    EXPECT_GT(inChain, 0);
    EXPECT_EQ(paths.size() - inChain, 6 * (5 * 4 + 1) + 1);
    const qsizetype linkIndex = paths.indexOf(P(u"tree/d2/e0/to-file.txt"_s));
    ASSERT_GE(linkIndex, 0);
    EXPECT_EQ(std::count(one.Walked.IsLink.begin(), one.Walked.IsLink.end(), 1), 1);
    EXPECT_EQ(one.Walked.IsLink[static_cast<size_t>(linkIndex)], 1);
    EXPECT_LT(paths.indexOf(P(u"tree/d2/e0/a.txt"_s)), paths.indexOf(P(u"tree/d2/e0/f0/file.txt"_s)));
    EXPECT_LT(paths.indexOf(P(u"tree/d2/top.txt"_s)), paths.indexOf(P(u"tree/d2/e0/a.txt"_s)));
    for (const QString& path : paths) {
        EXPECT_FALSE(path.endsWith(u".bak"_s) || path.contains(u"/skipme/"_s) || path.contains(u"/loop"_s)
                     || path.contains(u"/to-folder/"_s) || path.contains(u"/.x.txt.pyrax-"_s))
            << path.toStdString();
    }
    const auto skipsOf = [&one](TWalkSkip why) {
        return std::count_if(one.Skips.begin(), one.Skips.end(),
                             [why](const auto& skip) { return skip.second == why; });
    };
    EXPECT_EQ(skipsOf(TWalkSkip::wskNameNotUtf8), 2);
    EXPECT_GE(skipsOf(TWalkSkip::wskPathTooLong), 1);

    // The chain is removed here: paths past the limit need relative names.
    int fd = ::open(QFile::encodeName(P(u"tree/d0"_s)).constData(), O_RDONLY | O_DIRECTORY);
    std::vector<int> fds{ fd };
    for (int i = 0; i < depth; ++i)
        fds.push_back(fd = ::openat(fd, longName.constData(), O_RDONLY | O_DIRECTORY));
    for (int i = depth; i > 0; --i) {
        ::unlinkat(fds[static_cast<size_t>(i)], "f.txt", 0);
        ::close(fds[static_cast<size_t>(i)]);
        ::unlinkat(fds[static_cast<size_t>(i - 1)], longName.constData(), AT_REMOVEDIR);
    }
    ::unlinkat(fds[0], "f.txt", 0);
    ::close(fds[0]);
}

// A walk for a run that asks every file it opens takes each regular file's
// identity from the folder's listing: the very identity a status call gives,
// which the reader then demands of the file it opens. A link's status is
// still its file's own.
TEST_F(FileList, WalkTellsIdentitiesFromTheListingAsTheFilesDo)
{
    Write(u"tree/a.txt"_s);
    Write(u"tree/sub/b.txt"_s, "longer text\n");
    Write(u"tree/sub/deeper/c.txt"_s);
    ASSERT_EQ(::symlink("sub/b.txt", QFile::encodeName(P(u"tree/to-b.txt"_s)).constData()), 0);
    const auto walk = [&](bool fromListing) {
        TWalkOptions options;
        options.ReadStatus = true;
        options.IdentityFromListing = fromListing;
        return WalkFolder(P(u"tree"_s), TExclusionFilter(), options);
    };
    const TWalkedFiles asked = walk(false);
    const TWalkedFiles listed = walk(true);
    ASSERT_EQ(listed.Paths, asked.Paths);
    ASSERT_EQ(listed.Paths.size(), 4);
    ASSERT_EQ(listed.Status.size(), asked.Status.size());
    struct statfs fileSystem {};
    ASSERT_EQ(::statfs(QFile::encodeName(P(u"tree"_s)).constData(), &fileSystem), 0);
    const bool local = fileSystem.f_type == EXT4_SUPER_MAGIC || fileSystem.f_type == TMPFS_MAGIC
                       || fileSystem.f_type == XFS_SUPER_MAGIC || fileSystem.f_type == BTRFS_SUPER_MAGIC;
    for (size_t i = 0; i < listed.Status.size(); ++i) {
        const std::string path = listed.Paths[static_cast<qsizetype>(i)].toStdString();
        ASSERT_TRUE(listed.Status[i] && asked.Status[i]) << path;
        EXPECT_EQ(listed.Status[i]->Identity, asked.Status[i]->Identity) << path;
        EXPECT_TRUE(listed.Status[i]->Regular) << path;
        const bool link = listed.IsLink[i] != 0;
        EXPECT_EQ(listed.Status[i]->Listed, local && !link) << path;
        if (link) {
            EXPECT_EQ(listed.Status[i]->Size, 12) << path;
        }
    }
    // What the reader is given to expect is what it finds.
    TFileSnapshot opened;
    const qsizetype a = listed.Paths.indexOf(P(u"tree/a.txt"_s));
    ASSERT_GE(a, 0);
    EXPECT_TRUE(ReadRegularFile(P(u"tree/a.txt"_s), 1 << 20, opened, listed.Status[static_cast<size_t>(a)]->Identity));
}

// Blocks every worker of the adding thread at its first file until released.
class TGate {
public:
    void Hook()
    {
        QMutexLocker lock(&FLock);
        ++FWaiting;
        FReached.wakeAll();
        while (!FOpen)
            FOpened.wait(&FLock);
    }
    void WaitUntilReached()
    {
        QMutexLocker lock(&FLock);
        while (FWaiting == 0)
            FReached.wait(&FLock);
    }
    void Open()
    {
        QMutexLocker lock(&FLock);
        FOpen = true;
        FOpened.wakeAll();
    }

private:
    QMutex FLock;
    QWaitCondition FReached;
    QWaitCondition FOpened;
    int FWaiting = 0;
    bool FOpen = false;
};

TEST_F(FileList, CancelingStopsTheAddingThread)
{
    constexpr int kFiles = 300;
    for (int i = 0; i < kFiles; ++i)
        Write(u"many/f%1.txt"_s.arg(i));
    for (const Id cancelBy : { Id::CancelAddItems, Id::ClearList }) {
        SCOPED_TRACE(States.State(cancelBy).Description().toStdString());
        Planner.BookClear();
        RunUntilIdle();
        TGate gate;
        Planner.SetFileFoundHook([&gate](const QString&) { gate.Hook(); });
        Planner.BookAddItems({ P(u"many"_s) });
        // The views are cleared first, then AddItems is handed out.
        for (int i = 0; i < 10 && !States.AddItems().IsRunning(); ++i)
            Handler.Tick();
        ASSERT_TRUE(States.AddItems().IsRunning());
        gate.WaitUntilReached();
        States.State(cancelBy).MarkAsPlanned();
        Handler.Tick(); // finds AddItems running and raises the cancel flag
        EXPECT_TRUE(States.IsCanceled());
        gate.Open();
        Planner.WaitForThreads();
        Planner.SetFileFoundHook({});
        // Each worker ends the file in hand, then stops.
        EXPECT_LE(Root.FileCount(), 8);
        EXPECT_EQ(States.AddItems().Executed(), States.AddItems().Started());
        const int finished = Log.Count(MSG_ADDING_FILES_FINISHED);
        RunUntilIdle();
        EXPECT_EQ(Log.Count(MSG_ADDING_FILES_FINISHED), finished + 1);
        if (cancelBy == Id::ClearList) {
            EXPECT_EQ(Root.FileCount(), 0);
        } else {
            EXPECT_TRUE(Planner.CurrentFoldersToAdd().isEmpty());
        }
    }
}

// The adding thread's one-read detection answers what the streaming one does.
TEST(SmallFileEncoding, AgreesWithTheStreamingDetection)
{
    testing::TTempDir dir;
    const QByteArray contents[] = {
        QByteArray(),
        QByteArray("plain ascii\r\n"),
        QByteArray("Gr\xC3\xBC\xC3\x9F"
                   "e\n"),
        QByteArray("Gr\xFC\xDF"
                   "e\n"),
        QByteArray("\xEF\xBB\xBF"),
        QByteArray("\xEF\xBB\xBFtext"),
        QByteArray("\xFF\xFE"
                   "a\0",
                   4),
        QByteArray("\xFE\xFF\0a", 4),
        QByteArray("\xFF\xFE\0\0"
                   "a\0\0\0",
                   8),
        QByteArray("\0\0\xFE\xFF\0\0\0a", 8),
        QByteArray("\xFF\xFE\0", 3),
        QByteArray("ascii\0\xFF\xFE", 8),
        QByteArray("\xC3", 1),
        QByteArray("\xED\xA0\x80"),
        QByteArray(1 << 20, 'a'),
        QByteArray(1 << 20, 'a') + "\xC3\xBC",
    };
    for (const std::uint32_t defaultCodePage : { 65001u, 0u, 1252u }) {
        int n = 0;
        for (const QByteArray& bytes : contents) {
            SCOPED_TRACE(n);
            const QString path = dir.writeFile(u"f%1.txt"_s.arg(n++), bytes);
            std::uint32_t codePage = 1;
            TBomType bom = TBomType::bomUTF32BE;
            const bool read = DetectSmallFileEncoding(path, defaultCodePage, codePage, bom);
            EXPECT_EQ(read, bytes.size() <= (1 << 20));
            if (read) {
                EXPECT_EQ(codePage, DetectFileCodePage(path, defaultCodePage));
                EXPECT_EQ(bom, GetFileBomType(path));
            }
            // From the bytes alone, at every size.
            DetectEncodingOfBytes(bytes, defaultCodePage, codePage, bom);
            EXPECT_EQ(codePage, DetectFileCodePage(path, defaultCodePage));
            EXPECT_EQ(bom, GetFileBomType(path));
        }
    }
    std::uint32_t codePage = 0;
    TBomType bom = TBomType::bomUnknown;
    EXPECT_FALSE(DetectSmallFileEncoding(dir.filePath(u"missing"_s), 0, codePage, bom));
    EXPECT_FALSE(DetectSmallFileEncoding(dir.path(), 0, codePage, bom));
}

// --- the store -------------------------------------------------------------------

// Thousands of items come out sorted by path exactly as one sort gives them,
// the filtered ones apart; also lists long enough to be sorted in parts on
// several threads (an odd number of parts leaves one to merge later).
TEST(FileListStore, FillListSortsManyItemsByPath)
{
    const QStringList parts{ u"b"_s, u"b-c"_s, u"b.c"_s, u"B"_s, u"\u00e4"_s, u"b0"_s, u"a"_s };
    for (const int count : { 6000, 3 * 16384 + 101, 70001 }) {
        SCOPED_TRACE(count);
        std::vector<std::unique_ptr<TSourceInfo>> items;
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = u"/x/"_s + parts[i % parts.size()] + u'/' + parts[(i / 7) % parts.size()] + u'/'
                                 + QString::number((i * 7919) % 100003) + u'-' + QString::number(i)
                                 + (i % 5 == 0 ? u".bak"_s : u".txt"_s);
            TFileInfo info;
            info.SetFullPath(path);
            items.push_back(std::make_unique<TSourceInfo>(info));
            paths.append(path);
        }
        TSourceInfoRoot root;
        root.StoreItems(items);
        TExclusionFilter exclusions;
        exclusions.UpdateFiles({ TExclusion::xclFiles }, EncodeBase64(u"*.bak"_s));
        TSourceInfoList shown;
        TSourceInfoList filtered;
        root.FillList(shown, filtered, exclusions);
        QStringList expectedShown = paths.filter(u".txt"_s);
        QStringList expectedFiltered = paths.filter(u".bak"_s);
        std::sort(expectedShown.begin(), expectedShown.end());
        std::sort(expectedFiltered.begin(), expectedFiltered.end());
        ExpectFilledAs(root, shown, filtered, expectedShown, expectedFiltered);
    }
}

// Long lists are stored and filtered on several threads, short ones on one:
// around the bounds, the store keeps what storing one by one keeps (the later
// item of a key, the earlier one retired), and each list holds exactly the
// items that pass the test of one item, in path order, with an exclusion
// mask and a profile filter that tests on any thread, and with one on dates
// that tests on one thread.
TEST(FileListStore, LongListsStoreAndFilterAsOneByOne)
{
    fileprops::TFilterItemList byName;
    fileprops::TFilterItem& name = byName.Add();
    name.SetFileProperty(TFileProperty::sokName);
    name.SetCompareType(TCompareType::cmpContainsStr);
    name.SetText(u"7|9"_s);
    fileprops::TFilterItemList byDate;
    fileprops::TFilterItem& date = byDate.Add();
    date.SetFileProperty(TFileProperty::sokModificationDate);
    date.SetCompareType(TCompareType::cmpGreaterThan);
    date.SetText(u"20200101T000000"_s);
    TExclusionFilter exclusions;
    exclusions.UpdateFiles({ TExclusion::xclFiles }, EncodeBase64(u"*.bak"_s));
    const QDateTime early(QDate(2019, 5, 1), QTime(12, 0));
    const QDateTime late(QDate(2021, 5, 1), QTime(12, 0));
    for (const int count : { 500, 2 * 16384 - 1, 2 * 16384, 3 * 16384 + 101 }) {
        // Every 97th path comes twice in the batch; the first 50 were stored before.
        const auto pathOf = [](int i) {
            const int k = i % 97 == 96 ? i - 50 : i;
            return u"/x/d%1/%2-%3"_s.arg(k % 13).arg((k * 7919) % 100003).arg(k) + (k % 5 == 0 ? u".bak"_s : u".txt"_s);
        };
        const auto item = [&](int i) {
            TFileInfo info;
            info.SetFullPath(pathOf(i));
            info.SetSize(i);
            info.SetLastModified(i % 3 == 0 ? late : early);
            return std::make_unique<TSourceInfo>(info);
        };
        for (const fileprops::TFilterItemList* filter : { &byName, &byDate }) {
            SCOPED_TRACE(::testing::Message() << count << (filter == &byName ? " by name" : " by date"));
            TSourceInfoRoot batch;
            TSourceInfoRoot single;
            std::vector<std::unique_ptr<TSourceInfo>> items;
            for (int i = 0; i < 50; ++i) {
                items.push_back(item(i));
                batch.StoreItems(items);
                items.push_back(item(i));
                single.StoreItems(items);
            }
            for (int i = 0; i < count; ++i) {
                items.push_back(item(i));
                single.StoreItems(items);
            }
            for (int i = 0; i < count; ++i)
                items.push_back(item(i));
            items.insert(items.begin() + count / 2, nullptr); // a read that failed
            batch.StoreItems(items);
            EXPECT_TRUE(items.empty());
            ASSERT_EQ(batch.FileCount(), single.FileCount());
            EXPECT_EQ(batch.RetiredCount(), single.RetiredCount());
            for (int i = 0; i < count; ++i) {
                const TSourceInfo* stored = batch.Find(pathOf(i));
                ASSERT_NE(stored, nullptr);
                ASSERT_EQ(stored->FileInfo().Size(), single.Find(pathOf(i))->FileInfo().Size()) << i;
            }

            batch.SetProfileFilter(*filter, true);
            TSourceInfoList all;
            batch.FillListWithoutUsingFilter(all);
            ASSERT_EQ(all.size(), batch.FileCount());
            QStringList expectedShown;
            QStringList expectedFiltered;
            for (const TSourceInfo* stored : all)
                (batch.IsValidSource(*stored, exclusions) ? expectedShown : expectedFiltered)
                    .append(stored->FullPath());
            std::sort(expectedShown.begin(), expectedShown.end());
            std::sort(expectedFiltered.begin(), expectedFiltered.end());
            ASSERT_FALSE(expectedShown.isEmpty());
            ASSERT_FALSE(expectedFiltered.isEmpty());
            TSourceInfoList shown;
            TSourceInfoList filtered;
            batch.FillList(shown, filtered, exclusions);
            ExpectFilledAs(batch, shown, filtered, expectedShown, expectedFiltered);
        }
    }
}

// The items of `items` that `root` shows with `exclusions`, in the order of
// the file list's sorting by `sorting`, worked out here: the values ranked
// by NaturalCompareText (sizes and dates by number), equal values by path ignoring
// case, then exactly, ascending in both directions.
QStringList ExpectedShown(const TSourceInfoRoot& root, const TSourceInfoList& items, const TExclusionFilter& exclusions,
                          const TSortingSettings& sorting)
{
    struct TRow {
        qint64 Rank;
        QString Path;
    };
    QStringList values;
    for (const TSourceInfo* item : items)
        values.append(GetSortText(*item, sorting));
    QStringList distinct = values;
    distinct.removeDuplicates();
    const auto compare = [&](const QString& a, const QString& b) {
        if (sorting.FKind == TFileProperty::sokSize || sorting.FKind == TFileProperty::sokModificationDate)
            return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
        return sorting.FNumbersByValue ? NaturalCompareText(a, b, sorting.FIgnoreLeadingZeros)
                                       : a.toUpper().compare(b.toUpper());
    };
    std::sort(distinct.begin(), distinct.end(), [&](const QString& a, const QString& b) { return compare(a, b) < 0; });
    QHash<QString, qint64> ranks;
    for (qsizetype i = 0; i < distinct.size(); ++i)
        ranks.insert(distinct[i], i > 0 && compare(distinct[i - 1], distinct[i]) == 0 ? ranks[distinct[i - 1]] : i);
    std::vector<TRow> rows;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (root.IsValidSource(*items[i], exclusions))
            rows.push_back(
                { ranks[values[i]] * (sorting.FDirection == TSortDirection::sodDown ? -1 : 1), items[i]->FullPath() });
    }
    std::sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) {
        if (a.Rank != b.Rank)
            return a.Rank < b.Rank;
        const int ignoringCase = a.Path.toUpper().compare(b.Path.toUpper());
        return ignoringCase != 0 ? ignoringCase < 0 : a.Path < b.Path;
    });
    QStringList paths;
    for (const TRow& row : rows)
        paths.append(row.Path);
    return paths;
}

// Filter letters and header clicks on one store, and the store changing in
// between: every build's shown list holds the items that pass in the order
// a sort of them alone gives (ties included, in both directions), and its
// filtered list the others by path; long enough for every pass to run on
// several threads.
TEST(FileListStore, ShownListsEqualASortOfTheFilteredItems)
{
    const QStringList names{ u"Datei2.txt"_s, u"datei10.TXT"_s,  u"Datei10.txt"_s, u"Bild007.png"_s,
                             u"Bild7.png"_s,  u"bild70.png"_s,   u"x"_s,           u"X5"_s,
                             u"a.b.c"_s,      u"Bericht_1.md"_s, u"z9z"_s };
    const auto itemOf = [&](int i) {
        TFileInfo info;
        info.SetFullPath(u"/p/%1%2/"_s.arg(i % 3 == 0 ? u"O"_s : u"o"_s).arg(i % 1000) + names[i % names.size()]);
        info.SetSize((i * 7) % 5);
        info.SetLastModified(QDateTime(QDate(2021, 1 + i % 12, 1 + i % 3), QTime(12, i % 2)));
        return std::make_unique<TSourceInfo>(info);
    };
    TSourceInfoRoot root;
    std::vector<std::unique_ptr<TSourceInfo>> items;
    for (int i = 0; i < 3 * 16384 + 101; ++i)
        items.push_back(itemOf(i));
    root.StoreItems(items);
    TExclusionFilter exclusions;
    exclusions.UpdateFiles({ TExclusion::xclFiles }, EncodeBase64(u"*.md"_s));
    const auto sortingOf = [](TFileProperty kind, TSortDirection direction, bool numbersByValue = true,
                              bool ignoreLeadingZeros = false) {
        TSortingSettings sorting;
        sorting.FKind = kind;
        sorting.FDirection = direction;
        sorting.FNumbersByValue = numbersByValue;
        sorting.FIgnoreLeadingZeros = ignoreLeadingZeros;
        return sorting;
    };
    using enum TFileProperty;
    using enum TSortDirection;
    struct TStep {
        QString Term; // what the name must contain; empty: no profile filter
        TSortingSettings Sorting;
        int Add = 0; // items stored before the build
        bool RemoveOne = false;
        bool Prepare = false; // the path orders made ahead (PreparePathOrders) before the build
    };
    const std::vector<TStep> steps{
        { u""_s, sortingOf(sokName, sodUp) },
        { u"D"_s, sortingOf(sokName, sodUp), 0, false, true },
        { u"Da"_s, sortingOf(sokName, sodUp) },
        { u"Da"_s, sortingOf(sokName, sodDown) },
        { u"D"_s, sortingOf(sokName, sodDown) },
        { u"D"_s, sortingOf(sokName, sodDown), 1 },
        { u""_s, sortingOf(sokName, sodUp, true, true) },
        { u""_s, sortingOf(sokName, sodUp, false) },
        { u"i"_s, sortingOf(sokName, sodDown, false) },
        { u"i"_s, sortingOf(sokExtension, sodDown), 0, true },
        { u"i"_s, sortingOf(sokExtension, sodUp) },
        { u""_s, sortingOf(sokSize, sodUp), 0, false, true },
        { u"7"_s, sortingOf(sokSize, sodDown) },
        { u"7"_s, sortingOf(sokFullPath, sodDown) },
        { u""_s, sortingOf(sokModificationDate, sodDown) },
        { u"1"_s, sortingOf(sokModificationDate, sodUp) },
    };
    int added = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const TStep& step = steps[k];
        SCOPED_TRACE(::testing::Message() << "step " << k);
        for (int i = 0; i < step.Add; ++i, ++added) {
            items.push_back(itemOf(0));
            items.back()->EditFileInfo([&](TFileInfo& info) { info.SetFullPath(u"/p/new%1/Datei3.txt"_s.arg(added)); });
        }
        root.StoreItems(items);
        if (step.RemoveOne) {
            ASSERT_TRUE(root.Remove(u"/p/o1/datei10.TXT"_s));
        }
        SetOneCriterionFilter(root, TFileProperty::sokName, TCompareType::cmpContainsStr, step.Term,
                              !step.Term.isEmpty());
        if (step.Prepare)
            root.PreparePathOrders();
        TSourceInfoList all;
        root.FillListWithoutUsingFilter(all);
        const TListBuild build = root.BuildLists(exclusions, step.Sorting);
        ASSERT_FALSE(build.Canceled);
        const QStringList expected = ExpectedShown(root, all, exclusions, step.Sorting);
        EXPECT_EQ(PathsOf(build.Shown), expected);
        const QSet<QString> shown(expected.begin(), expected.end());
        QStringList filtered;
        for (const TSourceInfo* item : all) {
            if (!shown.contains(item->FullPath()))
                filtered.append(item->FullPath());
        }
        std::sort(filtered.begin(), filtered.end());
        EXPECT_EQ(PathsOf(build.Filtered), filtered);
    }
}

TEST_F(FileList, StoreKeysArePathsCompareExactly)
{
    const QString upper = Write(u"A.txt"_s);
    const QString lower = Write(u"a.txt"_s);
    Write(u"sub/x.txt"_s); // ".." is the system's: "sub" must exist to be left again
    const TAddSettings settings;
    EXPECT_TRUE(Root.AddFile(upper, settings, Reader));
    EXPECT_TRUE(Root.AddFile(lower, settings, Reader));
    EXPECT_TRUE(Root.AddFile(P(u"sub/../a.txt"_s), settings, Reader)); // the same file again
    EXPECT_EQ(Root.FileCount(), 2);
    EXPECT_EQ(Root.RetiredCount(), 1);
    EXPECT_EQ(Root.Find(lower)->FileInfo().FullPath(), lower);

    Sources.RebuildLists();
    EXPECT_EQ(Root.RetiredCount(), 0);
    TSourceInfo* item = nullptr;
    Sources.SetSelPath(upper);
    ASSERT_TRUE(Sources.GetSelectedItemInfo(item));
    EXPECT_EQ(item->FileInfo().FullPath(), upper);
    Sources.SetSelPath(P(u"A.TXT"_s));
    EXPECT_FALSE(Sources.GetSelectedItemInfo(item));
    EXPECT_EQ(item, nullptr);
    EXPECT_FALSE(Sources.GetItemInfo(2, item));
    EXPECT_FALSE(Sources.GetItemInfo(-1, item));
    EXPECT_TRUE(Sources.GetItemInfo(1, item));

    // A path given with a long-path prefix names the same entry.
    EXPECT_TRUE(Root.Remove(u"\\\\?\\"_s + upper));
    EXPECT_FALSE(Root.Remove(upper));
    EXPECT_EQ(Root.FileCount(), 1);
    // The removed item stays alive until the lists were rebuilt.
    EXPECT_TRUE(Sources.GetItemInfo(0, item));
    EXPECT_EQ(item->FileInfo().FullPath(), upper);
    Sources.RebuildLists();
    EXPECT_EQ(Shown(), QStringList{ u"a.txt"_s });
}

// A window that shows items by pointer beside the file list holds the items
// that leave the store: they outlive the rebuild until it lets them go.
TEST_F(FileList, HeldItemsOutliveTheRebuildUntilReleased)
{
    const TAddSettings settings;
    ASSERT_TRUE(Root.AddFile(Write(u"a.txt"_s), settings, Reader));
    Sources.RebuildLists();
    const TSourceInfo* shown = Sources.List().value(0);
    ASSERT_NE(shown, nullptr);
    Root.HoldRetired();
    EXPECT_TRUE(Root.Remove(P(u"a.txt"_s)));
    Sources.RebuildLists();
    EXPECT_EQ(Root.RetiredCount(), 1) << "still held";
    EXPECT_EQ(shown->FullPath(), P(u"a.txt"_s));
    Root.ReleaseRetired();
    Sources.RebuildLists();
    EXPECT_EQ(Root.RetiredCount(), 0);
}

// A window shows a snapshot of a list until it takes the next one: the items
// of a snapshot outlive the rebuilds that drop them until it is let go.
TEST_F(FileList, SnapshotsKeepTheirItemsUntilLetGo)
{
    const TAddSettings settings;
    ASSERT_TRUE(Root.AddFile(Write(u"a.txt"_s), settings, Reader));
    ASSERT_TRUE(Root.AddFile(Write(u"b.txt"_s), settings, Reader));
    Sources.RebuildLists();
    TListSnapshot shown = Sources.ShownSnapshot();
    ASSERT_EQ(shown.Items.size(), 2);
    EXPECT_TRUE(Root.Remove(P(u"a.txt"_s)));
    Sources.RebuildLists();
    EXPECT_EQ(Shown(), QStringList{ u"b.txt"_s });
    EXPECT_EQ(Root.RetiredCount(), 1) << "the snapshot still shows it";
    EXPECT_EQ(shown.Items.at(0)->FullPath(), P(u"a.txt"_s));

    // A later snapshot does not keep what left the store before it was taken.
    TListSnapshot later = Sources.ShownSnapshot();
    shown = {};
    EXPECT_TRUE(Root.Remove(P(u"b.txt"_s)));
    Sources.RebuildLists();
    EXPECT_EQ(Root.RetiredCount(), 1) << "b.txt is in the later snapshot";
    later = {};
    Sources.RebuildLists();
    EXPECT_EQ(Root.RetiredCount(), 0);
}

// UpdateList builds the lists on a thread of its own: the shown lists stay
// as they were until the main thread takes the new ones over, and only then
// is the state executed.
TEST_F(FileList, ListsAreBuiltOffTheMainThreadAndTakenOverOnIt)
{
    Add({ Write(u"a.txt"_s), Write(u"b.txt"_s), Write(u"c.txt"_s) });
    ASSERT_EQ(ShownInOrder(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s }));
    TSettings::Instance()->FSorting.FDirection = TSortDirection::sodDown;
    States.UpdateList().MarkAsPlanned();
    while (!States.IsToExecute(States.UpdateList()))
        Handler.Tick();
    Planner.WaitForThreads();
    EXPECT_TRUE(States.UpdateList().IsRunning());
    EXPECT_EQ(ShownInOrder(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s })) << "not taken over yet";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(States.UpdateList().IsRunning());
    EXPECT_EQ(ShownInOrder(), (QStringList{ u"c.txt"_s, u"b.txt"_s, u"a.txt"_s }));
    RunUntilIdle();
}

// A request that comes while a pass runs (the next letter of a filter
// criterion) replaces that pass: its lists are never taken over, and the
// lists follow the newer request.
TEST_F(FileList, ANewRequestReplacesTheRunningListPass)
{
    Add({ Write(u"a.txt"_s), Write(u"b.txt"_s), Write(u"c.txt"_s) });
    const int rebuilt = Log.Count(MSG_SOURCE_LIST_REBUILT);
    TSettings::Instance()->FSorting.FDirection = TSortDirection::sodDown;
    States.UpdateList().MarkAsPlanned();
    while (!States.IsToExecute(States.UpdateList()))
        Handler.Tick();
    Planner.WaitForThreads();
    SetOneCriterionFilter(Root, TFileProperty::sokName, TCompareType::cmpIsEqualToStr, u"a.txt|c.txt"_s);
    States.UpdateList().MarkAsPlanned();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(States.UpdateList().IsRunning());
    EXPECT_TRUE(States.UpdateList().NeedsUpdate());
    EXPECT_EQ(ShownInOrder(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s })) << "the replaced pass is not shown";
    EXPECT_EQ(Log.Count(MSG_SOURCE_LIST_REBUILT), rebuilt);
    RunUntilIdle();
    EXPECT_EQ(ShownInOrder(), (QStringList{ u"c.txt"_s, u"a.txt"_s }));
    EXPECT_EQ(Filtered(), QStringList{ u"b.txt"_s });
    EXPECT_EQ(Log.Count(MSG_SOURCE_LIST_REBUILT), rebuilt + 1);
}

TEST_F(FileList, AddFileRefusesWhatIsNoAcceptedRegularFile)
{
    const TAddSettings settings;
    EXPECT_FALSE(Root.AddFile(P(u"missing.txt"_s), settings, Reader));
    EXPECT_FALSE(Root.AddFile(Dir.path(), settings, Reader));
    EXPECT_FALSE(Root.AddFile(QString(), settings, Reader));
    const QString file = Write(u"a.txt"_s);
    EXPECT_TRUE(Root.AddFile(file, settings, Reader));
    // Adding it again once it is excluded drops the old entry.
    TAddSettings excluding;
    excluding.Exclusions.UpdateFiles({ TExclusion::xclFiles }, QString::fromLatin1(QByteArray("*.txt").toBase64()));
    EXPECT_FALSE(Root.AddFile(file, excluding, Reader));
    EXPECT_EQ(Root.FileCount(), 0);
    EXPECT_TRUE(TSourceInfoRoot::IsAcceptedPath(Dir.path(), excluding.Exclusions));
    EXPECT_FALSE(TSourceInfoRoot::IsAcceptedPath(file, excluding.Exclusions));
    EXPECT_TRUE(TSourceInfoRoot::IsAcceptedPath(file, settings.Exclusions));
}

TEST_F(FileList, RemovingAndClearingThroughThePlanner)
{
    const QString a = Write(u"a.txt"_s);
    const QString b = Write(u"b.txt"_s);
    Add({ a, b });
    ASSERT_EQ(Root.FileCount(), 2);
    Planner.BookRemoveItems({ a, P(u"never-added.txt"_s) });
    RunUntilIdle();
    EXPECT_EQ(Shown(), QStringList{ u"b.txt"_s });
    EXPECT_TRUE(Planner.ItemsToDel().Snapshot().isEmpty());

    Sources.SetSelPath(b);
    Planner.BookClear();
    RunUntilIdle();
    EXPECT_EQ(Root.CountInfo().FileCount, 0);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(Sources.SelPath().isEmpty());
}

TEST_F(FileList, DisplayStatesCountTheShownChangedFiles)
{
    Add({ Write(u"a.txt"_s), Write(u"b.txt"_s), Write(u"c.txt"_s) });
    TDiffInfo changed;
    changed.SetChangedLines(3);
    Root.Find(P(u"a.txt"_s))->SetDiffInfo(changed);
    Root.Find(P(u"c.txt"_s))->SetDiffInfo(changed);
    States.UpdateDisplayStates().MarkAsPlanned();
    RunUntilIdle();
    EXPECT_EQ(Sources.GetCountInfo().ChangesCount, 2);
    EXPECT_EQ(Sources.GetCountInfo().FileCount, 3);

    // The full preview compares no lines of a file not on display: its
    // processing's flag counts as well.
    Root.Find(P(u"b.txt"_s))->SetChanged(true);
    States.UpdateDisplayStates().MarkAsPlanned();
    RunUntilIdle();
    EXPECT_EQ(Sources.GetCountInfo().ChangesCount, 3);
}

// --- the file check after adding ---------------------------------------------

TEST_F(FileList, CheckRemovesRejectedFilesAlsoWhenHidden)
{
    QByteArray binary;
    for (int i = 0; i < 1024; ++i)
        binary.append(static_cast<char>(i % 256));
    const QString good = Write(u"good.txt"_s);
    const QString bad = Write(u"bad.dat"_s, binary);
    const QString hidden = Write(u"hidden.md"_s, binary);
    SetOneCriterionFilter(Root, TFileProperty::sokExtension, TCompareType::cmpIsUnequalToStr, u".md"_s);

    for (const bool commandLine : { false, true }) {
        SCOPED_TRACE(commandLine);
        TParamManager::Instance().SetCmdMode(commandLine);
        Sources.SetSelPath(bad);
        const int shown = Log.Count(MSG_SHOW_INVALID_FILES);
        Add({ Dir.path() });
        EXPECT_EQ(Shown(), QStringList{ u"good.txt"_s });
        EXPECT_TRUE(Filtered().isEmpty());
        EXPECT_EQ(Root.FileCount(), 1);
        EXPECT_TRUE(Sources.SelPath().isEmpty());
        EXPECT_TRUE(Invalid.List().isEmpty());
        EXPECT_EQ(Log.Count(MSG_SHOW_INVALID_FILES), commandLine ? shown : shown + 1);
        EXPECT_FALSE(States.CheckFileParameters().IsRunning());
    }
    EXPECT_TRUE(Log.ShownText.endsWith(bad + u"\r\n"_s + hidden + u"\r\n"_s));
    EXPECT_EQ(good, Root.Find(good)->FileInfo().FullPath());
}

} // namespace
} // namespace pyrax
