/*
 * Builds the white-space removal frame: a drop-down for where to trim and three checkboxes for the
 * kinds of characters, all mapped to TTrimData. A single table drives both the registration and
 * the filling of the drop-down entries, so their captions cannot drift apart. Reset loads a
 * default-constructed TTrimData, so resetting and loading share one path. Each change of the
 * drop-down or of a checkbox reports a change. The constructor resets at its end.
 */
#include "ui/frames/removespaces.h"

#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/translation.h"
#include "runtime/text/stringutils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// Pairs each trim type with its untranslated caption; the entry id is the trim type.
struct TTrimItem {
    TTrimType Type;
    const char16_t* Caption;
};

// The order of this table is the order of the entries in the drop-down.
constexpr TTrimItem kTrimItems[] = {
    { TTrimType::trtBoth, u"am Anfang und Ende" },
    { TTrimType::trtBegin, u"am Anfang" },
    { TTrimType::trtEnd, u"am Ende" },
    { TTrimType::trtLinesWoText, u"aus Zeilen ohne Text" },
};

QCheckBox* NewBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TFrameRemoveSpaces::TFrameRemoveSpaces(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    for (const TTrimItem& item : kTrimItems)
        RegisterText(QString::fromUtf16(item.Caption));
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("pnlMain"));
    auto* descr = new QLabel(QStringLiteral("Entferne Leer-/Steuerzeichen:"), row);
    descr->setObjectName(QStringLiteral("lblDescr"));
    FType = new TVYXDropDownButton(row);
    FType->setObjectName(QStringLiteral("dbtnType"));
    FType->SetAutosize(true);
    descr->setBuddy(FType);
    auto* kinds = new QWidget(this);
    kinds->setObjectName(QStringLiteral("pnlOptions"));
    FSpaces = NewBox(kinds, QStringLiteral("chkSpaces"), QStringLiteral("Leerzeichen"));
    FTabs = NewBox(kinds, QStringLiteral("chkTabs"), QStringLiteral("Tabulatoren"));
    FControlChars = NewBox(kinds, QStringLiteral("chkControlChars"), QStringLiteral("ASCII-Steuerzeichen"));

    const int gap = ScaleForDpi(6);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(gap);
    rowLayout->addWidget(descr);
    rowLayout->addWidget(FType);
    rowLayout->addStretch(1);
    auto* kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->setContentsMargins(0, 0, 0, 0);
    // Checkboxes are set further apart, 15 design pixels instead of the 6 used elsewhere.
    kindsLayout->setSpacing(ScaleForDpi(15));
    kindsLayout->addWidget(FSpaces);
    kindsLayout->addWidget(FTabs);
    kindsLayout->addWidget(FControlChars);
    kindsLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(row);
    layout->addWidget(kinds);
    layout->addStretch(1);

    // The entry is shown before ValuesChanged, so a save made on the report reads the clicked
    // type.
    connect(FType, &TBasicButton::ItemClick, this, [this](int id) {
        FType->SetTextId(id);
        ValuesChanged();
    });
    for (QCheckBox* box : { FSpaces, FTabs, FControlChars })
        ReportChanges(box, &QCheckBox::toggled);
    // Reset runs after every widget exists and the connections are made.
    Reset();
}

void TFrameRemoveSpaces::FillItemLists()
{
    TPmItemDataList& items = FType->Items();
    items.Clear();
    for (const TTrimItem& item : kTrimItems)
        items.Add(static_cast<int>(item.Type), Tr(QString::fromUtf16(item.Caption)));
    FType->ItemsChanged();
}

void TFrameRemoveSpaces::ResetData()
{
    // A default-constructed TTrimData is the reset state, loaded like any stored data.
    LoadData(TTrimData());
}

void TFrameRemoveSpaces::LoadData(const TTrimData& stored)
{
    FType->SetTextId(static_cast<int>(stored.FTrimType));
    // Each box is ticked exactly when its option is in the stored set.
    FSpaces->setChecked(stored.FTrimOptions.contains(TTrimOption::trmSpaces));
    FTabs->setChecked(stored.FTrimOptions.contains(TTrimOption::trmTabs));
    FControlChars->setChecked(stored.FTrimOptions.contains(TTrimOption::trmControlChars));
}

void TFrameRemoveSpaces::SaveData(TTrimData& stored)
{
    stored.FTrimType = static_cast<TTrimType>(FType->TextId());
    // The options are built afresh from the three boxes and assigned whole, rather than edited in
    // place in stored.FTrimOptions.
    TTrimOptions options;
    options.set(TTrimOption::trmSpaces, FSpaces->isChecked());
    options.set(TTrimOption::trmTabs, FTabs->isChecked());
    options.set(TTrimOption::trmControlChars, FControlChars->isChecked());
    stored.FTrimOptions = options;
}

} // namespace pyrax
