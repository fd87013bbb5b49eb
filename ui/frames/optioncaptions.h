#pragma once
// The caption of every option that a part of an action can take (kept in the
// part-type catalogue, engine/operations/partcatalogue.cpp): the text the
// action settings window shows beside the verb button for the chosen part
// type ("einen Text", "Zeile Nr. X", ...). The texts are German and are
// translated when shown; in English they read in lower case because they
// continue the verb phrase in front of them ("Replace" + "a text").

#include "engine/operations/operationtypes.h"

#include <QtCore/QString>

namespace pyrax {

// True when `part` has an option caption: optUnKnown (whose caption is
// empty) and every part type but the reserved optTextAdjustLbPosBeforeAfter.
// False for a value that is no member.
bool HasOptionCaption(TOperationPartType part);

// The untranslated caption of `part`; empty for optUnKnown, for the reserved
// part type and for a value that is no member.
QString OptionCaptionText(TOperationPartType part);

// The translation context of `part`'s caption: the operation context where the
// caption is an operation's name with another plain meaning ("Wiederholen"),
// else empty.
QString OptionCaptionContext(TOperationPartType part);

// The caption of `part` in the current language: German as it is, English in
// lower case (TranslateOptionText, in the caption's context); empty where
// OptionCaptionText is empty.
QString GetOptionCaption(TOperationPartType part);

// An option text in the current language: German as it is, English through
// the translation manager (in `context`, if any) in lower case. Shared by the
// option captions and the entries of the option menus.
QString TranslateOptionText(const QString& german, const QString& context = {});

// Registers every option caption (in its context) with the translation manager (also done by
// the first use of the functions above; safe to call again).
void RegisterOptionCaptionTexts();

} // namespace pyrax
