// The frames of terms, positions, sequences, file information and character
// types register and show only texts that the shipped translation file
// translates.

#include "ui/frames/framemanager.h"
#include "ui/frames/frametesting_test.h"

#include "runtime/system/translation.h"
#include "testing/translationgaps.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

TEST(TermFrameTexts, EveryTextOfTheFramesHasItsEnglish)
{
    // Making the frames registers their texts and their controls' captions.
    TFrames frames;
    for (int ordinal = 0; ordinal < EnumCount<TOperationPartType>(); ++ordinal) {
        TSettingsFrame* frame = frames.Frame(static_cast<TOperationPartType>(ordinal));
        if (frame)
            frame->Reset();
    }
    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE))) << PYRAX_LANGUAGE_FILE;
    const testing::TTranslationGaps gaps = testing::FindTranslationGaps(TLanguageManager::Instance(), file);
    EXPECT_TRUE(gaps.Missing.isEmpty()) << gaps.Missing.size() << " texts have no English in " << PYRAX_LANGUAGE_FILE
                                        << "; add:\n"
                                        << gaps.Missing.join(u'\n').toStdString();
    EXPECT_TRUE(gaps.Placeholders.isEmpty()) << "placeholders differ:\n" << gaps.Placeholders.join(u'\n').toStdString();
}

#endif

} // namespace
} // namespace pyrax
