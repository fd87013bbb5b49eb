/*
 * Builds a single memo under a "Text:" label, framed by a panel with a one-pixel DPI-scaled
 * border, and maps it to FText of TTextOcsData. Loading writes to the memo only when the stored
 * text differs, and saving passes the memo's text through TextWithCrLf.
 */
#include "ui/frames/text.h"

#include "kit/base/dpi.h"
#include "kit/edits/memo.h"
#include "kit/panels/gradientpanel.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

TFrameText::TFrameText(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    auto* descr = new QLabel(QStringLiteral("Text:"), this);
    descr->setObjectName(QStringLiteral("lblDescr"));
    auto* textPanel = new QWidget(this);
    textPanel->setObjectName(QStringLiteral("pnlText"));
    auto* memoPanel = new TVYXPanel(textPanel);
    memoPanel->setObjectName(QStringLiteral("pnlMemo"));
    FMemo = new TSynEditMemo(memoPanel);
    FMemo->setObjectName(QStringLiteral("edtText"));
    FMemo->setMinimumHeight(ScaleForDpi(48));
    descr->setBuddy(FMemo);

    const int border = ScaleForDpi(1);
    auto* memoLayout = new QVBoxLayout(memoPanel);
    memoLayout->setContentsMargins(border, border, border, border);
    memoLayout->addWidget(FMemo);
    auto* textLayout = new QVBoxLayout(textPanel);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(memoPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    layout->addWidget(descr);
    layout->addWidget(textPanel, 1);

    // Every edit of the memo is reported as a change of the frame's values.
    ReportChanges(FMemo, &QsciScintilla::textChanged);
}

void TFrameText::ResetData()
{
    FMemo->clear();
}

void TFrameText::LoadData(const TTextOcsData& stored)
{
    // Skipping an equal text avoids a setText, which would emit textChanged and so report a change
    // that did not happen.
    if (FMemo->text() != stored.FText)
        FMemo->setText(stored.FText);
}

void TFrameText::SaveData(TTextOcsData& stored)
{
    stored.FText = TextWithCrLf(FMemo->text());
}

} // namespace pyrax
