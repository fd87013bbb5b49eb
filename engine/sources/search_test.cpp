/*
 * Tests for gathering and for the passes, run against files written into temporary folders.
 * Gathering is checked for its results: how masks are split and matched, the sorted and
 * de-duplicated walk of a folder tree, what is left out, what cancel does, and the shown files
 * kept in their order. Passes are checked for how they narrow hits, for stepping back, for each
 * search option over files of many encodings, and for equal results with one thread or several.
 * The last tests cover cancel, calls made from inside the progress callback, and the program-wide
 * instance.
 */
#include "engine/sources/search.h"

#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// Turns the files into paths relative to `root`, keeping list order, so that expectations check
// the order as well as the names.
QStringList Names(const std::vector<TSearchFileInfo>& files, const QString& root)
{
    QStringList names;
    for (const TSearchFileInfo& file : files)
        names.append(QDir(root).relativeFilePath(file.FileName));
    return names;
}

TEST(SearchFileManager, SplitsAndMatchesMasks)
{
    // Blanks and tabs around each mask are trimmed, and the blank and trailing empty masks are
    // dropped. "*.txt" and "*.TXT" both stay: splitting removes no duplicates, and gathering still
    // takes each file once.
    EXPECT_EQ(TSearchFileManager::SplitMasks(u" *.txt ; ;\t*.TXT;"_s), QStringList({ u"*.txt"_s, u"*.TXT"_s }));
    EXPECT_EQ(TSearchFileManager::SplitMasks(u""_s), QStringList());
    struct Case {
        const char16_t* name;
        const char16_t* mask;
        bool match;
    };
    // "Makefile" matches "*.*" because a mask ending in ".*" also matches a name with no
    // extension. "a.txt.bak" fails "*.txt" because the final "*" run must end the name at "txt".
    // "a" fails "a?" because "?" needs exactly one character.
    const Case cases[] = {
        { u"a.txt", u"*.txt", true },        { u"A.TXT", u"*.txt", true }, { u"a.txt.bak", u"*.txt", false },
        { u"Makefile", u"*.*", true },       { u"a.b.c", u"*.*", true },   { u"readme", u"readme.*", true },
        { u"readme.md", u"readme.*", true }, { u"ab", u"a?", true },       { u"a", u"a?", false },
        { u"x.cpp", u"*.c*", true },         { u"aXbXc", u"*x*x*", true }, { u"abc", u"*x*", false },
    };
    for (const Case& c : cases) {
        // The streamed name and mask show which case failed.
        EXPECT_EQ(TSearchFileManager::MatchesMask(QString::fromUtf16(c.name), QString::fromUtf16(c.mask)), c.match)
            << QString::fromUtf16(c.name).toStdString() << " " << QString::fromUtf16(c.mask).toStdString();
    }
}

// Every file in `folder` and the folders below it.
TSearchFilesParams WholeFolder(const QString& folder)
{
    // The default Filter "*.*" and SubFolders true take every file at all depths.
    TSearchFilesParams params;
    params.Source = TSearchFilesParams::TSource::srcFolder;
    params.Path = folder;
    return params;
}

class SearchTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Six files. All six hold "alpha" when case is ignored: "Alpha" in A.txt and "alphabet" in
        // sub/d.txt count too. Only A.txt, b.txt and d.txt hold "beta", and in d.txt it is not a
        // whole word. The PassesNarrowTheHitsAndStepBack test relies on these counts.
        FDir.writeFile(u"b.txt"_s, "alpha\nbeta\n");
        FDir.writeFile(u"A.txt"_s, "Alpha beta\n");
        FDir.writeFile(u"c.csv"_s, "alpha;gamma\n");
        FDir.writeFile(u"sub/d.txt"_s, "delta\nalphabet\n");
        FDir.writeFile(u"sub/deep/e.TXT"_s, "epsilon alpha\n");
        FDir.writeFile(u".hidden/f.txt"_s, "alpha\n");
    }
    TSearchFilesParams Folder(const QString& filter, bool subFolders = true) const
    {
        // Starts from the whole-folder parameters and changes only the filter and the depth.
        TSearchFilesParams params = WholeFolder(FDir.path());
        params.Filter = filter;
        params.SubFolders = subFolders;
        return params;
    }
    testing::TTempDir FDir;
};

