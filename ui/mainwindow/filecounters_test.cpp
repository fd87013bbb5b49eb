// The counters' texts.

#include "ui/mainwindow/filecounters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(FileCounters, Texts)
{
    EXPECT_EQ(ChangedCountText(true, 3, 12), u"Geändert: 3/12 Dateien"_s);
    EXPECT_EQ(ChangedCountText(false, 3, 12), u"Geändert: ?\?\?/12 Dateien"_s);
    EXPECT_EQ(ChangedCountText(true, 0, 0), u"Geändert: 0/0 Dateien"_s);
    EXPECT_EQ(FilteredCountText(0), u"Gefiltert: 0"_s);
    EXPECT_EQ(FilteredCountText(1234), u"Gefiltert: 1234"_s);
}

} // namespace
} // namespace pyrax
