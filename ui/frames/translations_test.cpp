// The translation file that ships beside the program must translate every text
// the settings frames and their wording register; a text added without its
// English line fails here with the items to add.

#include "ui/frames/labelframe.h"
#include "ui/frames/occurrenceitems.h"
#include "ui/frames/optioncaptions.h"
#include "ui/frames/optionmenus.h"

#include "engine/operations/operationtexts.h"
#include "runtime/system/translation.h"
#include "testing/translationgaps.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

void RegisterFrameTexts()
{
    RegisterOptionCaptionTexts();
    RegisterOptionMenuTexts();
    RegisterOccurrenceTexts();
    RegisterLabelFrameTexts();
}

TEST(FrameTranslations, EveryRegisteredTextHasItsEnglish)
{
    RegisterFrameTexts();
    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE))) << PYRAX_LANGUAGE_FILE;
    // The repeater's caption registers in the operation context; that item counts.
    ASSERT_TRUE(TLanguageManager::Instance().Contexts().contains(QString::fromUtf16(kOperationContext)));
    const testing::TTranslationGaps gaps = testing::FindTranslationGaps(TLanguageManager::Instance(), file);
    EXPECT_TRUE(gaps.Missing.isEmpty()) << gaps.Missing.size() << " texts have no English in " << PYRAX_LANGUAGE_FILE
                                        << "; add:\n"
                                        << gaps.Missing.join(u'\n').toStdString();
    EXPECT_TRUE(gaps.Placeholders.isEmpty()) << "placeholders differ:\n" << gaps.Placeholders.join(u'\n').toStdString();
}

#endif

} // namespace
} // namespace pyrax
