#pragma once
// The German wording that the engine needs without a window: the display name
// of every operation (kept in its row of operationcatalogue.cpp), and for each
// wording key the question shown above a part of an action and the verb phrase
// of its option button. Every text is
// registered with the translation manager once, at first use; names are
// fetched translated, the question and verb untranslated (the window
// translates them when it shows them).

#include "engine/operations/operationtypes.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QString>

namespace pyrax {

// The wording key of one part of an action; the action list chooses the key of
// the left and of the right part from the action's operation.
// clang-format off
#define PYRAX_OPERATION_TEXT_TYPE_MEMBERS(X)                                                \
    X(ottUnknown)                                                                           \
    X(ottTextReplace) X(ottTextReplaceWith) X(ottTextInsertOn) X(ottTextInsert)            \
    X(ottTextMove) X(ottTextMoveTo) X(ottTextSwap) X(ottTextSwapWith) X(ottTextRemove)     \
    X(ottTextExtract) X(ottTextSave) X(ottTextSaveTo) X(ottTextChangeCase)                 \
    X(ottTextChangeCaseTo) X(ottTextMultiReplace) X(ottTextCsvReplace)                     \
    X(ottLineTextReplace) X(ottLineTextReplaceWith) X(ottLineTextInsertOn)                 \
    X(ottLineTextInsert) X(ottLineTextMove) X(ottLineTextMoveTo) X(ottLineTextSwap)        \
    X(ottLineTextSwapWith) X(ottLineTextRemove) X(ottLineTextExtract) X(ottLineTextSave)   \
    X(ottLineTextSaveTo) X(ottLineTextChangeCase) X(ottLineTextChangeCaseTo)               \
    X(ottLineTextMultiReplace) X(ottLineTextCsvReplace)                                     \
    X(ottLinesReplace) X(ottLinesReplaceWith) X(ottLinesMove) X(ottLinesMoveTo)            \
    X(ottLinesSwap) X(ottLinesSwapWith) X(ottLinesIndent) X(ottLinesIndentLike)            \
    X(ottLinesRemove) X(ottLinesExtract) X(ottLinesSaveTo) X(ottLinesSave)                 \
    X(ottLinesInsertOn) X(ottLinesInsert)                                                   \
    X(ottVariableSave) X(ottVariableSaveTo) X(ottConstantSave) X(ottConstantSaveTo)        \
    X(ottFileInfoSave) X(ottFileInfoSaveTo) X(ottFileContentSave) X(ottFileContentSaveTo)  \
    X(ottCurrentDateSave) X(ottCurrentDateSaveTo)                                           \
    X(ottLineFilter) X(ottTextFilter) X(ottVariableFilter) X(ottAreaLimiter)               \
    X(ottVariableLimiter) X(ottRepeater) X(ottChangeEncoding) X(ottChangeLineBreaks)
// clang-format on
PYRAX_ENUM(TOperationTextType, PYRAX_OPERATION_TEXT_TYPE_MEMBERS)

// The translation context of the operation names that mean something else as
// plain texts ("Wiederholen" is the operation "Repeat", the plain text the
// button "Retry").
inline constexpr char16_t kOperationContext[] = u"Operation";

// The wording of one key, untranslated.
struct TOperationTextInfo {
    // The question shown as the description line above the part's settings frame.
    QString FCaption;
    // The verb phrase in front of the chosen option; empty where the part has
    // no option button.
    QString FCbCatText;
    // The translation context of both texts (empty: none); pass it with them
    // to the translation manager.
    QString FContext;
};

// The wording of every key except ottUnknown. Read-only after creation, so it
// may be read from any thread.
class TOperationTexts {
public:
    // The program-wide instance; its first use registers every text of the
    // operation wording with the translation manager.
    static const TOperationTexts& Instance();

    // True when `key` has an entry (every member but ottUnknown).
    bool HasTextInfo(TOperationTextType key) const;
    // The untranslated wording of `key`; empty texts for ottUnknown and for a
    // value that is no member.
    const TOperationTextInfo& GetTextInfo(TOperationTextType key) const;

private:
    TOperationTexts();
    TOperationTextInfo FInfos[EnumCount<TOperationTextType>()];
};

// The translated display name of `op`; empty for otUnknown and for a value
// that is no member.
QString GetOperationTypeText(TOperationType op);

// The translation context of `op`'s display name: kOperationContext where the
// German name has another meaning as a plain text, else empty.
QString GetOperationTypeContext(TOperationType op);

// Registers every text of the operation wording with the translation manager
// (done by the first use of the functions above; safe to call again).
void RegisterOperationTexts();

} // namespace pyrax
