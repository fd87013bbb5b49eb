/*
 * Keeps the position and character-type entries in two constant tables, so that filling a
 * drop-down and registering texts walk the same captions. Each fill function clears the list, then
 * adds one entry per row, with the enum ordinal as its ID and the caption passed through Tr.
 * RegisterTermItemTexts hands the untranslated captions and short button texts to the translation
 * manager.
 */
#include "ui/frames/termitems.h"

#include "runtime/system/translation.h"
#include "runtime/text/chartypes.h"
#include "runtime/text/types.h"

namespace pyrax {
namespace {

// One row of the position table: the enum value that becomes the entry ID, the caption, and an
// optional shorter text for the button.
struct TPositionItem {
    TRelativePosition Position;
    const char16_t* Caption;
    const char16_t* ButtonText; // empty: the caption
};

// Row order is the drop-down order; IDs come from Position, not from the row index.
constexpr TPositionItem kPositionItems[] = {
    { TRelativePosition::repBefore, u"vor", u"" },
    { TRelativePosition::repUntil, u"bis (einschließlich)", u"bis" },
    { TRelativePosition::repFrom, u"ab (einschließlich)", u"ab" },
    { TRelativePosition::repAfter, u"hinter", u"" },
    { TRelativePosition::repBetween, u"zwischen", u"" },
    { TRelativePosition::repFromTo, u"von/bis (einschließlich)", u"von/bis" },
};

struct TCharTypeItem {
    TCharType Type;
    const char16_t* Caption;
};

// Eleven rows, digit group first; as with the positions, the row order is the menu order.
constexpr TCharTypeItem kCharTypeItems[] = {
    { TCharType::chtDigitGroup, u"Zifferngruppe" },    { TCharType::chtDigit, u"Ziffer" },
    { TCharType::chtAlphaGroup, u"Buchstabengruppe" }, { TCharType::chtAlpha, u"Buchstabe" },
    { TCharType::chtLower, u"Kleinbuchstabe" },        { TCharType::chtUpper, u"Großbuchstabe" },
    { TCharType::chtAlnum, u"Buchstabe oder Ziffer" }, { TCharType::chtAlnumGroup, u"Alphanumerische Gruppe" },
    { TCharType::chtPunct, u"Satzzeichen" },           { TCharType::chtPunctExclAp, u"Satzzeichen ohne Apostroph" },
    { TCharType::chtSpace, u"Leerzeichen" },
};

} // namespace

void FillRelativePositionItems(TPmItemDataList& items, bool beforeAfterOnly)
{
    items.Clear();
    for (const TPositionItem& item : kPositionItems) {
        // With beforeAfterOnly only repBefore and repAfter pass, so the list ends with two
        // entries.
        if (beforeAfterOnly && item.Position != TRelativePosition::repBefore
            && item.Position != TRelativePosition::repAfter)
            continue;
        TPmItemData& added = items.Add(static_cast<int>(item.Position), Tr(QString::fromUtf16(item.Caption)));
        // CbText is set only for rows that have a short text; for the others it stays as Add made
        // it.
        const QString buttonText = QString::fromUtf16(item.ButtonText);
        if (!buttonText.isEmpty())
            added.CbText = Tr(buttonText);
    }
}

void FillPartCharTypeItems(TPmItemDataList& items)
{
    items.Clear();
    for (const TCharTypeItem& item : kCharTypeItems)
        items.Add(static_cast<int>(item.Type), Tr(QString::fromUtf16(item.Caption)));
}

void RegisterTermItemTexts()
{
    for (const TPositionItem& item : kPositionItems) {
        RegisterText(QString::fromUtf16(item.Caption));
        // Tests the first character directly, so empty button texts are never registered.
        if (item.ButtonText[0] != u'\0')
            RegisterText(QString::fromUtf16(item.ButtonText));
    }
    for (const TCharTypeItem& item : kCharTypeItems)
        RegisterText(QString::fromUtf16(item.Caption));
}

} // namespace pyrax
