// The translation file that ships beside the program must translate every
// text the row list views show; a text added without its English line fails
// here with the items to add.

#include "kit/buttons/lvbutton.h"
#include "kit/rowlists/filterlistview.h"
#include "kit/rowlists/filterrowitems.h"
#include "kit/rowlists/linefilterlistview.h"
#include "runtime/system/translation.h"
#include "testing/translationgaps.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

TEST(RowListTexts, EveryTextHasItsEnglish)
{
    const QStringList texts = RowListTexts() + FilterRowTexts() + LineFilterListTexts() + FilterListTexts();
    ASSERT_EQ(texts.size(), 4 + 10 + 3 + 3);
    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE))) << PYRAX_LANGUAGE_FILE;
    const QStringList missing = testing::MissingEnglishItems(file, texts);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts have no English in " << PYRAX_LANGUAGE_FILE
                                   << "; add:\n"
                                   << missing.join(u'\n').toStdString();

    RegisterLineFilterListTexts();
    RegisterFilterListTexts();
    for (const QString& german : texts)
        EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(german)) << german.toStdString();
}

#endif

} // namespace
} // namespace pyrax
