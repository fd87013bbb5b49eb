// The translation file that ships beside the program must translate every
// text the kit registers.

#include "kit/edits/editcommands.h"
#include "kit/edits/inputrestriction.h"
#include "runtime/system/translation.h"
#include "testing/translationgaps.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

TEST(KitTexts, EveryRegisteredTextHasEnglish)
{
    TLanguageManager kit;
    RegisterEditTexts(kit);
    RegisterEditMenuTexts(kit);
    const QStringList registered = kit.RegisteredTexts();
    ASSERT_FALSE(registered.isEmpty());

    // The paste entry registers in the clipboard context; that item counts.
    ASSERT_TRUE(kit.IsRegistered(QStringLiteral("Einfügen"), QString::fromUtf16(kClipboardContext)));

    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE))) << PYRAX_LANGUAGE_FILE;
    const testing::TTranslationGaps gaps = testing::FindTranslationGaps(kit, file);
    EXPECT_TRUE(gaps.Missing.isEmpty()) << "no English in " << PYRAX_LANGUAGE_FILE << "; add:\n"
                                        << gaps.Missing.join(u'\n').toStdString();
    EXPECT_TRUE(gaps.Placeholders.isEmpty()) << "placeholders differ:\n" << gaps.Placeholders.join(u'\n').toStdString();
}

#endif

} // namespace
} // namespace pyrax