TEST_F(SearchTree, GathersFromFolderSortedAndOnce)
{
    TSearchFileManager manager;
    // Two masks that differ only in case, a blank one and an empty one: each file once.
    manager.Search(Folder(u"*.txt; ;;*.TXT"_s));
    // The '.' of ".hidden" sorts before letters, and "A.txt" comes before "b.txt" because case is
    // ignored. Files in the dotted folder are gathered. c.csv matches neither mask. Each txt file
    // matches both case variants yet appears once.
    EXPECT_EQ(Names(manager.List(), FDir.path()),
              QStringList({ u".hidden/f.txt"_s, u"A.txt"_s, u"b.txt"_s, u"sub/d.txt"_s, u"sub/deep/e.TXT"_s }));
    for (const TSearchFileInfo& file : manager.List()) {
        EXPECT_TRUE(file.Checked);
        EXPECT_TRUE(QDir::isAbsolutePath(file.FileName));
    }
    // Without sub-folders only the folder itself is searched.
    manager.Search(Folder(u"*.*"_s, false));
    // Depth one, and "*.*" now also takes c.csv.
    EXPECT_EQ(Names(manager.List(), FDir.path()), QStringList({ u"A.txt"_s, u"b.txt"_s, u"c.csv"_s }));
    // A folder that does not exist, or a filter without masks, gathers nothing.
    TSearchFilesParams gone = Folder(u"*.*"_s);
    gone.Path = FDir.filePath(u"gone"_s);
    manager.Search(gone);
    EXPECT_TRUE(manager.List().empty());
    // A filter made only of blanks and separators has no masks, so it matches nothing instead of
    // everything.
    manager.Search(Folder(u" ; "_s));
    EXPECT_TRUE(manager.List().empty());
}

// Names of every kind, in folders at several depths, links among them: the
// list is the one Qt's case-insensitive comparison sorts (then the exact
// one), each file once, links to files taken, links to folders not walked.
TEST(SearchFileManager, GathersEveryFileBelowInTheOrderOfCaseInsensitiveComparison)
{
    testing::TTempDir dir;
    // The names include pairs that differ only in case, brackets, a dot-file, a tilde and
    // non-ASCII letters, so the gathered order has to follow Qt's case-insensitive comparison,
    // with the exact comparison breaking ties.
    const char16_t* names[] = { u"a.txt", u"A.txt",   u"B",  u"b",  u"Z",  u"[x]", u"_y", u"ä.txt",
                                u"Ä.txt", u"z\u017f", u"zs", u"ZS", u".h", u"~",   u"é" };
    QStringList expected;
    // 15 names in each of 5 folders gives 75 files. writeFile returns each file's full path, and
    // that path goes into the expected list.
    for (const char16_t* folder : { u"", u"sub/", u"Sub/", u"sub/deeper/", u"\u00e4/" }) {
        for (const char16_t* name : names)
            expected << dir.writeFile(QString::fromUtf16(folder) + QString::fromUtf16(name), "x");
    }
    // A link to a file is gathered under the link's own path.
    ASSERT_TRUE(QFile::link(dir.filePath(u"a.txt"_s), dir.filePath(u"sub/link.txt"_s)));
    expected << dir.filePath(u"sub/link.txt"_s);
    // A link to the "sub" folder is not walked, so the files of "sub" appear once and not under
    // "folderlink" as well. The dangling link is not in `expected`, so it is not gathered either.
    ASSERT_TRUE(QFile::link(dir.filePath(u"sub"_s), dir.filePath(u"folderlink"_s)));
    ASSERT_TRUE(QFile::link(dir.filePath(u"nothing"_s), dir.filePath(u"dangling.txt"_s)));
    // Ties under the case-insensitive comparison fall back to the exact comparison, which gives a
    // strict order that the gathered list must match exactly.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    TSearchFileManager manager;
    manager.Search(WholeFolder(dir.path()));
    QStringList found;
    for (const TSearchFileInfo& file : manager.List())
        found << file.FileName;
    EXPECT_EQ(found, expected);
}

