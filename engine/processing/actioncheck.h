#pragma once
// Whether the checked actions of a list can do what they say, asked once
// before a run reads any file: an action whose regular expression or
// replacement template is invalid, whose CSV or variable file is missing,
// unreadable, not a regular file or too large, whose stored text does not
// decode, or whose part is missing or of an unknown type would otherwise do
// nothing, file after file, and the run would pass for a success.
//
// Checking a CSV replace reads its file into the program-wide store of CSV
// terms, so the run's workers find it there and share it.

#include <QtCore/QString>

#include <vector>

namespace pyrax {

class TSerInfoList;

// One action that cannot do what it says.
struct TActionProblem {
    // The action as the user knows it: its caption and its operation's name.
    QString Action;
    QString Operation;
    // Why, in the current language.
    QString Reason;
};

// The problems of the checked actions of `list` (and of the checked actions
// below them), in list order; empty when every one can run.
std::vector<TActionProblem> CheckActions(const TSerInfoList& list);

// The report line of a problem ("Aktion „caption“ (operation): reason").
QString ActionProblemLine(const TActionProblem& problem);

// Registers the texts of the check (once).
void RegisterActionCheckTexts();

} // namespace pyrax
