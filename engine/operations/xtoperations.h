#pragma once
// The executable operations of actions: one factory turns an action's
// operation and settings data into an operation object for one text.
//
// Text operations (replace, insert, move, swap, remove, extract, change case,
// multi-replace, CSV replace; operations 1 to 9 on the whole text, 11 to 19 on
// the text of each line) wrap the text workers: they only fill a worker's
// description from the settings and run it. Every operation works on private
// copies of the settings, made when it is created, so a settings frame that
// changes while a run is going on does not reach it.
//
// Search and insert texts of the settings may refer to variables ("{Variable1}"
// or "{name}"); they are expanded for each line (or once for the whole text)
// from the run's TVariables. A text that refers to a variable without a value
// for that line leaves the line (or the whole text) unchanged.
//
// The save-to-variable operations of the text and of lines (27 to 29) come
// from here too and write the run's variables; the others (30 to 34) need the
// run's context and come from CreateVariableOperation (variableoperations.h).
//
// An operation object serves one action on one text and is then thrown away;
// it keeps a reference to the run's variables, which must outlive it.

#include "engine/operations/operationtypes.h"
#include "runtime/system/result.h"
#include "runtime/text/actions.h"
#include "runtime/text/stringutils.h"

#include <cstdint>
#include <memory>

namespace pyrax {

class TCsvData;
class TSerData;
class TVariables;

// Why the terms of a CSV replace cannot be read.
enum class TCsvTermsFailure : std::uint8_t {
    ctfNone,
    ctfNotFound,    // no such file
    ctfIsFolder,    // a folder
    ctfNotRegular,  // a pipe, socket or device
    ctfTooLarge,    // more than kMaxCsvFileBytes
    ctfUnreadable,  // the system refused
    ctfNoDelimiter, // no delimiter chosen
    ctfShortRow,    // a row lacks a column of a column pair (the text: its number from 1)
    ctfNoMemory,    // not enough memory for the terms
};

// Reads the terms of the CSV file that `data` names into the program-wide
// store where every CSV replace with the same settings finds them, so a run
// reads each file once, before its workers start, and they share the terms
// read-only. A failure's text is the system's reason where there is one.
TResult<void, TCsvTermsFailure> LoadCsvTerms(const TCsvData& data);

// What an operation is built from: the action's operation and its two
// settings parts (not owned; null when the action has no such part).
struct TActionSettings {
    TOperationType Operation = TOperationType::otUnknown;
    const TSerData* Left = nullptr;
    const TSerData* Right = nullptr;
};

// A new text operation for `settings` (operations 1 to 9, 11 to 19, 27 and 28), for a
// text whose line break is `lineBreak`. Null, so that the text stays as it
// is, for any other operation, for the reserved line-break positions (10),
// and when a part the operation needs is missing, of a part type the
// operation does not take, or of the wrong data class.
std::unique_ptr<IAmTextOperation> CreateTextOperation(const TActionSettings& settings, TLineBreak lineBreak,
                                                      TVariables& variables);

// A new line operation for `settings` (operations 20 to 26 and 29); null for
// any other operation and for settings it cannot use.
std::unique_ptr<IAmLineOperation> CreateLineOperation(const TActionSettings& settings, TVariables& variables);

} // namespace pyrax