TEST_F(SearchTree, LeftoverTemporaryFilesOfAWriteAreNotGathered)
{
    // The name has the form of a leftover temporary file from a write. The filter "*" would match
    // it by name, so only this rule keeps it out.
    FDir.writeFile(u"sub/.d.txt.pyrax-k3j9x0qa.tmp"_s, "alpha\n");
    TSearchFileManager manager;
    manager.Search(Folder(u"*"_s));
    for (const TSearchFileInfo& file : manager.List())
        EXPECT_FALSE(file.FileName.endsWith(u".tmp"_s)) << file.FileName.toStdString();
    // Makes sure the loop above actually checked some files.
    EXPECT_FALSE(manager.List().empty());
}

TEST_F(SearchTree, GatheringStopsWhenCanceled)
{
    TSearchFileManager manager;
    // The flag is already set when gathering starts, so not even the files of the top folder are
    // taken.
    std::atomic<bool> cancel{ true };
    manager.Search(Folder(u"*.*"_s), &cancel);
    EXPECT_TRUE(manager.List().empty());
}

TEST_F(SearchTree, GathersShownFilesInTheirOrder)
{
    TSearchManager manager;
    // Empty parameters mean the file list is the source, and with no provider the gathered list
    // stays empty.
    manager.Search({}); // no provider yet: nothing
    EXPECT_TRUE(manager.FileManager().List().empty());
    const QStringList shown = { FDir.filePath(u"c.csv"_s), FDir.filePath(u"b.txt"_s) };
    // The provider's order is kept even though it is not sorted: c.csv comes before b.txt.
    manager.SetShownFilesProvider([&] { return shown; });
    manager.Search({});
    EXPECT_EQ(Names(manager.FileManager().List(), FDir.path()), QStringList({ u"c.csv"_s, u"b.txt"_s }));
}

TEST_F(SearchTree, PassesNarrowTheHitsAndStepBack)
{
    TSearchManager manager;
    // The sorted list is .hidden/f.txt, A.txt, b.txt, c.csv, sub/d.txt, sub/deep/e.TXT.
    manager.Search(Folder(u"*.txt;*.csv"_s));
    ASSERT_EQ(manager.FileManager().List().size(), 6u);
    EXPECT_FALSE(manager.GetHasSearchPerformed());

    TSearchParams first;
    first.SearchTerm = u"alpha"_s;
    manager.Next(first);
    // Every file is checked, so the call returns true.
    EXPECT_TRUE(manager.RunLastTask());
    EXPECT_TRUE(manager.GetHasSearchPerformed());
    EXPECT_EQ(manager.GetFoundFiles().size(), 6);

    // The user unchecks one hit; the next pass does not search it.
    manager.LastTask()->Files[0].Checked = false;
    TSearchParams second;
    second.SearchTerm = u"beta"_s;
    second.WholeWords = true;
    const TSearchTask& task = manager.Next(second);
    // The second pass takes only the 5 files that are still checked.
    EXPECT_EQ(task.Files.size(), 5u);
    EXPECT_EQ(task.Params, second);
    EXPECT_TRUE(manager.RunLastTask());
    // Of those 5 files, "beta" is a whole word only in A.txt and b.txt. The "alphabet" in
    // sub/d.txt does not count.
    EXPECT_EQ(manager.GetFoundFiles(), QStringList({ FDir.filePath(u"A.txt"_s), FDir.filePath(u"b.txt"_s) }));
    EXPECT_EQ(manager.Tasks().size(), 2u);

    // Back to the first pass: its files and flags are the result again.
    manager.Prev();
    EXPECT_EQ(manager.Tasks().size(), 1u);
    // The first pass still has .hidden/f.txt unchecked, so 5 of its 6 files are found.
    EXPECT_EQ(manager.GetFoundFiles().size(), 5);
    manager.Prev();
    // This Prev drops the first pass, and the next one finds no pass and does nothing. The
    // gathered list outlives the passes.
    manager.Prev();
    EXPECT_FALSE(manager.GetHasSearchPerformed());
    EXPECT_EQ(manager.FileManager().List().size(), 6u);
    manager.Reset();
    EXPECT_TRUE(manager.FileManager().List().empty());
    EXPECT_TRUE(manager.GetFoundFiles().isEmpty());
}

