/*
 * Checks the operation wording against the translation manager: German display names, names shared
 * between whole-text and per-line variants, empty answers for otUnknown and non-members,
 * registration of every wording key and catalogued name under its context, and that only the
 * repeater uses kOperationContext. The last test loads a small language file into the program-wide
 * TLanguageManager and switches it to English and back to German, so names are translated at each
 * call of GetOperationTypeText.
 */
#include "engine/operations/operationtexts.h"

#include "engine/operations/operationcatalogue.h"

#include "runtime/system/translation.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using OT = TOperationType;
using OTT = TOperationTextType;

TEST(OperationTexts, GermanOperationNames)
{
    struct Case {
        OT op;
        const char16_t* name;
    };
    const Case cases[] = {
        { OT::otTextReplace, u"Ersetzen" },
        { OT::otTextChangeCase, u"Schreibweise ändern" },
        { OT::otTextAdjustLbPos, u"Zeilenumbruchsposition ändern" },
        { OT::otLinesIndent, u"Einrücken" },
        { OT::otSaveToVariableCurrentDateTime, u"Speichere aktuelles Datum" },
        { OT::otChangeLineBreaks, u"Zeilenumbruchskodierung ändern" },
        { OT::otAreaLimiter, u"Bereich bearbeiten" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetOperationTypeText(c.op), QString::fromUtf16(c.name)) << static_cast<int>(c.op);
}

TEST(OperationTexts, EachLineVariantsShareTheWholeTextNames)
{
    // Ordinals 11 to 19 repeat 1 to 9 per line: i = 1 compares otLineTextReplace (11) with
    // otTextReplace (1), and i = 9 compares otLineTextCsvReplace (19) with otTextCsvReplace (9).
    // Stopping at 9 leaves out otTextAdjustLbPos (10), which has no per-line variant.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(GetOperationTypeText(static_cast<OT>(i + 10)), GetOperationTypeText(static_cast<OT>(i))) << i;
    // Every catalogue row except otUnknown must yield a non-empty name, so a new operation without
    // a name fails here.
    for (const TOperationInfo& row : OperationCatalogue()) {
        if (row.Op != OT::otUnknown) {
            EXPECT_FALSE(GetOperationTypeText(row.Op).isEmpty()) << static_cast<int>(row.Op);
        }
    }
}

TEST(OperationTexts, NoNameForUnknownOrOutOfRange)
{
    // 0 is otUnknown, EnumCount is one past the last member, and -1 and 300 lie outside the
    // enumeration; all four must give an empty name.
    for (int ordinal : { 0, EnumCount<OT>(), -1, 300 })
        EXPECT_TRUE(GetOperationTypeText(static_cast<OT>(ordinal)).isEmpty()) << ordinal;
}

TEST(OperationTexts, WordingOfEveryKeyButUnknown)
{
    // The first call to Instance() registers the wording, so the IsRegistered checks below hold
    // without calling RegisterOperationTexts.
    const TOperationTexts& texts = TOperationTexts::Instance();
    EXPECT_FALSE(texts.HasTextInfo(OTT::ottUnknown));
    EXPECT_TRUE(texts.GetTextInfo(OTT::ottUnknown).FCaption.isEmpty());
    EXPECT_TRUE(texts.GetTextInfo(static_cast<OTT>(EnumCount<OTT>())).FCaption.isEmpty());
    EXPECT_FALSE(texts.HasTextInfo(static_cast<OTT>(-1)));

    auto& manager = TLanguageManager::Instance();
    // Starts at 1 to skip ottUnknown; each other key needs a caption, and both texts must be
    // registered under the key's own context.
    for (int k = 1; k < EnumCount<OTT>(); ++k) {
        const OTT key = static_cast<OTT>(k);
        ASSERT_TRUE(texts.HasTextInfo(key)) << k;
        const TOperationTextInfo& info = texts.GetTextInfo(key);
        EXPECT_FALSE(info.FCaption.isEmpty()) << k;
        EXPECT_TRUE(manager.IsRegistered(info.FCaption, info.FContext)) << k;
        if (!info.FCbCatText.isEmpty()) {
            EXPECT_TRUE(manager.IsRegistered(info.FCbCatText, info.FContext)) << k;
        }
    }
    for (const TOperationInfo& row : OperationCatalogue()) {
        const OT op = row.Op;
        if (op == OT::otUnknown)
            continue;
        // The context comes from GetOperationTypeContext, so the repeater's name counts only when
        // registered under kOperationContext.
        EXPECT_TRUE(manager.IsRegistered(GetOperationTypeText(op), GetOperationTypeContext(op)))
            << static_cast<int>(op);
    }
}

TEST(OperationTexts, OnlyTheRepeaterNeedsTheOperationContext)
{
    const QString operation = QString::fromUtf16(kOperationContext);
    for (const TOperationInfo& row : OperationCatalogue()) {
        const OT op = row.Op;
        // Every other catalogue row, otUnknown included, must have an empty context.
        EXPECT_EQ(GetOperationTypeContext(op), op == OT::otRepeater ? operation : QString()) << static_cast<int>(op);
    }
    EXPECT_TRUE(GetOperationTypeContext(static_cast<OT>(EnumCount<OT>())).isEmpty());
    for (int k = 0; k < EnumCount<OTT>(); ++k) {
        const OTT key = static_cast<OTT>(k);
        EXPECT_EQ(TOperationTexts::Instance().GetTextInfo(key).FContext,
                  key == OTT::ottRepeater ? operation : QString())
            << k;
    }
}

TEST(OperationTexts, QuestionsAndVerbs)
{
    struct Case {
        OTT key;
        const char16_t* caption;
        const char16_t* verb;
    };
    const Case cases[] = {
        { OTT::ottLineTextReplace, u"Was soll ersetzt werden?", u"Ersetze in jeder Zeile" },
        { OTT::ottLinesReplaceWith, u"Womit soll ersetzt werden?", u"Ersetze durch" },
        { OTT::ottLinesIndentLike, u"Wie soll eingerückt werden?", u"Rücke ein" },
        { OTT::ottFileContentSaveTo, u"Wohin soll gespeichert werden?", u"" },
        { OTT::ottVariableLimiter, u"Aktionen nur auf Variableninhalt anwenden", u"" },
        { OTT::ottChangeLineBreaks, u"Zeilenumbruchskodierung ändern", u"" },
    };
    for (const Case& c : cases) {
        const TOperationTextInfo& info = TOperationTexts::Instance().GetTextInfo(c.key);
        EXPECT_EQ(info.FCaption, QString::fromUtf16(c.caption)) << static_cast<int>(c.key);
        EXPECT_EQ(info.FCbCatText, QString::fromUtf16(c.verb)) << static_cast<int>(c.key);
    }
}

TEST(OperationTexts, NamesFollowTheCurrentLanguage)
{
    testing::TTempDir dir;
    // Einrücken has no context; Wiederholen appears twice, plain as Retry and under the Operation
    // context as Repeat, so the context decides which entry is used.
    const QString file = dir.writeFile(
        QStringLiteral("languages.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items><item>"
                       "<lngDe>Einrücken</lngDe><lngEn>Indent</lngEn></item>"
                       "<item><lngDe>Wiederholen</lngDe><lngEn>Retry</lngEn></item>"
                       "<item><Context>Operation</Context><lngDe>Wiederholen</lngDe><lngEn>Repeat</lngEn></item>"
                       "</items>")
            .toUtf8());
    auto& manager = TLanguageManager::Instance();
    const QString previousFile = manager.FileName();
    ASSERT_TRUE(manager.Load(file));
    manager.SetLanguage(TLanguageType::lngEn);
    EXPECT_EQ(GetOperationTypeText(OT::otLinesIndent), u"Indent");
    // otLinesRemove has no entry in the file, so its German name comes back unchanged.
    EXPECT_EQ(GetOperationTypeText(OT::otLinesRemove), u"Entfernen"); // no translation
    // The repeater is no "Retry": its name and caption translate as an operation.
    EXPECT_EQ(GetOperationTypeText(OT::otRepeater), u"Repeat");
    const TOperationTextInfo& repeater = TOperationTexts::Instance().GetTextInfo(OTT::ottRepeater);
    EXPECT_EQ(Tr(repeater.FCaption, repeater.FContext), u"Repeat");
    EXPECT_EQ(Tr(QStringLiteral("Wiederholen")), u"Retry");
    // The wording stays untranslated; the window translates it when shown.
    EXPECT_EQ(TOperationTexts::Instance().GetTextInfo(OTT::ottLinesIndent).FCbCatText, u"Rücke ein");
    // Switching back to German restores the program-wide language after the English checks.
    manager.SetLanguage(TLanguageType::lngDe);
    EXPECT_EQ(GetOperationTypeText(OT::otLinesIndent), u"Einrücken");
    EXPECT_EQ(GetOperationTypeText(OT::otRepeater), u"Wiederholen");
}

} // namespace
} // namespace pyrax
