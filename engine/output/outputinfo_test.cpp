/*
 * Tests output items: the file names they derive from their source path and start stamp, their
 * status texts, and the order and indexes of items added in bulk. It also tests how the conflict
 * policy turns each error-handling choice into a response. An item holds a pointer to its source,
 * so changing the source afterwards changes what the same item reports.
 */
#include "engine/output/outputinfo.h"

#include "engine/output/output.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(OutputInfoTest, OutputFileNames)
{
    TFileInfo fileInfo;
    fileInfo.SetFullPath(u"/d/b.txt"_s);
    // The item keeps a pointer to `source`, so resetting the source's file info in the loop below
    // changes the name this one item derives.
    TSourceInfo source(fileInfo);
    const TOutputInfo item(&source, QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58)));
    EXPECT_EQ(item.GetOutputFileName(TOutputType::outOverwrite), u"/d/b.txt"_s);
    // outNew and outNewOverwrite insert "-" plus the start stamp before the last extension:
    // 2024-01-31 23:59:58 becomes 20240131T235958, while outOverwrite keeps the path as it is.
    EXPECT_EQ(item.GetOutputFileName(TOutputType::outNew), u"/d/b-20240131T235958.txt"_s);
    EXPECT_EQ(item.GetOutputFileName(TOutputType::outNewOverwrite), u"/d/b-20240131T235958.txt"_s);

    // Edge cases: without an extension the stamp goes at the end, a name that starts with a dot
    // counts as having no extension, and with two dots only the last extension moves behind the
    // stamp.
    const struct {
        QString Path;
        QString Expected;
    } cases[] = {
        { u"/d/noext"_s, u"/d/noext-20240131T235958"_s },
        { u"/d/.bashrc"_s, u"/d/.bashrc-20240131T235958"_s },
        { u"/d/a.tar.gz"_s, u"/d/a.tar-20240131T235958.gz"_s },
    };
    for (const auto& c : cases) {
        fileInfo.SetFullPath(c.Path);
        source.SetFileInfo(fileInfo);
        EXPECT_EQ(item.GetOutputFileName(TOutputType::outNew), c.Expected);
    }
}

TEST(OutputInfoTest, StatusTexts)
{
    TSourceInfo source;
    TOutputInfo item(&source, QDateTime::currentDateTime());
    // A new item already carries a default error text and reports itself ready.
    EXPECT_EQ(item.ErrorMsg(), u"Noch nicht geschrieben"_s);
    EXPECT_EQ(item.GetStatusMsg(), u"Bereit zur Ausgabe"_s);
    item.SetFileOutputStatus(TFileOutputStatus::fosSuccess);
    EXPECT_EQ(item.GetStatusMsg(), u"Ausgabe erfolgreich"_s);
    item.SetFileOutputStatus(TFileOutputStatus::fosBackupFailed);
    EXPECT_EQ(item.GetStatusMsg(), u"Sicherung fehlgeschlagen"_s);
    item.SetFileOutputStatus(TFileOutputStatus::fosUnchanged);
    EXPECT_EQ(item.GetStatusMsg(), u"Keine Änderungen festgestellt"_s);
    // For fosFailed the status text is the item's own error message; the statuses before it map to
    // fixed texts.
    item.SetErrorMsg(u"kaputt"_s);
    item.SetFileOutputStatus(TFileOutputStatus::fosFailed);
    EXPECT_EQ(item.GetStatusMsg(), u"kaputt"_s);

    // oprSuccess and oprBackupFailed share their texts with the matching file statuses.
    EXPECT_EQ(TOutputGenerator::GetOutputResultAsString(TOutputResult::oprSuccess), u"Ausgabe erfolgreich"_s);
    EXPECT_EQ(TOutputGenerator::GetOutputResultAsString(TOutputResult::oprFailed), u"Ausgabe fehlgeschlagen"_s);
    EXPECT_EQ(TOutputGenerator::GetOutputResultAsString(TOutputResult::oprBackupFailed), u"Sicherung fehlgeschlagen"_s);
    EXPECT_EQ(TOutputGenerator::GetOutputResultAsString(TOutputResult::oprCancelled), u"Vorgang abgebrochen"_s);
}

// Items made on several threads stand in the order of their sources, each
// knowing its place, as items added one by one do.
TEST(OutputInfoTest, ItemsAddedAllAtOnceKnowTheirPlace)
{
    // The sources live in unique_ptrs, so their addresses stay fixed while the vector grows; the
    // list stores only the pointers.
    std::vector<std::unique_ptr<TSourceInfo>> sources;
    QList<TSourceInfo*> pointers;
    for (int i = 0; i < 20000; ++i) {
        sources.push_back(std::make_unique<TSourceInfo>());
        pointers.append(sources.back().get());
    }
    TOutputInfoList list;
    // One item is added on its own first, so AddAll must go on numbering from the count already
    // there (index 1), not from zero.
    list.Add(pointers.front(), QDateTime::currentDateTime());
    list.AddAll(pointers.mid(1), QDateTime::currentDateTime(), 4);
    ASSERT_EQ(list.Count(), 20000);
    for (int i = 0; i < list.Count(); ++i) {
        ASSERT_EQ(list.Item(i).SourceInfo(), pointers[i]);
        ASSERT_EQ(list.Item(i).Index(), i);
        ASSERT_EQ(list.Item(i).ErrorMsg(), u"Noch nicht geschrieben"_s);
    }
    // An item made outside a list has index -1.
    EXPECT_EQ(TOutputInfo(pointers.front(), QDateTime::currentDateTime()).Index(), -1);
}

TEST(OutputInfoTest, ConflictPolicy)
{
    int asked = 0;
    // The asker counts its calls, which proves that ehSkip and ehAbort decide without asking.
    const TConflictAsker ask = [&asked](const QString&, const QString&) {
        ++asked;
        return TConflictResponse::crRetry;
    };
    EXPECT_EQ(ResolveConflict({ TErrorHandling::ehSkip, ask }, {}, {}), TConflictResponse::crSkip);
    EXPECT_EQ(ResolveConflict({ TErrorHandling::ehAbort, ask }, {}, {}), TConflictResponse::crCancel);
    EXPECT_EQ(asked, 0);
    // Only ehAsk calls the asker, and it returns the asker's answer unchanged.
    EXPECT_EQ(ResolveConflict({ TErrorHandling::ehAsk, ask }, {}, {}), TConflictResponse::crRetry);
    EXPECT_EQ(asked, 1);
    // No display: skipped.
    EXPECT_EQ(ResolveConflict({ TErrorHandling::ehAsk, {} }, {}, {}), TConflictResponse::crSkip);
}

} // namespace
} // namespace pyrax
