// The translation file that ships beside the program must translate every text
// the action windows register; a text added without its English line fails
// here with the items to add.

#include "ui/actions/actionlistwindow.h"
#include "ui/actions/actionsettingswindow.h"
#include "ui/actions/addactionmenu.h"

#include "runtime/system/translation.h"
#include "testing/translationgaps.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

TEST(ActionWindowTranslations, EveryRegisteredTextHasItsEnglish)
{
    RegisterActionListWindowTexts();
    RegisterActionSettingsWindowTexts();
    RegisterAddActionMenuTexts();
    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE))) << PYRAX_LANGUAGE_FILE;
    const QStringList missing = testing::MissingEnglishItems(file, TLanguageManager::Instance().RegisteredTexts());
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts have no English in " << PYRAX_LANGUAGE_FILE
                                   << "; add:\n"
                                   << missing.join(u'\n').toStdString();
}

#endif

} // namespace
} // namespace pyrax
