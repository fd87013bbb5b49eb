/*
 * Builds and drives the settings frame for a text part placed by search terms. The position frame
 * holds the relative position and the single term; for between and from-to, two
 * term-and-occurrence frames sit on the pages of a two-term pager that also carries the
 * repetition. UpdateLayout picks from the position which of these is shown and where the stretch
 * goes, and runs after construction, reset, load, language change and every change. LoadData
 * resets and then fills only the controls of the stored mode. SaveData writes that mode's fields
 * back, with the ignore-case flags stored as the negation of each editor's case-sensitive switch.
 */
#include "ui/frames/textpartword.h"

#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"
#include "ui/frames/reltextpos.h"
#include "ui/frames/termeditor.h"
#include "ui/frames/textocrsimple.h"
#include "ui/frames/twotermpager.h"

#include "kit/base/dpi.h"

#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using P = TOperationPartType;

// The first term's occurrence as the data stores it.
TOccurenceInfo FirstOccurrence(const TTextPartWordData& stored)
{
    return { stored.FOcrType, stored.FOcrIndex };
}

} // namespace

TFrameTextPartWord::TFrameTextPartWord(TOperationPartType partType, bool multiLine, bool showRepetitionTab)
    : TSettingsFrameOf(partType)
{
    FRelPos = new TFrameRelTextPos(this);
    // The multi-line choice goes to all three term editors: the single term in the position frame
    // and the term on each page.
    FRelPos->Term()->SetMultiLine(multiLine);
    FTerm1 = new TFrameTextOcrSimple;
    FTerm1->setObjectName(QStringLiteral("FrameTextOcrSimple1"));
    FTerm1->Term()->SetMultiLine(multiLine);
    FTerm2 = new TFrameTextOcrSimple;
    FTerm2->setObjectName(QStringLiteral("FrameTextOcrSimple2"));
    FTerm2->Term()->SetMultiLine(multiLine);
    FTerm2->SetFirstPart(false);
    // "Text %s1" is the caption template that SetCaptions fills with "1" and "2".
    FPager = new TTwoTermPager(FTerm1, FTerm2, QStringLiteral("Text %s1"), this);
    FPager->SetRepetitionShown(showRepetitionTab);
    FOcrSimple = new TFrameOcrSimple(this);
    FOcrSimple->setObjectName(QStringLiteral("FrameOcrSimple1"));
    FOcrComplete = new TFrameOcrComplete(this);
    FOcrComplete->setObjectName(QStringLiteral("FrameOcrComplete1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    // The position frame and the pager both start with stretch 1; UpdateLayout then gives the
    // height to whichever of them is in use.
    layout->addWidget(FRelPos, 1);
    layout->addWidget(FPager, 1);
    layout->addWidget(FOcrSimple);
    layout->addWidget(FOcrComplete);

    // These four insert and move part types drop the including positions from the position list.
    if (partType == P::optInsertTextOnBeforeOrAfterText || partType == P::optInsertLineTextOnBeforeOrAfterText
        || partType == P::optMoveTextToBeforeOrAfterText || partType == P::optMoveLineTextToBeforeOrAfterText)
        FRelPos->RemoveIncludingItems();
    for (TSubFrame* part :
         std::initializer_list<TSubFrame*>{ FRelPos, FTerm1, FTerm2, FPager, FOcrSimple, FOcrComplete })
        ReportChanges(part);
    UpdateLayout();
}

bool TFrameTextPartWord::OffersAllOccurrences() const
{
    // Only the two insert types count all occurrences through the complete frame; the move types
    // keep the simple one.
    return GetOpPartType() == P::optInsertTextOnBeforeOrAfterText
           || GetOpPartType() == P::optInsertLineTextOnBeforeOrAfterText;
}

void TFrameTextPartWord::UpdateLayout()
{
    const TRelativePosition position = FRelPos->RelativePos();
    const bool twoTerms = IsTwoTermPosition(position);
    if (OffersAllOccurrences())
        ShowTermMode(twoTerms, FPager, FOcrComplete, FOcrSimple);
    else
        ShowTermMode(twoTerms, FPager, FOcrSimple, FOcrComplete);
    // The position row keeps its height between two terms; the pages take
    // the rest.
    if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout())) {
        layout->setStretchFactor(FRelPos, twoTerms ? 0 : 1);
        layout->setStretchFactor(FPager, twoTerms ? 1 : 0);
    }
    if (twoTerms)
        FPager->SetCaptions(position);
    FRelPos->UpdateVisibility();
}

void TFrameTextPartWord::UpdateLanguage()
{
    UpdateLayout();
}

