// The translation file that ships beside the program must translate every
// text the kit registers.

#include "kit/editcommands.h"
#include "kit/inputrestriction.h"
#include "runtime/system/translation.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

// Registers the kit's edit and edit-menu texts in a fresh manager, loads the configured language
// file, and collects each registered text whose English translation is blank.
TEST(KitTexts, EveryRegisteredTextHasEnglish)
{
    TLanguageManager kit;
    RegisterEditTexts(kit);
    RegisterEditMenuTexts(kit);
    const QStringList registered = kit.RegisteredTexts();
    // An empty registration list would let the check below pass without testing anything.
    ASSERT_FALSE(registered.isEmpty());

    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE))) << PYRAX_LANGUAGE_FILE;
    QStringList missing;
    for (const QString& german : registered) {
        // A translation made only of blanks trims to empty and counts as missing.
        if (file.Translation(TLanguageType::lngEn, german).trimmed().isEmpty())
            missing << german;
    }
    // All missing texts are reported at once, one per line.
    EXPECT_TRUE(missing.isEmpty()) << "no English in " << PYRAX_LANGUAGE_FILE << " for:\n"
                                   << missing.join(u'\n').toStdString();
}

#endif

} // namespace
} // namespace pyrax
