/*
 * Checks the path routines through tables and round trips. Each table row runs one path through
 * the folder-name, extension and extension-removal routines. Prefixes are added, removed and added
 * again, and IsValidPath is fed each reserved character. WildcardMatch is checked against stars,
 * question marks and empty inputs, with the expected values written out so a change in the cutting
 * rules shows up row by row.
 */
#include "runtime/files/paths.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

TEST(PathRoutines, FolderNameAndExtensionOfATableOfPaths)
{
    // The rows cover trailing and doubled "/", dots in folder names, names with a leading dot, a
    // name ending in ".", the root and the empty path; the last row shows that case is kept as
    // written.
    const struct {
        const char* path;
        const char* folderName;
        const char* extension;
        const char* withoutExtension;
    } cases[] = {
        { "/home/u/a.txt", "a.txt", ".txt", "/home/u/a" },
        { "/home/u/dir/", "dir", "", "/home/u/dir/" },
        { "/home/u/dir", "dir", "", "/home/u/dir" },
        { "/home/u.v/readme", "readme", "", "/home/u.v/readme" },
        { "/home/u.v/dir.d/", "dir.d", "", "/home/u.v/dir.d/" },
        { "/a/b.tar.gz", "b.tar.gz", ".gz", "/a/b.tar" },
        { "/a/.bashrc", ".bashrc", "", "/a/.bashrc" },
        { "/a/.config.xml", ".config.xml", ".xml", "/a/.config" },
        { "/a/name.", "name.", ".", "/a/name" },
        { "/a//b//", "b", "", "/a//b//" },
        { "/a", "a", "", "/a" },
        { "/", "", "", "/" },
        { "a.b.txt", "a.b.txt", ".txt", "a.b" },
        { "abc", "abc", "", "abc" },
        { "", "", "", "" },
        { "/Home/A.TXT", "A.TXT", ".TXT", "/Home/A" },
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(GetFolderName(path), QString::fromUtf8(c.folderName)) << c.path;
        EXPECT_EQ(GetFileExtension(path), QString::fromUtf8(c.extension)) << c.path;
        // Where no extension is found, the path comes back whole, trailing "/" included.
        EXPECT_EQ(RemoveExtension(path), QString::fromUtf8(c.withoutExtension)) << c.path;
    }
}

TEST(PathRoutines, LongPathPrefixesAreTextRoutinesThatRoundTrip)
{
    const QString unc = QStringLiteral("\\\\srv\\share\\x");
    // The first "\\" is replaced, not kept: "\\srv" becomes "\\?\UNC\srv".
    EXPECT_EQ(AddLongPathPrefix(unc), QStringLiteral("\\\\?\\UNC\\srv\\share\\x"));
    EXPECT_EQ(RemoveLongPathPrefix(AddLongPathPrefix(unc)), unc);
    EXPECT_EQ(GetLongPathPrefixType(AddLongPathPrefix(unc)), TLongPathPrefixType::lppExtendedUNC);

    const QString local = QStringLiteral("/home/u/a.txt");
    // A "/" path has no network start, so it gets the plain prefix as text, with its "/" left in
    // place.
    EXPECT_EQ(AddLongPathPrefix(local), QStringLiteral("\\\\?\\/home/u/a.txt"));
    EXPECT_EQ(RemoveLongPathPrefix(AddLongPathPrefix(local)), local);
    // Adding twice changes nothing, since a path that already has a prefix is returned as it is.
    EXPECT_EQ(AddLongPathPrefix(AddLongPathPrefix(local)), AddLongPathPrefix(local));
    EXPECT_EQ(RemoveLongPathPrefix(local), local);

    EXPECT_EQ(AddLongPathPrefixOfType(local, TLongPathPrefixType::lppNone), local);
    // Given the UNC type, the leading "\\" is dropped just as the automatic choice drops it.
    EXPECT_EQ(AddLongPathPrefixOfType(unc, TLongPathPrefixType::lppExtendedUNC), AddLongPathPrefix(unc));
}

TEST(PathRoutines, ValidPathRefusesControlCharactersAndTheNineReservedOnes)
{
    EXPECT_TRUE(IsValidPath(QStringLiteral("Profil 1 (neu).PyxProfile")));
    // An empty string holds no forbidden character, so it passes.
    EXPECT_TRUE(IsValidPath(QString()));
    // The '?' inside the long-path prefix is skipped, not counted as a wildcard.
    EXPECT_TRUE(IsValidPath(QStringLiteral("\\\\?\\name")));
    // The tab and the newline stand for the control characters below 0x20.
    for (const char* bad : { "a<b", "a>b", "a?b", "a\"b", "a:b", "a|b", "a\\b", "a/b", "a*b", "a\tb", "a\nb" })
        EXPECT_FALSE(IsValidPath(QString::fromUtf8(bad))) << bad;
}

} // namespace
} // namespace pyrax

namespace pyrax {
namespace {

TEST(WildcardMatch, StarsAndQuestionMarks)
{
    struct Case {
        const char16_t* text;
        const char16_t* mask;
        bool match;
    };
    // The last row has no 'c' in its text; the matcher backs up only to its last star, so it fails
    // after a bounded number of steps instead of trying every split among its stars.
    const Case cases[] = {
        { u"a.txt", u"*.txt", true },
        { u"a.txt", u"*.TXT", false },
        { u"/x/obj/debug", u"*/obj/*", true },
        { u"abc", u"a?c", true },
        { u"ac", u"a?c", false },
        { u"", u"*", true },
        { u"", u"", true },
        { u"a", u"", false },
        { u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*a*a*c", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(QStringView(c.text), QStringView(c.mask)), c.match)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.mask).toStdString();
}

} // namespace
} // namespace pyrax
