/*
 * Builds the frame that picks one file property from a drop-down button and stores it in
 * TFileInfoData as the button's text id. The button sits in a panel beside a stretch so that it
 * keeps its own width at the left. A menu choice sets the button's text id and reports one change,
 * and the constructor leaves resetting to its caller.
 */
#include "ui/frames/fileinfo.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/fileprops/fileproperties.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

TFrameFileInfo::TFrameFileInfo(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    // Registers the caption that FillItemLists translates for sokNameWithoutExt; the other entries
    // take GetFilePropertyPlainName.
    RegisterText(QStringLiteral("Name ohne Endung"));
    auto* descr = new QLabel(QStringLiteral("Dateiinformation:"), this);
    descr->setObjectName(QStringLiteral("lblEditDescr"));
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("pnlMain"));
    FType = new TVYXDropDownButton(main);
    FType->setObjectName(QStringLiteral("dbtnType"));
    FType->SetAutosize(true);
    descr->setBuddy(FType);

    auto* row = new QHBoxLayout(main);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FType);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    layout->addWidget(descr);
    layout->addWidget(main);
    layout->addStretch(1);

    connect(FType, &TBasicButton::ItemClick, this, [this](int id) {
        FType->SetTextId(id);
        ValuesChanged();
    });
}

void TFrameFileInfo::FillItemLists()
{
    TPmItemDataList& items = FType->Items();
    items.Clear();
    // Menu order is name, name without extension, extension, path, full path. Each id is the enum
    // value, which SaveData casts back.
    for (const TFileProperty property :
         { TFileProperty::sokName, TFileProperty::sokNameWithoutExt, TFileProperty::sokExtension,
           TFileProperty::sokPath, TFileProperty::sokFullPath }) {
        const QString caption = property == TFileProperty::sokNameWithoutExt ? Tr(QStringLiteral("Name ohne Endung"))
                                                                             : GetFilePropertyPlainName(property);
        items.Add(static_cast<int>(property), caption);
    }
    FType->ItemsChanged();
}

void TFrameFileInfo::ResetData()
{
    // The reset choice is whatever a default-constructed TFileInfoData holds, so reset and fresh
    // stored data agree.
    FType->SetTextId(static_cast<int>(TFileInfoData().FFileProperty));
}

void TFrameFileInfo::LoadData(const TFileInfoData& stored)
{
    FType->SetTextId(static_cast<int>(stored.FFileProperty));
}

void TFrameFileInfo::SaveData(TFileInfoData& stored)
{
    stored.FFileProperty = static_cast<TFileProperty>(FType->TextId());
}

} // namespace pyrax
