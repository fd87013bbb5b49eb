/*
 * Tests the extension image table: names without an extension, or with only a leading dot, get the
 * unknown image; extensions share one index regardless of case; and SyncIcons appends only the
 * icons a list still lacks, in index order, leaving alone a list shorter than the three fixed
 * images.
 */
#include "engine/sources/extensionimages.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// Records the icons asked for instead of fetching them.
class TFakeIconList : public IExtensionIconList {
public:
    // Count() starts at `fixedImages`, as if that many fixed images were already in the list.
    explicit TFakeIconList(int fixedImages) { FIcons.resize(fixedImages); }
    int Count() const override { return static_cast<int>(FIcons.size()); }
    void AppendExtensionIcon(const QString& extension) override { FIcons << extension; }
    QStringList FIcons;
};

TEST(ExtImages, OneIndexPerLowerCaseExtensionAfterTheFixedImages)
{
    TExtImages images;
    EXPECT_EQ(images.GetImageCount(), 3);
    EXPECT_EQ(images.GetFileImageIndex(u"/a/Makefile"_s), TExtImages::kUnknownExtIndex);
    EXPECT_EQ(images.GetFileImageIndex(u"/a/.bashrc"_s), TExtImages::kUnknownExtIndex);
    EXPECT_EQ(images.GetFileImageIndex(u"/a/notes.txt"_s), 3);
    // The dot in the folder name must not count, and the upper-case extension lower-cases to
    // ".txt", so it gets index 3 again.
    EXPECT_EQ(images.GetFileImageIndex(u"/b.d/README.TXT"_s), 3);
    EXPECT_EQ(images.GetFileImageIndex(u"/a/page.html"_s), 4);
    EXPECT_EQ(images.GetFileImageIndex(u"/x/other.txt"_s), 3);
    EXPECT_EQ(images.GetImageCount(), 5);
}

TEST(ExtImages, SyncAppendsOnlyTheMissingIconsInIndexOrder)
{
    TExtImages images;
    // One image is below kFirstExtensionIndex, so SyncIcons must append nothing and the count
    // stays 1.
    TFakeIconList notReady(1);
    images.GetFileImageIndex(u"a.txt"_s);
    images.SyncIcons(notReady);
    EXPECT_EQ(notReady.Count(), 1);

    TFakeIconList list(3);
    images.SyncIcons(list);
    EXPECT_EQ(list.FIcons.mid(3), QStringList{ u".txt"_s });
    images.GetFileImageIndex(u"b.CSV"_s);
    images.GetFileImageIndex(u"c.xml"_s);
    images.SyncIcons(list);
    // The second sync must append nothing, since the list already reaches every index; duplicates
    // would break the comparison below.
    images.SyncIcons(list);
    EXPECT_EQ(list.FIcons.mid(3), (QStringList{ u".txt"_s, u".csv"_s, u".xml"_s }));
    EXPECT_EQ(list.Count(), images.GetImageCount());
}

} // namespace
} // namespace pyrax
