#pragma once
// The input restrictions of the one-line edits, as a pure function over the
// text and the caret, and the balloon texts that explain a refused input.
//
// The file-name restriction is an input convenience: it keeps a user from
// typing characters a file name may not hold. It is no guard for paths built
// from the name; callers that build paths check the name themselves.

#include "runtime/system/translation.h"

#include <QtCore/QString>

namespace pyrax {

struct TInputRestrictions {
    bool OnlyFileNames = false; // < > ? " : | \ / * are removed
    bool OnlyLetters = false;   // only A to Z remain, upper-cased
    bool OnlyNumbers = false;   // only the digits 0 to 9 remain
};

// Which explanation a restriction asks for.
enum class TBalloonKind { bkNone, bkFileName, bkLetters, bkNumbers };

struct TRestrictedInput {
    QString Text;
    int Caret = 0; // 0-based, between 0 and Text.size()
    TBalloonKind Balloon = TBalloonKind::bkNone;
    bool operator==(const TRestrictedInput&) const = default;
};

// Applies the first restriction that is on, in the order file names, letters,
// numbers; `caret` is the 0-based caret in `text`. The caret keeps its place
// in the text: it moves back by the characters removed before it.
// - File names: when the text holds a control character or one of the nine
//   characters above, the nine are removed (control characters stay) and
//   the balloon is bkFileName.
// - Letters: a to z become A to Z (an ASCII mapping, so "ß" never turns into
//   "SS"), every other character outside A to Z is dropped; bkLetters when a
//   character was dropped (not for a mere change of case).
// - Numbers: every character outside 0 to 9 is dropped; bkNumbers when one was.
TRestrictedInput RestrictInput(const QString& text, int caret, const TInputRestrictions& restrictions);

// The balloon's title, translated: " " + "Unzulässiges Zeichen".
QString BalloonTitle();
// The balloon's text for `kind`, translated; empty for bkNone. The file-name
// text ends in a line that lists the nine characters.
QString BalloonText(TBalloonKind kind);

// Registers the edits' German texts.
void RegisterEditTexts(TLanguageManager& manager = TLanguageManager::Instance());

} // namespace pyrax
