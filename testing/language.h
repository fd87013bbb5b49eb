#pragma once
// The program's language for the length of a test: tests that check English
// texts load the shipped translation file and switch the program-wide
// translation manager to English, and German comes back at the end of the
// scope, also when an assertion ends the test early.
//
//   {
//       const testing::TEnglishLanguage english;
//       EXPECT_EQ(Tr(u"Einfügen"_s), u"Insert"_s);
//   }

#include "runtime/system/translation.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

namespace pyrax::testing {

// The program-wide translation manager reads the shipped translation file and
// speaks English until the end of the scope, then German again.
class TEnglishLanguage {
public:
    TEnglishLanguage()
    {
#ifdef PYRAX_LANGUAGE_FILE
        EXPECT_TRUE(TLanguageManager::Instance().Load(QStringLiteral(PYRAX_LANGUAGE_FILE)));
#endif
        TLanguageManager::Instance().SetLanguage(TLanguageType::lngEn);
    }
    ~TEnglishLanguage()
    {
        TLanguageManager::Instance().SetLanguage(TLanguageType::lngDe);
    }
    TEnglishLanguage(const TEnglishLanguage&) = delete;
    TEnglishLanguage& operator=(const TEnglishLanguage&) = delete;
};

} // namespace pyrax::testing
