/*
 * Tests the exclusion filter in three ways. It checks that the mask lists follow the active set.
 * It runs a table of mask and path pairs through PrepareMasks and Matches. It checks that
 * IsValidFolder and IsValidFile each use only their own masks.
 */
#include "engine/config/exclusionfilter.h"

#include "runtime/storage/base64.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

TEST(ExclusionFilter, MasksFollowTheActiveLists)
{
    // The blank line between the CR LF pairs and the trailing CR add no mask, which leaves three
    // lines.
    const QString folders = EncodeBase64(u"bin\r\n\r\nobj\ndebug\r"_s);
    const QString files = EncodeBase64(u"*.bak"_s);
    TExclusionFilter f;
    f.UpdateFolders({ TExclusion::xclFolders }, folders);
    // xclFiles is not in the set, so the file masks stay empty although the text holds "*.bak".
    f.UpdateFiles({ TExclusion::xclFolders }, files);
    EXPECT_EQ(f.Folders(), (QStringList{ u"bin"_s, u"obj"_s, u"debug"_s }));
    EXPECT_TRUE(f.Files().isEmpty());

    f.UpdateFiles({ TExclusion::xclFiles }, files);
    // With only xclFiles active, this call empties the folder masks that the first step set.
    f.UpdateFolders({ TExclusion::xclFiles }, folders);
    EXPECT_EQ(f.Files(), QStringList{ u"*.bak"_s });
    EXPECT_TRUE(f.Folders().isEmpty());

    // The test expects text that is not valid Base64 to leave no file masks.
    f.UpdateFiles({ TExclusion::xclFiles }, u"not Base64!"_s);
    EXPECT_TRUE(f.Files().isEmpty());
}

TEST(ExclusionFilter, MaskTable)
{
    struct Case {
        QString mask;
        QString path;
        bool matches;
    };
    // Each row gives one mask, one path and whether the rules in exclusionfilter.h should exclude
    // that path.
    const Case cases[] = {
        // The mask names the last component.
        { u"bin"_s, u"/src/app/bin"_s, true },
        { u"bin"_s, u"/src/app/bin/"_s, true },
        { u"bin/"_s, u"/src/app/bin"_s, true },
        { u"bin"_s, u"/src/app/BIN"_s, false }, // letter case is exact
        { u"bin"_s, u"/src/app/binaries"_s, false },
        { u"bin"_s, u"/src/app/mybin"_s, false },
        { u"bin"_s, u"/src/bin/app"_s, false },
        { u"bin"_s, u"bin"_s, true },
        // Several last components.
        { u"obj/debug"_s, u"/p/obj/debug"_s, true },
        { u"obj/debug"_s, u"/p/xobj/debug"_s, false },
        // A leading "/": the path ends with the mask.
        { u"/obj/debug"_s, u"/p/obj/debug/"_s, true },
        { u"/obj/debug"_s, u"/obj/debug"_s, true },
        { u"/obj/debug"_s, u"/p/obj/debugger"_s, false },
        // Masks written with backslashes.
        { u"\\obj\\debug\\"_s, u"/p/obj/debug"_s, true },
        // Wildcards over the whole path; "*" crosses "/".
        { u"*.bak"_s, u"/home/u/notes.bak"_s, true },
        { u"*.bak"_s, u"/home/u/notes.bak.txt"_s, false },
        { u"*.BAK"_s, u"/home/u/notes.bak"_s, false },
        { u"/tmp/*"_s, u"/tmp/a/b.txt"_s, true },
        { u"*/cache/*"_s, u"/home/u/cache/x"_s, true },
        { u"*/cache/*"_s, u"/home/u/caches/x"_s, false },
        { u"?.txt"_s, u"a.txt"_s, true },
        { u"/d/?.txt"_s, u"/d/ab.txt"_s, false },
        { u"*a*a*a*b"_s, u"/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"_s, false },
        { u"**"_s, u"/anything"_s, true },
        { u"Thumbs.db"_s, u"/pics/Thumbs.db"_s, true },
        // Empty masks and paths never match.
        { u"/"_s, u"/"_s, false },
        { u"bin"_s, QString(), false },
    };
    for (const Case& c : cases) {
        // Each mask is prepared alone, so a row tests exactly one mask; the streamed mask and path
        // name a failing row.
        const QStringList masks = TExclusionFilter::PrepareMasks({ c.mask });
        EXPECT_EQ(TExclusionFilter::Matches(masks, c.path), c.matches)
            << c.mask.toStdString() << " | " << c.path.toStdString();
    }
}

TEST(ExclusionFilter, ValidFoldersAndFilesFollowTheirOwnMasks)
{
    TExclusionFilter f;
    // A new filter holds no masks, so every path is valid.
    EXPECT_TRUE(f.IsValidFolder(u"/a/bin"_s));
    EXPECT_TRUE(f.IsValidFile(u"/a/x.bak"_s));

    const TActiveExclusions both{ TExclusion::xclFolders, TExclusion::xclFiles };
    f.UpdateFolders(both, EncodeBase64(u"bin\r\n/obj/debug\r\n"_s));
    f.UpdateFiles(both, EncodeBase64(u"*.bak"_s));
    EXPECT_FALSE(f.IsValidFolder(u"/a/bin"_s));
    EXPECT_FALSE(f.IsValidFolder(u"/a/obj/debug/"_s));
    // Folder and file masks are kept apart: "*.bak" rejects only files here, and "bin" rejects
    // only folders.
    EXPECT_TRUE(f.IsValidFolder(u"/a/x.bak"_s));
    EXPECT_TRUE(f.IsValidFolder(u"/a/binaries"_s));
    EXPECT_FALSE(f.IsValidFile(u"/a/x.bak"_s));
    EXPECT_TRUE(f.IsValidFile(u"/a/bin"_s));

    // xclFolders is no longer active, so the folder masks are emptied and "/a/bin" is valid again.
    f.UpdateFolders({ TExclusion::xclFiles }, EncodeBase64(u"bin"_s));
    EXPECT_TRUE(f.IsValidFolder(u"/a/bin"_s));
}

} // namespace
} // namespace pyrax