// One pass per row over a tree that holds every kind of file.
TEST(SearchManager, PassesOverTreeByTable)
{
    testing::TTempDir dir;
    // CRLF line ends, which the rows with "\r\n" and "$" depend on.
    dir.writeFile(u"plain.txt"_s, "The Quick brown fox\r\njumps over\r\nthe lazy dog\r\n");
    // 8-bit bytes with no byte order mark. The "grü?e" row expects this file among its hits.
    dir.writeFile(u"ansi.txt"_s, "Stra\xdf"
                                 "e und Gr\xfc\xdf"
                                 "e\r\nzweite Zeile\r\n");
    // A big-endian byte order mark followed by 16-bit text, 2 + 8 × 2 = 18 bytes. The "(a+)" row
    // looks for its parentheses here.
    dir.writeFile(u"utf16.txt"_s, QByteArray("\xfe\xff\0f\0o\0x\0\n\0(\0a\0+\0)", 18));
    // The 00 bytes make this file sfsBinary, so even "fox" and "jumps" never hit it.
    dir.writeFile(u"binary.dat"_s, QByteArray("fox\0jumps\0lazy", 14));
    dir.writeFile(u"words.txt"_s, "foxes and a fox-trot\nquickly\n");
    struct Row {
        const char16_t* term;
        bool matchCase, wholeWords, regex, run, one;
        QStringList hits;
        // Defaults to false so that only the last row has to name it.
        bool trim = false;
    };
    const Row rows[] = {
        { u"fox", false, false, false, false, false, { u"plain.txt"_s, u"utf16.txt"_s, u"words.txt"_s } },
        { u"FOX", true, false, false, false, false, {} },
        { u"quick", false, true, false, false, false, { u"plain.txt"_s } },
        { u"quick", true, false, false, false, false, { u"words.txt"_s } },
        { u"grü?e", false, false, false, false, true, { u"ansi.txt"_s } },
        { u"q*k", false, false, false, true, false, { u"plain.txt"_s, u"words.txt"_s } },
        { u"(a+)", false, false, false, true, false, { u"utf16.txt"_s } }, // literal with placeholders on
        { u"^the .* dog$", false, false, true, false, false, { u"plain.txt"_s } },
        { u"fox(", false, false, true, false, false, {} }, // invalid pattern: no hits, nothing aborted
        { u"jumps over\r\nthe lazy", false, false, false, false, false, { u"plain.txt"_s } },
        { u"jumps", false, false, false, false, false, { u"plain.txt"_s } }, // not the binary file
        { u"  the lazy dog  ", false, false, false, false, false, {} },
        { u"  the lazy dog  ", false, false, false, false, false, { u"plain.txt"_s }, true },
    };
    for (const Row& row : rows) {
        // A fresh manager for each row, so no row's pass narrows the next one.
        TSearchManager manager;
        manager.Search(WholeFolder(dir.path()));
        TSearchParams params;
        params.SearchTerm = QString::fromUtf16(row.term);
        params.MatchCase = row.matchCase;
        params.WholeWords = row.wholeWords;
        params.InterpretAsRegex = row.regex;
        params.UsePlaceholderForMultipleChars = row.run;
        params.UsePlaceholderForOneChar = row.one;
        params.IgnoreSurroundingSpaces = row.trim;
        manager.Next(params);
        EXPECT_TRUE(manager.RunLastTask());
        QStringList found;
        for (const QString& path : manager.GetFoundFiles())
            found.append(QDir(dir.path()).relativeFilePath(path));
        EXPECT_EQ(found, row.hits) << params.SearchTerm.toStdString();
        // Each file, hit or not, ends up searched, except the binary file.
        for (const TSearchFileInfo& file : manager.LastTask()->Files) {
            const bool binary = file.FileName.endsWith(u"binary.dat"_s);
            EXPECT_EQ(file.State, binary ? TSearchFileState::sfsBinary : TSearchFileState::sfsSearched)
                << file.FileName.toStdString();
        }
    }
}

