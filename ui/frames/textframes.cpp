/*
 * Three frames built on TBoundFrameOf: each makes its labels and controls with the New* helpers,
 * binds each control to a field of its data type with Bind, and lays them out with AddWidget and
 * AddRow. Both SaveData overrides first let the base copy the bound values and then correct them:
 * line breaks are stripped from the prefix and suffix, and the BOM flag is cleared for every code
 * page but UTF-8. The encoding frame fills its drop-down through an item filler handed to the
 * base.
 */
#include "ui/frames/textframes.h"

#include "kit/base/controltranslation.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/pmitemdata.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "kit/edits/spinedit.h"
#include "kit/panels/gradientpanel.h"
#include "runtime/encodings/encodingtypes.h"
#include "runtime/encodings/groups.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pyrax {
namespace {

// Upper bound of the line-count spin box; the lower bound is 1.
constexpr int kMaxCount = 10000;

// Takes the text by value and drops CR, LF and the Unicode line and paragraph separators, so
// "a\r\nb" becomes "ab".
QString WithoutLineBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    text.remove(QChar::LineSeparator);
    text.remove(QChar::ParagraphSeparator);
    return text;
}

} // namespace

// --- TFrameTextAndCount ----------------------------------------------------------

TFrameTextAndCount::TFrameTextAndCount(TOperationPartType partType) : TBoundFrameOf(partType)
{
    QLabel* textLabel = NewLabel(QStringLiteral("lblText"), QStringLiteral("Zeilentext:"));
    FText = NewEdit(QStringLiteral("edtText"));
    Bind(FText, &TTextAndCountData::FText);
    QLabel* countLabel = NewLabel(QStringLiteral("lblCount"), QStringLiteral("Zeilenanzahl:"));
    FCount = NewNumber(QStringLiteral("spedtCount"), 1, kMaxCount);
    Bind(FCount, &TTextAndCountData::FCount);
    // Only the removal of repeated lines gets other captions, each given as its text and its colon
    // separately.
    if (partType == TOperationPartType::optRemoveLinesRepetitions) {
        SetFixedText(textLabel, QStringLiteral("Text"), QStringLiteral(":"));
        SetFixedText(countLabel, QStringLiteral("Max. Zeilen"), QStringLiteral(":"));
    }
    textLabel->setBuddy(FText->Edit());
    countLabel->setBuddy(FCount->Edit());
    // Both labels get the wider of the two width hints, so the text edit and the count edit line
    // up.
    const int labelWidth = std::max(textLabel->sizeHint().width(), countLabel->sizeHint().width());
    textLabel->setMinimumWidth(labelWidth);
    countLabel->setMinimumWidth(labelWidth);
    AddRow(QStringLiteral("pnlText"), { textLabel, FText }, true);
    AddRow(QStringLiteral("pnlCount"), { countLabel, FCount });
}

// --- TFrameLinesAsColumn ---------------------------------------------------------

