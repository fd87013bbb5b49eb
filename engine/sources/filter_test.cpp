/*
 * Checks that the filter takes masks only for the active lists and splits them at every kind of
 * line break.
 */
#include "engine/sources/filter.h"

#include "runtime/text/base64.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

TEST(ExclusionFilter, MasksFollowTheActiveLists)
{
    const QString folders = EncodeBase64(u"bin\r\n\r\nobj\ndebug\r"_s);
    const QString files = EncodeBase64(u"*.bak"_s);
    TExclusionFilter f;
    f.UpdateFolders({TExclusion::xclFolders}, folders);
    // Only xclFolders is active, so the file masks stay empty.
    f.UpdateFiles({TExclusion::xclFolders}, files);
    EXPECT_EQ(f.Folders(), (QStringList{u"bin"_s, u"obj"_s, u"debug"_s}));
    EXPECT_TRUE(f.Files().isEmpty());

    f.UpdateFiles({TExclusion::xclFiles}, files);
    f.UpdateFolders({TExclusion::xclFiles}, folders);
    EXPECT_EQ(f.Files(), QStringList{u"*.bak"_s});
    EXPECT_TRUE(f.Folders().isEmpty());

    // Text that is not Base64 leaves no file masks.
    f.UpdateFiles({TExclusion::xclFiles}, u"not Base64!"_s);
    EXPECT_TRUE(f.Files().isEmpty());
}

} // namespace
} // namespace pyrax