void TFrameTextPartWord::ResetData()
{
    FRelPos->Reset();
    FOcrSimple->Reset();
    FOcrComplete->Reset();
    FTerm1->Reset();
    FTerm2->Reset();
    // No continuation, with a count of 1 ready for "X times".
    FPager->SetRepetition(TWorkAreaRepetition::warNone, 1);
    UpdateLayout();
}

void TFrameTextPartWord::LoadData(const TTextPartWordData& stored)
{
    // Resetting first leaves the controls of the mode not loaded at their defaults.
    ResetData();
    FRelPos->SetRelativePos(stored.FRelativePos);
    if (IsTwoTermPosition(stored.FRelativePos)) {
        // The stored ignore-case flag is inverted into the editor's case-sensitive switch:
        // FIgnoreCase true gives a case-insensitive term.
        const auto loadTerm = [](TFrameTextOcrSimple* term, const QString& text, bool ignoreCase, bool wholeWords,
                                 bool regex, const TOccurenceInfo& occurrence) {
            term->Term()->SetText(text);
            term->Term()->SetCaseSensitive(!ignoreCase);
            term->Term()->SetWholeWords(wholeWords);
            term->Term()->SetRegex(regex);
            term->SetOcrInfo(occurrence);
        };
        // The first page takes the unsuffixed fields and the second page the fields ending in "2".
        loadTerm(FTerm1, stored.FSearchWord, stored.FIgnoreCase, stored.FWholeWords, stored.FRegex,
                 FirstOccurrence(stored));
        loadTerm(FTerm2, stored.FSearchWord2, stored.FIgnoreCase2, stored.FWholeWords2, stored.FRegex2,
                 { stored.FOcrType2, stored.FOcrIndex2 });
        FPager->SetRepetition(stored.FRepetition, stored.FRepetitionCount);
    } else {
        // In one-term mode the term lives in the position frame, not on a page.
        TTermEditor* term = FRelPos->Term();
        term->SetText(stored.FSearchWord);
        term->SetCaseSensitive(!stored.FIgnoreCase);
        term->SetWholeWords(stored.FWholeWords);
        term->SetRegex(stored.FRegex);
        if (OffersAllOccurrences())
            FOcrComplete->SetOcrInfo(FirstOccurrence(stored));
        else
            FOcrSimple->SetOcrInfo(FirstOccurrence(stored));
    }
    UpdateLayout();
}

void TFrameTextPartWord::SaveData(TTextPartWordData& stored)
{
    stored.FRelativePos = FRelPos->RelativePos();
    if (IsTwoTermPosition(stored.FRelativePos)) {
        const auto saveTerm = [](const TFrameTextOcrSimple* term, QString& text, bool& ignoreCase, bool& wholeWords,
                                 bool& regex, TOccurrenceType& type, std::int32_t& index) {
            text = term->Term()->Text();
            // The case-sensitive switch is inverted back into the stored ignore-case flag.
            ignoreCase = !term->Term()->CaseSensitive();
            wholeWords = term->Term()->WholeWords();
            regex = term->Term()->Regex();
            const TOccurenceInfo occurrence = term->OcrInfo();
            type = occurrence.FOcrType;
            index = occurrence.FOcrIndex;
        };
        saveTerm(FTerm1, stored.FSearchWord, stored.FIgnoreCase, stored.FWholeWords, stored.FRegex, stored.FOcrType,
                 stored.FOcrIndex);
        saveTerm(FTerm2, stored.FSearchWord2, stored.FIgnoreCase2, stored.FWholeWords2, stored.FRegex2,
                 stored.FOcrType2, stored.FOcrIndex2);
        // The count is written only for "X times"; with "alle" or no continuation the stored count
        // stays.
        FPager->SaveRepetition(stored.FRepetition, stored.FRepetitionCount);
        return;
    }
    // In one-term mode the second term's fields and FRepetitionCount are left as stored.
    const TTermEditor* term = FRelPos->Term();
    stored.FSearchWord = term->Text();
    stored.FIgnoreCase = !term->CaseSensitive();
    stored.FWholeWords = term->WholeWords();
    stored.FRegex = term->Regex();
    const TOccurenceInfo occurrence = OffersAllOccurrences() ? FOcrComplete->OcrInfo() : FOcrSimple->OcrInfo();
    stored.FOcrType = occurrence.FOcrType;
    stored.FOcrIndex = occurrence.FOcrIndex;
    // One-term mode always saves no continuation: data loaded with "X times" and 9, then switched
    // to "bis", saves warNone and keeps the count 9.
    stored.FRepetition = TWorkAreaRepetition::warNone;
}

void TFrameTextPartWord::UpdateVisibility()
{
    UpdateLayout();
}

void TFrameTextPartWord::AdjustOnChange()
{
    UpdateLayout();
}

} // namespace pyrax
