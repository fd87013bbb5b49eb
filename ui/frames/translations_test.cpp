// The translation file that ships beside the program must translate every text
// the settings frames and their wording register; a text added without its
// English line fails here with the items to add.

#include "ui/frames/occurrenceitems.h"
#include "ui/frames/optioncaptions.h"
#include "ui/frames/optionmenus.h"

#include "runtime/system/translation.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

void RegisterFrameTexts()
{
    RegisterOptionCaptionTexts();
    RegisterOptionMenuTexts();
    RegisterOccurrenceTexts();
}

TEST(FrameTranslations, EveryRegisteredTextHasItsEnglish)
{
    RegisterFrameTexts();
    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE))) << PYRAX_LANGUAGE_FILE;
    QStringList missing;
    for (const QString& german : TLanguageManager::Instance().RegisteredTexts()) {
        if (file.Translation(TLanguageType::lngEn, german).trimmed().isEmpty())
            missing << QStringLiteral("  <Item><lngDe>%1</lngDe><lngEn></lngEn></Item>").arg(german.toHtmlEscaped());
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts have no English in " << PYRAX_LANGUAGE_FILE
                                   << "; add:\n" << missing.join(u'\n').toStdString();
}

#endif

} // namespace
} // namespace pyrax