TEST(SearchManager, ThreadsGiveTheResultOfOneByOneInOrder)
{
    testing::TTempDir dir;
    for (int i = 0; i < 120; ++i) {
        QByteArray text;
        for (int line = 0; line < 50; ++line)
            text += (line % (i % 7 + 2) == 0 ? "needle " : "hay ") + QByteArray::number(line) + "\n";
        // Names padded to three digits, so the sorted order is the numeric order.
        dir.writeFile(u"f%1.txt"_s.arg(i, 3, 10, QChar(u'0')), text);
    }
    const auto run = [&](int threads, std::vector<qsizetype>* reports) {
        TSearchManager manager;
        manager.SetMaxThreads(threads);
        manager.Search(WholeFolder(dir.path()));
        TSearchParams params;
        params.SearchTerm = u"needle 1?"_s;
        params.UsePlaceholderForOneChar = true;
        manager.Next(params);
        EXPECT_TRUE(manager.RunLastTask(nullptr, [&](qsizetype done, qsizetype total) {
            EXPECT_EQ(total, 120);
            // The callback can report the same count more than once, so only changes are recorded.
            if (reports && (reports->empty() || reports->back() != done))
                reports->push_back(done);
        }));
        std::vector<std::pair<QString, std::vector<int>>> result;
        for (const TSearchFileInfo& file : manager.LastTask()->Files) {
            std::vector<int> lines;
            for (const TMatchedBlock& block : file.MatchedBlocks)
                lines.push_back(block.Lines[0].LineNumber);
            result.emplace_back(file.FileName, lines);
        }
        return result;
    };
    std::vector<qsizetype> reports;
    // The single-thread run is the reference. Only the parallel run records its reports.
    const auto single = run(1, nullptr);
    const auto parallel = run(8, &reports);
    EXPECT_EQ(single, parallel);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 120);
    // Reports come in file order, so the counts never go down, and the last one covers all 120
    // files.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

