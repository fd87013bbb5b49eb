#pragma once
// The choices the two filter list views share: the eight character types,
// the switch between a text and a character type, and which text compares
// have a character-type counterpart.

#include "kit/buttons/pmitemdata.h"
#include "runtime/text/chartypes.h"
#include "runtime/text/filterutils.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace pyrax {

// The entries of the text-or-type link.
inline constexpr int kTextEntry = 0;
inline constexpr int kTypeEntry = 1;

// The German name of a character type the rows offer (chtDigit to
// chtSpace); empty for the others.
QString CharTypeCaption(TCharType type);

// Fills `items` with the eight character types chtDigit to chtSpace (ID the
// member's ordinal). Each entry's caption is German and is translated when
// the menu opens; the text the control shows is translated now.
void FillCharTypeItems(TPmItemDataList& items);

// Fills `items` with kTextEntry "Text" and kTypeEntry "Zeichentyp", shown
// translated between "<" and ">".
void FillTextOrTypeItems(TPmItemDataList& items);

// Fills `items` with `types`, each with its ordinal as ID and `caption` of
// it as caption (captions are translated already).
void FillCompareTypeItems(TPmItemDataList& items, const std::vector<TCompareType>& types,
                          QString (*caption)(TCompareType));

// True for the six text compares that have a character-type counterpart:
// contains, starts with, ends with and their negations.
bool HasCharTypeCounterpart(TCompareType type);
// cmpContainsStr -> cmpContainsType and so on for those six; any other type
// unchanged.
TCompareType CharTypeCounterpart(TCompareType type);
// The reverse: cmpContainsType -> cmpContainsStr and so on; any other type
// unchanged.
TCompareType TextCounterpart(TCompareType type);
// True for cmpContainsStr to cmpIsUnequalToStr.
bool IsTextCompareType(TCompareType type);
// True for cmpMatchesRegex and cmpDoesNotContainRegex.
bool IsRegexCompareType(TCompareType type);
// True for cmpIsEmpty and cmpIsNotEmpty.
bool IsEmptinessCompareType(TCompareType type);

// The character-type names, "Text" and "Zeichentyp".
QStringList FilterRowTexts();
// Registers FilterRowTexts() with the translation manager (once).
void RegisterFilterRowTexts();

} // namespace pyrax
