/*
 * One frame serves several text options: a label, a term editor and both occurrence sub-frames are
 * always created, and FType decides at construction which of them show and which occurrence frame
 * LoadData and SaveData use. For tooSimpleOcsRegexOnly, the whole-words box stays hidden, while
 * the case box and the simple occurrence appear only while regex is on. UpdateVisibility reapplies
 * this on each regex switch.
 */
#include "ui/frames/textocs.h"

#include "ui/frames/ocrcomplete.h"
#include "ui/frames/ocrsimple.h"
#include "ui/frames/termeditor.h"

#include "kit/base/dpi.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

TFrameTextOcs::TFrameTextOcs(TOperationPartType partType, TTextOcsType type, TTextOcsLines lines)
    : TSettingsFrameOf(partType)
    , FType(type)
{
    FDescr = new QLabel(QStringLiteral("Text:"), this);
    FDescr->setObjectName(QStringLiteral("lblDescr"));
    FTerm = new TTermEditor(this);
    FTerm->setObjectName(QStringLiteral("pnlText"));
    FTerm->SetMultiLine(lines == TTextOcsLines::tolMultiLine);
    // The buddy is whichever edit the term editor uses for its line mode.
    FDescr->setBuddy(FTerm->MultiLine() ? static_cast<QWidget*>(FTerm->Memo()) : FTerm->SingleEdit());
    FOcrComplete = new TFrameOcrComplete(this);
    FOcrComplete->setObjectName(QStringLiteral("FrameOcrComplete1"));
    FOcrSimple = new TFrameOcrSimple(this);
    FOcrSimple->setObjectName(QStringLiteral("FrameOcrSimple1"));

    auto* layout = new QVBoxLayout(this);
    const int gap = ScaleForDpi(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(FDescr);
    // A memo takes the spare height; a one-line edit does not, and the stretch added at the end
    // takes it instead.
    layout->addWidget(FTerm, FTerm->MultiLine() ? 1 : 0);
    layout->addWidget(FOcrComplete);
    layout->addWidget(FOcrSimple);
    if (!FTerm->MultiLine())
        layout->addStretch(1);

    const bool regexOnly = type == TTextOcsType::tooSimpleOcsRegexOnly;
    // tooNoControls hides all of the term's switches.
    FTerm->ButtonPanel()->setHidden(type == TTextOcsType::tooNoControls);
    FTerm->SetWholeWordsFollowsRegex(!regexOnly);
    FTerm->SetRegexEditing(regexOnly);
    FOcrComplete->setHidden(type != TTextOcsType::tooAllOcs);
    // The simple occurrence shows for tooSimpleOcs and for the regex-only type, until
    // UpdateVisibility hides it; tooAllOcs shows only the complete one, and tooNoControls shows
    // neither.
    FOcrSimple->setHidden(type != TTextOcsType::tooSimpleOcs && !regexOnly);

    ReportChanges(FTerm, &TTermEditor::Edited);
    connect(FTerm, &TTermEditor::RegexChanged, this, [this] {
        UpdateVisibility();
        ValuesChanged();
    });
    ReportChanges(FOcrComplete);
    ReportChanges(FOcrSimple);
    Reset();
}

void TFrameTextOcs::ResetData()
{
    FTerm->Clear();
    FOcrComplete->Reset();
    FOcrSimple->Reset();
}

void TFrameTextOcs::LoadData(const TTextOcsData& stored)
{
    // Resetting first also clears the occurrence frame that is not loaded.
    ResetData();
    FTerm->SetText(stored.FText);
    FTerm->SetCaseSensitive(!stored.FIgnoreCase);
    FTerm->SetWholeWords(stored.FWholeWords);
    FTerm->SetRegex(stored.FRegex);
    const TOccurenceInfo occurrence{ stored.FOcrType, stored.FOcrIndex };
    // Only the frame matching FType gets the occurrence; every type but tooAllOcs uses the simple
    // one.
    if (FType == TTextOcsType::tooAllOcs)
        FOcrComplete->SetOcrInfo(occurrence);
    else
        FOcrSimple->SetOcrInfo(occurrence);
}

void TFrameTextOcs::SaveData(TTextOcsData& stored)
{
    stored.FText = FTerm->Text();
    stored.FIgnoreCase = !FTerm->CaseSensitive();
    stored.FWholeWords = FTerm->WholeWords();
    stored.FRegex = FTerm->Regex();
    // Read from the same frame that LoadData fills, so the choice round-trips.
    const TOccurenceInfo occurrence =
        FType == TTextOcsType::tooAllOcs ? FOcrComplete->OcrInfo() : FOcrSimple->OcrInfo();
    stored.FOcrType = occurrence.FOcrType;
    stored.FOcrIndex = occurrence.FOcrIndex;
}

void TFrameTextOcs::UpdateVisibility()
{
    if (FType != TTextOcsType::tooSimpleOcsRegexOnly)
        return;
    // Case and occurrence only matter to a regular expression here.
    const bool regex = FTerm->Regex();
    FTerm->WholeWordsBox()->setHidden(true);
    FTerm->CaseBox()->setHidden(!regex);
    FOcrSimple->setHidden(!regex);
}

} // namespace pyrax
