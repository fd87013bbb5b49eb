// The counters' texts.

#include "ui/mainwindow/filecounters.h"

#include "testing/language.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(FileCounters, Texts)
{
    EXPECT_EQ(ChangedCountText(true, 3, 12), u"Geändert: 3/12 Dateien"_s);
    // The question marks are written as ?\?\? so the literal forms no trigraph; the expected text
    // holds three plain question marks.
    EXPECT_EQ(ChangedCountText(false, 3, 12), u"Geändert: ?\?\?/12 Dateien"_s);
    EXPECT_EQ(ChangedCountText(true, 0, 0), u"Geändert: 0/0 Dateien"_s);
    EXPECT_EQ(FilteredCountText(0), u"Gefiltert: 0"_s);
    EXPECT_EQ(FilteredCountText(1234), u"Gefiltert: 1234"_s);
}

// The word follows the number of shown files: one file is one file.
TEST(FileCounters, TheWordTakesTheFormOfTheShownCount)
{
    const struct {
        int Shown;
        QString German, English;
    } cases[] = {
        { 0, u"Geändert: 0/0 Dateien"_s, u"Changed: 0/0 files"_s },
        { 1, u"Geändert: 1/1 Datei"_s, u"Changed: 1/1 file"_s },
        { 2, u"Geändert: 1/2 Dateien"_s, u"Changed: 1/2 files"_s },
    };
    for (const auto& c : cases) {
        // Changed is 1 whenever any file is shown, so the one-file case checks the singular with
        // equal counts.
        const int changed = c.Shown > 0 ? 1 : 0;
        EXPECT_EQ(ChangedCountText(true, changed, c.Shown), c.German);
        // The guard switches to English only until the end of this loop pass, so each case checks
        // German before English.
        const testing::TEnglishLanguage inEnglish;
        EXPECT_EQ(ChangedCountText(true, changed, c.Shown), c.English);
    }
    EXPECT_EQ(ChangedCountText(false, 0, 1), u"Geändert: ?\?\?/1 Datei"_s);
}

} // namespace
} // namespace pyrax
