/*
 * Builds the save dialog: the profile overview frame in save mode above a name edit, with
 * "Speichern" and "Abbrechen". The overview's Change signal copies a chosen profile's name into
 * the edit. Both that signal and the edit's Change run UpdateSaveButton, which needs a name that
 * HasName accepts and a chosen category. Prepare empties the edit, reloads the overview and
 * selects the current category and name, then empties the edit again for a list that was never
 * saved. Confirm runs the name check and only then sets FOkClicked, which Choice needs in order to
 * answer a name.
 */
#include "ui/profiles/profilesave.h"

#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "kit/edits/edit.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/profiles/acloverview.h"
#include "ui/profiles/namecheck.h"
#include "ui/profiles/profileload.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/formaccess.h"

#include <QtWidgets/QGridLayout>

namespace pyrax {
namespace {

constexpr const char16_t* kCaption = u"Profile";
constexpr const char16_t* kTitle = u"Profil speichern";
constexpr const char16_t* kName = u"Name:";
constexpr const char16_t* kSave = u"Speichern";
constexpr const char16_t* kCancel = u"Abbrechen";
// The action list's name for a list that was never saved.
constexpr const char16_t* kNewList = u"Neue Aktionsliste";

} // namespace

void RegisterProfileSaveTexts()
{
    // Runs once per process. kNewList is registered with the dialog texts so that Tr can translate
    // it.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kName, kSave, kCancel, kNewList });
        RegisterAclOverviewTexts();
        RegisterNameCheckTexts();
        return true;
    }();
    (void)done;
}

// Registers first so that Tr knows kNewList. Both the German text and its translation count; under
// English, "New action list" and "Neue Aktionsliste" both match.
bool IsNewActionListName(const QString& name)
{
    RegisterProfileSaveTexts();
    const QString german = QString::fromUtf16(kNewList);
    return name == german || name == Tr(german);
}

TFormProfileSave::TFormProfileSave(QWidget* parent) : QDialog(parent)
{
    RegisterProfileSaveTexts();
    setObjectName(FormName(TFormId::fiProfileSave));
    PrepareDialogWindow(this, QString::fromUtf16(kCaption));
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    FOverview = new TFrameAclOverview(frame.Center);
    frame.CenterLayout->addWidget(FOverview, 1);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(ScaleForDpi(8));
    FEdtName = NewNameEdit(frame.Center, "edtName", true);
    AddLabelledRow(grid, 0, "lblName", QString::fromUtf16(kName), FEdtName);
    grid->setColumnStretch(1, 1);
    frame.CenterLayout->addLayout(grid);

    FBtnSave = NewDialogButton(frame.Bottom, "btnSave", QString::fromUtf16(kSave));
    FBtnSave->SetDefault(true);
    auto* cancel = NewDialogButton(frame.Bottom, "btnCancel", QString::fromUtf16(kCancel));
    frame.ButtonLayout->addWidget(FBtnSave);
    frame.ButtonLayout->addWidget(cancel);
    connect(FBtnSave, &TMouseEventPanel::Click, this, &TFormProfileSave::Confirm);
    connect(cancel, &TMouseEventPanel::Click, this, &QDialog::reject);

    // A profile chosen in the list gives its name; choosing another category
    // or un-choosing a profile keeps the name typed.
    connect(FOverview, &TFrameAclOverview::Change, this, [this] {
        if (const QString chosen = FOverview->ChosenProfileName(); !chosen.isEmpty())
            FEdtName->SetText(chosen);
        UpdateSaveButton();
    });
    connect(FEdtName, &TBorderedEdit::Change, this, &TFormProfileSave::UpdateSaveButton);

    setMinimumWidth(ScaleForDpi(700));
    setMaximumWidth(ScaleForDpi(1200));
    resize(ScaleForDpi(760), ScaleForDpi(520));
    UpdateSaveButton();
    TMessenger::Instance().AddReceiver(this);
}

TFormProfileSave::~TFormProfileSave()
{
    TMessenger::Instance().RemoveReceiver(this);
}

void TFormProfileSave::Prepare(const QString& category, const QString& name)
{
    FOkClicked = false;
    // No name of an earlier showing stays: the field shows the current name
    // only when it names a profile of the chosen category.
    FEdtName->SetText(QString());
    FOverview->SetOpMode(TOpMode::opSave);
    FOverview->LoadCategories();
    // SelectList fills the edit, through the Change handler, only when `name` is a profile of
    // `category`; otherwise the emptied field stays empty.
    FOverview->SelectList(category, name);
    // Clears the field again, because a saved profile named like the new list would have filled it
    // through SelectList.
    if (IsNewActionListName(name))
        FEdtName->SetText(QString());
    FEdtName->setFocus();
    UpdateSaveButton();
}

TProfileLoadInfo TFormProfileSave::ListInfo() const
{
    TProfileLoadInfo info;
    // The type and category come from the overview and the name from the edit, so typing a new
    // name keeps the overview's category.
    info.ProfileType = FOverview->ListInfo().ProfileType;
    info.Category = FOverview->ListInfo().Category;
    info.Name = FEdtName->Text();
    return info;
}

TProfileLoadInfo TFormProfileSave::Choice() const
{
    TProfileLoadInfo info = ListInfo();
    if (!FOkClicked)
        info.Name.clear();
    return info;
}

void TFormProfileSave::UpdateSaveButton()
{
    // Without a chosen category there is no folder to save into, so "Speichern" stays off.
    FBtnSave->setEnabled(HasName(FEdtName->Text()) && !FOverview->ListInfo().Category.isEmpty());
}

void TFormProfileSave::Confirm()
{
    if (!FBtnSave->isEnabled())
        return;
    // No taken-name callback is passed, unlike in the category dialog; a name such as ".." is
    // still refused with a warning.
    const TNameVerdict verdict = CheckNewName(TNameKind::nkSaveProfile, FEdtName->Text(), {});
    if (!verdict.Accepted) {
        if (!verdict.Message.isEmpty())
            MessageDlgResult(verdict.Message, TMsgDlgType::mtWarning, TMsgButtonKind::mbkOk);
        return;
    }
    // Set before accept so that Choice, read after exec returns, answers the typed name.
    FOkClicked = true;
    accept();
}

void TFormProfileSave::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_SETTINGS_LOADED)
        ApplyProfileWindowSize(this);
}

namespace {
const TFormRegistration kRegistration(TFormId::fiProfileSave, NewForm<TFormProfileSave>);
} // namespace

} // namespace pyrax