// Files of every kind a pass meets: in several code pages, binary (the 00
// byte early or late), unreadable (gone, a folder, too large). On all cores
// each file's result is the one of a search on one thread.
TEST(SearchManager, AllCoresGiveTheOneThreadResultOverFilesOfEveryKind)
{
    testing::TTempDir dir;
    QStringList paths;
    for (int i = 0; i < 90; ++i) {
        QByteArray text;
        for (int line = 0; line < 30 + i; ++line)
            text += (line % (i % 5 + 2) == 0 ? "a needle " : "hay ") + QByteArray::number(line) + "\r\n";
        QByteArray bytes;
        // Six kinds by i % 6. Case 0 is plain 8-bit text. Case 1 starts with a line of multi-byte
        // UTF-8 and has no byte order mark. Case 2 starts with a line of 8-bit bytes. Case 3 is
        // 16-bit text after the little-endian byte order mark. Case 4 is text with a 00 byte after
        // 70000 more bytes. Case 5 is UTF-8 after its byte order mark.
        switch (i % 6) {
        case 0:
            bytes = text;
            break;
        case 1:
            bytes = "Gr\xc3\xbc\xc3\x9f"
                    "e \xc5\xbf"
                    "tack\n"
                    + text;
            break;
        case 2:
            bytes = "Gr\xfc\xdf"
                    "e\n"
                    + text;
            break;
        case 3:
            bytes = "\xff\xfe"
                    + QByteArray(reinterpret_cast<const char*>(QString::fromLatin1(text).utf16()), text.size() * 2);
            break;
        case 4:
            bytes = text + QByteArray(70000, 'x') + QByteArray(1, '\0');
            break;
        default:
            bytes = "\xef\xbb\xbf" + text;
            break;
        }
        paths << dir.writeFile(u"f%1.txt"_s.arg(i, 3, 10, QChar(u'0')), bytes);
    }
    // The inserts go in rising order, so each lands at the index checked below: a missing file at
    // 10, the folder itself at 20, and an oversized file at 30.
    paths.insert(10, dir.filePath(u"gone.txt"_s));
    paths.insert(20, dir.path());
    const QString large = dir.filePath(u"large.txt"_s);
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Makes the file one byte over the limit without writing its contents.
        ASSERT_TRUE(file.resize(kMaxTextFileBytes + 1));
    }
    paths.insert(30, large);

    const TSearchParams terms[] = {
        { .SearchTerm = u"NEEDLE 1"_s },
        { .SearchTerm = u"needle 12"_s, .MatchCase = true, .WholeWords = true },
        { .SearchTerm = u"stack"_s },
        { .SearchTerm = u"hay 1\r\nhay"_s },
        { .SearchTerm = u"ne+dle [0-9]+$"_s, .InterpretAsRegex = true },
    };
    const auto run = [&](const TSearchParams& params, int threads) {
        TSearchManager manager;
        manager.SetMaxThreads(threads);
        manager.SetShownFilesProvider([&] { return paths; });
        // The file-list source keeps `paths` in its given order, so the inserted indices stay the
        // same.
        manager.Search({});
        manager.Next(params);
        EXPECT_TRUE(manager.RunLastTask());
        // Returns a copy of the files, because the manager is destroyed when the lambda returns.
        return manager.LastTask()->Files;
    };
    for (const TSearchParams& params : terms) {
        const std::vector<TSearchFileInfo> single = run(params, 1);
        const std::vector<TSearchFileInfo> parallel = run(params, 8);
        ASSERT_EQ(single.size(), parallel.size());
        int hits = 0;
        for (size_t i = 0; i < single.size(); ++i) {
            const TSearchFileInfo& a = single[i];
            const TSearchFileInfo& b = parallel[i];
            const std::string where = params.SearchTerm.toStdString() + " in " + a.FileName.toStdString();
            EXPECT_EQ(a.FileName, b.FileName);
            EXPECT_EQ(a.State, b.State) << where;
            EXPECT_EQ(a.Checked, b.Checked) << where;
            EXPECT_EQ(a.LineCount, b.LineCount) << where;
            EXPECT_EQ(a.ReadError.Reason, b.ReadError.Reason) << where;
            // ASSERT stops at the first block-count mismatch, so the loop below never indexes past
            // either list.
            ASSERT_EQ(a.BlockCount(), b.BlockCount()) << where;
            for (size_t k = 0; k < a.MatchedBlocks.size(); ++k) {
                const TMatchedLineInfo& x = a.MatchedBlocks[k].Lines.front();
                const TMatchedLineInfo& y = b.MatchedBlocks[k].Lines.front();
                EXPECT_EQ(x.LineNumber, y.LineNumber) << where;
                EXPECT_EQ(x.LineText, y.LineText) << where;
            }
            hits += a.Checked ? 1 : 0;
        }
        // Every term must hit somewhere, so that the comparison is not only between empty results.
        EXPECT_GT(hits, 0) << params.SearchTerm.toStdString();
        EXPECT_EQ(single[10].ReadError.Reason, TCodePageFailure::cpfFileNotFound);
        EXPECT_EQ(single[20].ReadError.Reason, TCodePageFailure::cpfIsFolder);
        EXPECT_EQ(single[30].ReadError.Reason, TCodePageFailure::cpfTooLarge);
        // Index 4 is a case-4 file, which is binary because of its late 00 byte.
        EXPECT_EQ(single[4].State, TSearchFileState::sfsBinary);
    }
}

