/*
 * Builds the sub-frame of one character type: a row with a label and an autosizing drop-down of
 * types, above a TFrameOcrSimple occurrence choice. A pick in the drop-down goes through
 * SetCharType, which refills the type list and emits Change. The occurrence part's Change is
 * passed on as this frame's own, so a listener sees both kinds of edit through one signal. The
 * constructor ends with Reset, so a new frame shows the digit group.
 */
#include "ui/frames/typeocrsimple.h"

#include "ui/frames/ocrsimple.h"
#include "ui/frames/termitems.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

TFrameTypeOcrSimple::TFrameTypeOcrSimple(QWidget* parent) : TSubFrame(parent)
{
    RegisterTermItemTexts();
    RegisterText(QStringLiteral("hinter Typ 1"));
    setObjectName(QStringLiteral("FrameTypeOcrSimple"));
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("pnlCharType"));
    auto* label = new QLabel(QStringLiteral("Zeichentyp:"), row);
    label->setObjectName(QStringLiteral("lblCharType"));
    FCharType = new TVYXDropDownButton(row);
    FCharType->setObjectName(QStringLiteral("dbtnCharType"));
    FCharType->SetAutosize(true);
    label->setBuddy(FCharType);
    FOccurrence = new TFrameOcrSimple(this);
    FOccurrence->setObjectName(QStringLiteral("pnlOccurrence"));

    const int gap = ScaleForDpi(6);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(gap);
    rowLayout->addWidget(label);
    rowLayout->addWidget(FCharType);
    rowLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(row);
    layout->addWidget(FOccurrence);
    layout->addStretch(1);

    // The item id is the TCharType value cast to int, the same mapping CharType reads back.
    connect(FCharType, &TBasicButton::ItemClick, this, [this](int id) { SetCharType(static_cast<TCharType>(id)); });
    connect(FOccurrence, &TSubFrame::Change, this, &TSubFrame::Change);
    Reset();
}

void TFrameTypeOcrSimple::SetFirstPart(bool value)
{
    FFirstPart = value;
    // The first type gets an empty start caption, so only the second type's start names the first
    // one.
    FOccurrence->SetStartCaption(value ? QString() : QStringLiteral("hinter Typ 1"));
}

TCharType TFrameTypeOcrSimple::CharType() const
{
    return static_cast<TCharType>(FCharType->TextId());
}

void TFrameTypeOcrSimple::SetCharType(TCharType type)
{
    // The list is refilled on every call, so its entries follow the current language before the id
    // is chosen; ItemsChanged then lets the button show the chosen entry.
    FillPartCharTypeItems(FCharType->Items());
    FCharType->SetTextId(static_cast<int>(type));
    FCharType->ItemsChanged();
    emit Change();
}

TOccurenceInfo TFrameTypeOcrSimple::OcrInfo() const
{
    return FOccurrence->OcrInfo();
}

void TFrameTypeOcrSimple::SetOcrInfo(const TOccurenceInfo& info)
{
    FOccurrence->SetOcrInfo(info);
}

void TFrameTypeOcrSimple::Reset()
{
    SetCharType(TCharType::chtDigitGroup);
    FOccurrence->Reset();
}

} // namespace pyrax
