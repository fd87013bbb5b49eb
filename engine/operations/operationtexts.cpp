/*
 * Holds the question and verb phrase of each wording key in a table indexed by ordinal, checked at
 * compile time for member order and completeness, and registers these texts and the operation
 * display names with the language manager. TOperationTexts copies the table into QStrings once,
 * and its Instance runs the registration first, so the first call of Instance or
 * GetOperationTypeText registers everything before any lookup. Looking up a key outside the enum
 * or ottUnknown returns an empty info, and the operation-name functions return an empty string for
 * values outside the enum.
 */
#include "engine/operations/operationtexts.h"

#include "engine/operations/operationcatalogue.h"
#include "runtime/system/rowcheck.h"
#include "runtime/system/translation.h"

#include <array>

namespace pyrax {
namespace {

using OT = TOperationType;
using OTT = TOperationTextType;

// The question and verb phrase of each wording key, by ordinal; ottUnknown
// has no wording.
struct TTextRow {
    OTT Key;
    // Caption is the question shown above a part and CbCatText the verb phrase, "" where a key has
    // none; both default to null, which the second check rejects for every row.
    const char16_t* Caption = nullptr;
    const char16_t* CbCatText = nullptr;
    // The translation context of both texts; only the repeater row sets one.
    const char16_t* Context = u"";
};

// Shared questions: the text, line-text and lines keys of the same action reuse one question, and
// only their verb phrases differ.
constexpr const char16_t* kReplaceWhat = u"Was soll ersetzt werden?";
constexpr const char16_t* kReplaceWith = u"Womit soll ersetzt werden?";
constexpr const char16_t* kInsertWhere = u"Wo soll eingefügt werden?";
constexpr const char16_t* kInsertWhat = u"Was soll eingefügt werden?";
constexpr const char16_t* kMoveWhat = u"Was soll verschoben werden?";
constexpr const char16_t* kMoveWhere = u"Wohin soll verschoben werden?";
constexpr const char16_t* kSwapWhat = u"Was soll vertauscht werden?";
constexpr const char16_t* kSwapWith = u"Womit soll vertauscht werden?";
constexpr const char16_t* kRemoveWhat = u"Was soll entfernt werden?";
constexpr const char16_t* kExtractWhat = u"Was soll extrahiert werden?";
constexpr const char16_t* kSaveWhat = u"Was soll gespeichert werden?";
constexpr const char16_t* kSaveWhere = u"Wohin soll gespeichert werden?";
constexpr const char16_t* kCaseWhat = u"Was soll anders geschrieben werden?";
constexpr const char16_t* kCaseHow = u"Wie soll geschrieben werden?";
constexpr const char16_t* kMultiReplace = u"Mehrfach-Ersetzen";
constexpr const char16_t* kCsvReplace = u"Ersetzen mit CSV-Datei";

// Sized by the member count, so a missing row leaves a value-initialised row at the end whose Key
// is ottUnknown (ordinal 0), which the order check below then reports at that index.
constexpr std::array<TTextRow, EnumCount<OTT>()> kTexts = { {
    { OTT::ottUnknown, u"", u"" },
    { OTT::ottTextReplace, kReplaceWhat, u"Ersetze" },
    { OTT::ottTextReplaceWith, kReplaceWith, u"Ersetze durch" },
    { OTT::ottTextInsertOn, kInsertWhere, u"Füge ein" },
    { OTT::ottTextInsert, kInsertWhat, u"Füge ein" },
    { OTT::ottTextMove, kMoveWhat, u"Verschiebe" },
    { OTT::ottTextMoveTo, kMoveWhere, u"Verschiebe" },
    { OTT::ottTextSwap, kSwapWhat, u"Vertausche" },
    { OTT::ottTextSwapWith, kSwapWith, u"Vertausche mit" },
    { OTT::ottTextRemove, kRemoveWhat, u"Entferne" },
    { OTT::ottTextExtract, kExtractWhat, u"Extrahiere" },
    { OTT::ottTextSave, kSaveWhat, u"Speichere" },
    { OTT::ottTextSaveTo, kSaveWhere, u"" },
    { OTT::ottTextChangeCase, kCaseWhat, u"Ändere" },
    { OTT::ottTextChangeCaseTo, kCaseHow, u"Schreibe" },
    { OTT::ottTextMultiReplace, kMultiReplace, u"" },
    { OTT::ottTextCsvReplace, kCsvReplace, u"" },
    { OTT::ottLineTextReplace, kReplaceWhat, u"Ersetze in jeder Zeile" },
    { OTT::ottLineTextReplaceWith, kReplaceWith, u"Ersetze durch" },
    { OTT::ottLineTextInsertOn, kInsertWhere, u"Füge ein in jeder Zeile" },
    { OTT::ottLineTextInsert, kInsertWhat, u"Füge ein" },
    { OTT::ottLineTextMove, kMoveWhat, u"Verschiebe in jeder Zeile" },
    { OTT::ottLineTextMoveTo, kMoveWhere, u"Verschiebe" },
    { OTT::ottLineTextSwap, kSwapWhat, u"Vertausche in jeder Zeile" },
    { OTT::ottLineTextSwapWith, kSwapWith, u"Vertausche mit" },
    { OTT::ottLineTextRemove, kRemoveWhat, u"Entferne in jeder Zeile" },
    { OTT::ottLineTextExtract, kExtractWhat, u"Extrahiere in jeder Zeile" },
    { OTT::ottLineTextSave, kSaveWhat, u"Speichere" },
    { OTT::ottLineTextSaveTo, kSaveWhere, u"" },
    { OTT::ottLineTextChangeCase, kCaseWhat, u"Ändere in jeder Zeile" },
    { OTT::ottLineTextChangeCaseTo, kCaseHow, u"Schreibe" },
    { OTT::ottLineTextMultiReplace, kMultiReplace, u"" },
    { OTT::ottLineTextCsvReplace, kCsvReplace, u"" },
    { OTT::ottLinesReplace, kReplaceWhat, u"Ersetze" },
    { OTT::ottLinesReplaceWith, kReplaceWith, u"Ersetze durch" },
    { OTT::ottLinesMove, kMoveWhat, u"Verschiebe" },
    { OTT::ottLinesMoveTo, kMoveWhere, u"Verschiebe" },
    { OTT::ottLinesSwap, kSwapWhat, u"Vertausche" },
    { OTT::ottLinesSwapWith, kSwapWith, u"Vertausche mit" },
    { OTT::ottLinesIndent, u"Was soll eingerückt werden?", u"Rücke ein" },
    { OTT::ottLinesIndentLike, u"Wie soll eingerückt werden?", u"Rücke ein" },
    { OTT::ottLinesRemove, kRemoveWhat, u"Entferne" },
    { OTT::ottLinesExtract, kExtractWhat, u"Extrahiere" },
    { OTT::ottLinesSaveTo, kSaveWhere, u"" },
    { OTT::ottLinesSave, kSaveWhat, u"Speichere" },
    { OTT::ottLinesInsertOn, kInsertWhere, u"Füge ein" },
    { OTT::ottLinesInsert, kInsertWhat, u"Füge ein" },
    { OTT::ottVariableSave, kSaveWhat, u"Speichere" },
    { OTT::ottVariableSaveTo, kSaveWhere, u"" },
    { OTT::ottConstantSave, kSaveWhat, u"Speichere" },
    { OTT::ottConstantSaveTo, kSaveWhere, u"" },
    { OTT::ottFileInfoSave, kSaveWhat, u"Speichere" },
    { OTT::ottFileInfoSaveTo, kSaveWhere, u"" },
    { OTT::ottFileContentSave, kSaveWhat, u"Speichere" },
    { OTT::ottFileContentSaveTo, kSaveWhere, u"" },
    { OTT::ottCurrentDateSave, kSaveWhat, u"Speichere" },
    { OTT::ottCurrentDateSaveTo, kSaveWhere, u"" },
    { OTT::ottLineFilter, u"Zeilenfilter", u"" },
    { OTT::ottTextFilter, u"Textfilter", u"" },
    { OTT::ottVariableFilter, u"Variablenfilter", u"" },
    { OTT::ottAreaLimiter, u"Aktionen nur auf Bereich anwenden", u"" },
    { OTT::ottVariableLimiter, u"Aktionen nur auf Variableninhalt anwenden", u"" },
    { OTT::ottRepeater, u"Wiederholen", u"", kOperationContext },
    { OTT::ottChangeEncoding, u"Dateikodierung ändern", u"" },
    { OTT::ottChangeLineBreaks, u"Zeilenumbruchskodierung ändern", u"" },
} };

// Compile-time checks, each naming the first bad row (runtime/system/rowcheck.h).
constexpr OTT MemberAt(int index)
{
    // A negative index yields ottUnknown, so the report below can be instantiated for any index
    // FirstBadRow returns.
    return index < 0 ? OTT::ottUnknown : kTexts[static_cast<std::size_t>(index)].Key;
}

constexpr int kRowOutOfOrder =
    FirstBadRow(kTexts, [](const TTextRow& row, int index) { return static_cast<int>(row.Key) != index; });
// The member here comes from the index, not from the row, since the row at that index holds the
// wrong key: a missing row at index 5 reports the member with ordinal 5.
static_assert(ReportBadRow<kRowOutOfOrder, static_cast<OTT>(kRowOutOfOrder)>(),
              "wording row out of member order, or missing: Member's row belongs at Index");

constexpr int kQuestionMissing = FirstBadRow(kTexts, [](const TTextRow& row, int) {
    const bool none = row.Caption == nullptr || row.Caption[0] == u'\0';
    // The question must be present for every key but ottUnknown and absent for ottUnknown; the
    // verb phrase may be "" but not null.
    return none != (row.Key == OTT::ottUnknown) || row.CbCatText == nullptr;
});
static_assert(ReportBadRow<kQuestionMissing, MemberAt(kQuestionMissing)>(),
              "wording row: the question or the verb phrase (\"\" for none) is missing, or ottUnknown has a question");

QString FromTable(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Returned by GetTextInfo for keys without wording, so that call returns a reference to a static
// object in that case too.
const TOperationTextInfo kNoTextInfo;

} // namespace

void RegisterOperationTexts()
{
    auto& manager = TLanguageManager::Instance();
    for (const TOperationInfo& row : OperationCatalogue()) {
        // Rows with an empty Name, such as one left at its default, are skipped.
        if (row.Name[0] != u'\0')
            manager.Add(FromTable(row.Name), FromTable(row.NameContext));
    }
    for (const TTextRow& row : kTexts) {
        // Question and verb phrase are registered under the row's context; an empty text, such as
        // a verb phrase of "", is skipped.
        if (row.Caption[0] != u'\0')
            manager.Add(FromTable(row.Caption), FromTable(row.Context));
        if (row.CbCatText[0] != u'\0')
            manager.Add(FromTable(row.CbCatText), FromTable(row.Context));
    }
}

TOperationTexts::TOperationTexts()
{
    // FInfos is filled by each row's key ordinal, which the order check makes equal to the row's
    // index.
    for (const TTextRow& row : kTexts)
        FInfos[static_cast<int>(row.Key)] = { FromTable(row.Caption), FromTable(row.CbCatText),
                                              FromTable(row.Context) };
}

const TOperationTexts& TOperationTexts::Instance()
{
    // C++ runs a static local's initialiser once, even with concurrent first callers, so
    // registration happens once and before the instance is built.
    static const TOperationTexts instance = [] {
        RegisterOperationTexts();
        return TOperationTexts();
    }();
    return instance;
}

bool TOperationTexts::HasTextInfo(TOperationTextType key) const
{
    const int ordinal = static_cast<int>(key);
    // ottUnknown counts as having no wording even though it has a row.
    return EnumOrdinalValid<OTT>(ordinal) && key != OTT::ottUnknown;
}

const TOperationTextInfo& TOperationTexts::GetTextInfo(TOperationTextType key) const
{
    // A key outside the enum, e.g. a value cast from a larger integer, returns the empty info
    // instead of indexing FInfos.
    if (!HasTextInfo(key))
        return kNoTextInfo;
    return FInfos[static_cast<int>(key)];
}

QString GetOperationTypeText(TOperationType op)
{
    const int ordinal = static_cast<int>(op);
    // otUnknown returns an empty name before the catalogue is read.
    if (!EnumOrdinalValid<OT>(ordinal) || op == OT::otUnknown)
        return {};
    // The returned instance is not needed; the call comes before Tr so that the name has already
    // been added to the language manager.
    TOperationTexts::Instance(); // registers the names on first use
    const TOperationInfo& row = GetOperationInfo(op);
    // The name is translated under its own context, e.g. under an empty context when NameContext
    // is "".
    return Tr(FromTable(row.Name), FromTable(row.NameContext));
}

QString GetOperationTypeContext(TOperationType op)
{
    const int ordinal = static_cast<int>(op);
    // Unlike the name lookup, otUnknown passes this check and returns its row's context.
    if (!EnumOrdinalValid<OT>(ordinal))
        return {};
    return FromTable(GetOperationInfo(op).NameContext);
}

} // namespace pyrax
