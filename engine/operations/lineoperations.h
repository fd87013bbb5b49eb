#pragma once
// The operations that edit whole lines: replace, move, swap, indent, remove,
// insert and extract lines (operations otLinesReplace to otLinesExtract).
//
// Each class derives from its line worker and only fills the worker's
// descriptions from the action's settings, once, when it is created; the
// worker does all the editing. The settings are read during creation only and
// no copy is kept. Texts and lines taken from variables are taken then too,
// so an operation sees a variable as it was when its action started.
//
// An operation whose settings it cannot use (a part type its side does not
// take, data of another class, a stored operation that does not belong to the
// part) leaves the lines as they are: the worker's own defaults (line 1, say)
// never stand in for settings that are missing or damaged.
//
// An operation object serves one action on one text and is then thrown away.

#include "engine/operations/operationtypes.h"
#include "runtime/text/actions.h"
#include "runtime/text/lineslib.h"
#include "runtime/text/lineworkers.h"

#include <memory>

namespace pyrax {

class TLines;
class TSerData;
class TVariables;

// What every line operation adds to its worker: whether its settings were usable.
class TXTLineOperation : public IAmLineOperation {
public:
    // True when every settings part was of a kind the operation takes.
    bool IsUsable() const { return FUsable; }

protected:
    bool FUsable = false;
};

// Replaces lines (left part: which; right part: with what).
class TXTLineReplacer : public TLineReplacer, public TXTLineOperation {
public:
    // New lines expand variable references (with case) to the variables' whole content.
    TXTLineReplacer(const TSerData& left, const TSerData& right, const TVariables& variables);
    // Replace of the worker when usable.
    void EditLines(TLines& lines) override;
};

// Moves lines (left part: which; right part: to where).
class TXTLineMover : public TLineMover, public TXTLineOperation {
public:
    // Reads both parts.
    TXTLineMover(const TSerData& left, const TSerData& right);
    // Move of the worker when usable.
    void EditLines(TLines& lines) override;
};

// Swaps two blocks of lines.
class TXTLineSwapper : public TLineSwapper, public TXTLineOperation {
public:
    // Reads both parts.
    TXTLineSwapper(const TSerData& left, const TSerData& right);
    // Swap of the worker when usable.
    void EditLines(TLines& lines) override;
};

// Changes the indent of lines (left part: which; right part: how).
class TXTLineIndenter : public TLineIndenter, public TXTLineOperation {
public:
    // The text of a "like the line with text" indent expands variable
    // references as a whole text does (ignoring case).
    TXTLineIndenter(const TSerData& left, const TSerData& right, const TVariables& variables);
    // Indent of the worker when usable.
    void EditLines(TLines& lines) override;
};

// Removes lines.
class TXTLineDeleter : public TLineDeleter, public TXTLineOperation {
public:
    // The text of a repetitions part expands variable references (with case)
    // to the variables' whole content.
    TXTLineDeleter(const TSerData& settings, const TVariables& variables);
    // Delete of the worker when usable.
    void EditLines(TLines& lines) override;
};

// Inserts lines (left part: where; right part: what).
class TXTLineInserter : public TLineInserter, public TXTLineOperation {
public:
    // New lines expand variable references (with case) to the variables' whole content.
    TXTLineInserter(const TSerData& left, const TSerData& right, const TVariables& variables);
    // Insert of the worker when usable.
    void EditLines(TLines& lines) override;
};

// Keeps only the addressed lines.
class TXTLineExtractor : public TLineExtractor, public TXTLineOperation {
public:
    // Reads the part.
    explicit TXTLineExtractor(const TSerData& settings);
    // Extract of the worker when usable.
    void EditLines(TLines& lines) override;
};

// A new line operation for `op` (otLinesReplace to otLinesExtract) from the
// action's parts (not owned; null when missing). Null, so that the lines stay
// as they are, for any other operation, when a part the operation needs is
// missing, is of a part type its side does not take or of another data
// class, or when the operation cannot use it.
std::unique_ptr<IAmLineOperation> NewLineOperation(TOperationType op, const TSerData* left, const TSerData* right,
                                                   const TVariables& variables);

} // namespace pyrax
