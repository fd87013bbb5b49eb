#pragma once
// The line workers that delete, extract, insert and replace whole lines of a
// TLines. They address lines as lineslib.h does, keep the text's final break
// or its lack of one, and change the TLines in place. A removed line hands the
// lines hidden behind it to the line before it (or to the head line), so that
// removing an active line filter restores them.
//
// Each worker builds the new line list in one pass and moves line ownership,
// so a million lines cost a million moves, however many lines change.

#include "runtime/text/lineslib.h"

#include <QtCore/QString>

#include <cstdint>

namespace pyrax {

// --- Delete -------------------------------------------------------------------

class TLineDeleteInfo : public TRangeAndFilterInfo {
public:
    TLineDeleteOperation FDeleteOperation = TLineDeleteOperation::ldoDeleteLineNumber;
    TTrimType FTrimType = TTrimType::trtBoth;
    std::int32_t FMaxRepetitions = 1;
    QString FText;

    // The ascending indexes of the lines FDeleteOperation removes.
    TIntArray GetLinesToDelete(const TLines& lines) const;
};

class TLineDeleter {
public:
    TLineDeleteInfo FDeleteInfo;

    // Removes the lines of GetLinesToDelete. Returns `lines`.
    TLines& Delete(TLines& lines) const;
};

// --- Extract ------------------------------------------------------------------

class TLineExtractInfo : public TRangeAndFilterInfo {
public:
    TLineExtractOperation FExtractOperation = TLineExtractOperation::leoExtractLineNumber;

    // The ascending indexes of the lines FExtractOperation keeps.
    TIntArray GetLinesToKeep(const TLines& lines) const;
};

class TLineExtractor {
public:
    TLineExtractInfo FExtractInfo;

    // Removes every line that GetLinesToKeep does not name (all of them when it
    // names none). Returns `lines`.
    TLines& Extract(TLines& lines) const;
};

// --- Insert -------------------------------------------------------------------

class TLineInsertInfo : public TRangeAndFilterInfo {
public:
    TLineInsertOperation FInsertOperation = TLineInsertOperation::linInsertOnLineNumber;
    TRelativePosition FRelPos = TRelativePosition::repBefore;

    // The ascending positions to insert at (before the line of that index; the
    // line count stands for behind the last line). A position outside the text
    // is dropped.
    TIntArray GetInsertPositions(const TLines& lines) const;
};

class TLineInsertPatternInfo : public TRangeAndFilterInfo {
public:
    TLineInsertPattern FInsertPattern = TLineInsertPattern::lipInsertNewLines;
    QString FNewLineText;
    TLines FLines;
};

class TLineInserter {
public:
    TLineInsertInfo FInsertInfo;
    TLineInsertPatternInfo FInsertPatternInfo;

    // Inserts, at every position, copies of a range of the text (taken before
    // any insertion; nothing when it is not valid), the lines of FNewLineText or
    // those of FLines. Returns `lines`.
    TLines& Insert(TLines& lines) const;
};

// --- Replace ------------------------------------------------------------------

class TLineReplaceInfo : public TRangeAndFilterInfo {
public:
    TLineReplaceOperation FReplaceOperation = TLineReplaceOperation::lroReplaceLineNumber;

    // The ranges to replace, ascending and disjoint: each filtered line on its
    // own, or the valid ones among the ranges of the operation.
    std::vector<TRange> GetTargets(const TLines& lines) const;
};

class TLineReplaceWithInfo : public TRangeAndFilterInfo {
public:
    TLineReplaceWithOperation FReplaceWithOperation = TLineReplaceWithOperation::lrwReplaceWithNewLines;
    QString FNewLineText;
    TLines FLines;
};

class TLineReplacer {
public:
    TLineReplaceInfo FReplaceInfo;
    TLineReplaceWithInfo FReplaceWithInfo;

    // Replaces every target by the replacement lines: copies of a range of the
    // text (taken before any change; nothing happens when it is not valid), the
    // lines of FNewLineText or those of FLines. No replacement lines remove
    // the targets. Returns `lines`.
    TLines& Replace(TLines& lines) const;
};

} // namespace pyrax