TEST(SearchManager, CancelLeavesUncheckedFilesOutOfTheHits)
{
    testing::TTempDir dir;
    for (int i = 0; i < 40; ++i)
        dir.writeFile(u"f%1.txt"_s.arg(i, 2, 10, QChar(u'0')), "needle\n");
    TSearchManager manager;
    manager.Search(WholeFolder(dir.path()));
    TSearchParams params;
    params.SearchTerm = u"needle"_s;

    // Canceled before the pass: nothing is searched and nothing is a hit.
    std::atomic<bool> cancel{ true };
    manager.Next(params);
    EXPECT_FALSE(manager.RunLastTask(&cancel));
    EXPECT_FALSE(manager.LastTask()->Completed);
    EXPECT_TRUE(manager.GetFoundFiles().isEmpty());
    for (const TSearchFileInfo& file : manager.LastTask()->Files)
        EXPECT_EQ(file.State, TSearchFileState::sfsNotSearched);

    // Canceled after the first report: the searched files are a leading part.
    manager.Prev();
    cancel = false;
    manager.SetMaxThreads(2);
    manager.Next(params);
    // Cancel is set at the first report. Reports follow file order, so the searched files form a
    // leading run, and the rest are unchecked and not hits.
    const bool completed = manager.RunLastTask(&cancel, [&](qsizetype, qsizetype) { cancel = true; });
    const auto& files = manager.LastTask()->Files;
    qsizetype searched = 0;
    while (searched < qsizetype(files.size()) && files[searched].State == TSearchFileState::sfsSearched)
        ++searched;
    for (qsizetype i = searched; i < qsizetype(files.size()); ++i) {
        EXPECT_EQ(files[i].State, TSearchFileState::sfsNotSearched);
        EXPECT_FALSE(files[i].Checked);
    }
    EXPECT_EQ(manager.GetFoundFiles().size(), searched);
    // If all 40 files were checked before the first report, the pass still completes.
    EXPECT_EQ(completed, searched == qsizetype(files.size()));
}

TEST(SearchManager, RunningPassCannotBeDroppedFromItsProgress)
{
    testing::TTempDir dir;
    const QString path = dir.writeFile(u"a.txt"_s, "needle\n");
    TSearchManager manager;
    // The same path shown twice gives two entries. The file list source keeps duplicates, and both
    // become hits.
    manager.SetShownFilesProvider([&] { return QStringList{ path, path }; });
    manager.Search({});
    TSearchParams params;
    params.SearchTerm = u"needle"_s;
    TSearchTask& task = manager.Next(params);
    bool nestedRun = true;
    EXPECT_TRUE(manager.RunLastTask(nullptr, [&](qsizetype, qsizetype) {
        EXPECT_TRUE(manager.IsRunning());
        // While the pass runs, Prev and Reset do nothing, and Next returns the running pass
        // unchanged.
        manager.Prev();
        manager.Reset();
        EXPECT_EQ(&manager.Next(params), &task);
        // A nested run does nothing and returns false.
        nestedRun = manager.RunLastTask();
    }));
    EXPECT_FALSE(nestedRun);
    EXPECT_FALSE(manager.IsRunning());
    EXPECT_EQ(manager.Tasks().size(), 1u);
    EXPECT_EQ(manager.GetFoundFiles(), QStringList({ path, path }));

    // A callback that throws: the threads end first, and files not checked are no hits.
    manager.Next(params);
    // The exception reaches the caller, and IsRunning is false afterwards.
    EXPECT_THROW(manager.RunLastTask(nullptr, [](qsizetype, qsizetype) { throw 1; }), int);
    EXPECT_FALSE(manager.IsRunning());
    for (const TSearchFileInfo& file : manager.LastTask()->Files)
        EXPECT_EQ(file.Checked, file.State == TSearchFileState::sfsSearched);
}

TEST(SearchManager, ProgramWideInstance)
{
    // This only holds while no other test in the process has created the instance. Freeing it at
    // the end leaves it null for later tests.
    EXPECT_EQ(TSearchManager::Instance(), nullptr);
    TSearchManager& created = TSearchManager::CreateInstance();
    EXPECT_EQ(TSearchManager::Instance(), &created);
    TSearchManager::FreeInstance();
    EXPECT_EQ(TSearchManager::Instance(), nullptr);
}

} // namespace
} // namespace pyrax