TFrameLinesAsColumn::TFrameLinesAsColumn(TOperationPartType partType) : TBoundFrameOf(partType)
{
    QLabel* termsLabel = NewLabel(QStringLiteral("lblTerms"), QStringLiteral("Begriffe (zeilenweise):"));
    FTerms = NewMemo(QStringLiteral("edtTerms"));
    termsLabel->setBuddy(FTerms);
    Bind(FTerms, &TLinesAsColumnData::FText);
    QLabel* prefixLabel = NewLabel(QStringLiteral("lblPrefix"), QStringLiteral("Präfix:"));
    FPrefix = NewEdit(QStringLiteral("edtPrefix"));
    prefixLabel->setBuddy(FPrefix->Edit());
    Bind(FPrefix, &TLinesAsColumnData::FPrefix);
    QLabel* suffixLabel = NewLabel(QStringLiteral("lblSuffix"), QStringLiteral("Suffix:"));
    FSuffix = NewEdit(QStringLiteral("edtSuffix"));
    suffixLabel->setBuddy(FSuffix->Edit());
    Bind(FSuffix, &TLinesAsColumnData::FSuffix);
    FRepeat = NewCheck(QStringLiteral("chkRepeat"), QStringLiteral("Wiederholen"));
    // "Wiederholen" alone is the "Retry" of message boxes; here the list repeats.
    FRepeat->setProperty(kTranslationContextProperty, QStringLiteral("Operation"));
    Bind(FRepeat, &TLinesAsColumnData::FRepeatText);

    // The memo sits in a panel with a one-pixel scaled border; the setParent below moves it into
    // that panel.
    auto* memoPanel = new TVYXPanel(this);
    memoPanel->setObjectName(QStringLiteral("pnlTerms"));
    auto* memoLayout = new QVBoxLayout(memoPanel);
    const int border = ScaleForDpi(1);
    memoLayout->setContentsMargins(border, border, border, border);
    FTerms->setParent(memoPanel);
    memoLayout->addWidget(FTerms);
    AddWidget(termsLabel);
    AddWidget(memoPanel, 1);
    AddRow(QStringLiteral("pnlAffixes"), { prefixLabel, FPrefix, suffixLabel, FSuffix, FRepeat });
}

void TFrameLinesAsColumn::SaveData(TLinesAsColumnData& stored)
{
    // The base copies every bound field first, so the stripped values overwrite the raw ones.
    TBoundFrameOf::SaveData(stored);
    stored.FPrefix = WithoutLineBreaks(stored.FPrefix);
    stored.FSuffix = WithoutLineBreaks(stored.FSuffix);
}

// --- TFrameEncoding --------------------------------------------------------------

TFrameEncoding::TFrameEncoding(TOperationPartType partType) : TBoundFrameOf(partType)
{
    // Registers the group names with the translation manager before the submenus are built from
    // them.
    RegisterEncodingGroupTexts();
    QLabel* descr = NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Neue Kodierung"));
    FType = NewChoice(QStringLiteral("dbtnType"));
    descr->setBuddy(FType);
    FBom = NewCheck(QStringLiteral("chkBom"), QStringLiteral("Schreibe BOM-Zeichen"));
    // FillItems is handed to the base as an item filler rather than called here.
    AddItemFiller([this] { FillItems(); });
    Bind(FType, &TEncodingData::FCodePage);
    Bind(FBom, &TEncodingData::FWriteBOM);
    AddWidget(descr);
    AddRow(QStringLiteral("pnlMain"), { FType });
    AddRow(QStringLiteral("pnlBom"), { FBom });
}

void TFrameEncoding::FillItems()
{
    TPmItemDataList& items = FType->Items();
    items.Clear();
    const TLanguageType language = TLanguageManager::Instance().Language();
    const TEncodingInfoHelper& table = TEncodingInfoHelper::Instance();
    // Each group becomes a submenu; code pages without an entry in the encoding table are left
    // out, so a group can end up empty.
    for (const TEncodingGroup& group : TEncodingGroups()) {
        TPmItemData& sub = items.AddSubMenu(group.GetName());
        sub.Literal = true;
        for (const std::uint32_t codePage : group.CodePages()) {
            const TEncodingInfo* info = table.GetEncodingInfo(codePage);
            if (info)
                sub.List.Add(static_cast<int>(codePage), info->GetDisplayName(language)).Literal = true;
        }
    }
    FType->ItemsChanged();
}

void TFrameEncoding::UpdateVisibility()
{
    // Shows the box only while the chosen ID is 65001; AdjustOnChange reruns this on every change.
    FBom->setVisible(FType->TextId() == kUtf8);
}

void TFrameEncoding::SaveData(TEncodingData& stored)
{
    TBoundFrameOf::SaveData(stored);
    // A tick left from UTF-8 is dropped once another page is chosen, and a hidden box never saves
    // true.
    stored.FWriteBOM = stored.FCodePage == kUtf8 && FBom->isChecked();
}

} // namespace pyrax
