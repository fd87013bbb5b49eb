/*
 * Asks for a new name for an action, a profile, a shared profile or a category. Prepare stores the
 * mode, category and current name, then fills both edits with that name. UpdateButton re-checks
 * the rename button through CanConfirmName on every change to the new-name edit. TryRename runs
 * CheckNewName with NameTaken as the lookup and calls accept only when the verdict is accepted,
 * leaving the result in FNewName. NameTaken maps the mode to a path on disk and reports whether
 * anything already exists there.
 */
#include "ui/profiles/renameaclorcat.h"

#include "engine/actions/profileio.h"
#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "kit/edits/basicedit.h"
#include "kit/edits/edit.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/profiles/namecheck.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/formaccess.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QGridLayout>

namespace pyrax {
namespace {

// Besides the generic title, this caption is the rename button's text and the fallback title in
// CaptionOf; RegisterRenameDialogTexts registers all eight texts for translation.
constexpr const char16_t* kCaption = u"Umbenennen";
constexpr const char16_t* kTitle = u"Neuen Namen vergeben:";
constexpr const char16_t* kOldName = u"Aktueller Name:";
constexpr const char16_t* kNewName = u"Neuer Name:";
constexpr const char16_t* kCancel = u"Abbrechen";
constexpr const char16_t* kRenameAction = u"Aktion umbenennen";
constexpr const char16_t* kRenameProfile = u"Profil umbenennen";
constexpr const char16_t* kRenameCategory = u"Kategorie umbenennen";

// Picks the window title for the mode, where a list and a shared profile share one title; a value
// outside the four cases falls back to the generic caption.
const char16_t* CaptionOf(TActionDisplayMode mode)
{
    switch (mode) {
    case TActionDisplayMode::admAction:
        return kRenameAction;
    case TActionDisplayMode::admActionList:
    case TActionDisplayMode::admSharedProfile:
        return kRenameProfile;
    case TActionDisplayMode::admCategory:
        return kRenameCategory;
    }
    return kCaption;
}

// An empty path never counts as taken. isSymLink also counts a link whose target is missing,
// because exists() follows the link and would report false for it.
bool PathExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && (info.exists() || info.isSymLink());
}

} // namespace

void RegisterRenameDialogTexts()
{
    // The static initialiser runs the registration only once per process, however many dialogs are
    // built.
    static const bool done = [] {
        RegisterTexts(
            { kCaption, kTitle, kOldName, kNewName, kCancel, kRenameAction, kRenameProfile, kRenameCategory });
        RegisterNameCheckTexts();
        return true;
    }();
    (void)done;
}

TFormRenameAclOrCat::TFormRenameAclOrCat(QWidget* parent) : QDialog(parent)
{
    RegisterRenameDialogTexts();
    setObjectName(FormName(TFormId::fiRenameAclOrCat));
    PrepareDialogWindow(this, QString::fromUtf16(kCaption));
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(ScaleForDpi(8));
    grid->setVerticalSpacing(ScaleForDpi(8));
    // The old name is shown for reference only; only the second edit feeds the checks.
    FEdtOldName = NewNameEdit(frame.Center, "edtOldName", false);
    FEdtOldName->SetReadOnly(true);
    FEdtNewName = NewNameEdit(frame.Center, "edtNewName", false);
    AddLabelledRow(grid, 0, "lblOldName", QString::fromUtf16(kOldName), FEdtOldName);
    AddLabelledRow(grid, 1, "lblNewName", QString::fromUtf16(kNewName), FEdtNewName);
    grid->setColumnStretch(1, 1);
    frame.CenterLayout->addLayout(grid);
    frame.CenterLayout->addStretch(1);

    FBtnRename = NewDialogButton(frame.Bottom, "btnRename", QString::fromUtf16(kCaption));
    auto* cancel = NewDialogButton(frame.Bottom, "btnCancel", QString::fromUtf16(kCancel));
    frame.ButtonLayout->addWidget(FBtnRename);
    frame.ButtonLayout->addWidget(cancel);
    connect(FBtnRename, &TMouseEventPanel::Click, this, &TFormRenameAclOrCat::TryRename);
    connect(cancel, &TMouseEventPanel::Click, this, &QDialog::reject);
    // Each edit of the new name re-evaluates whether the button may be enabled.
    connect(FEdtNewName, &TBorderedEdit::Change, this, &TFormRenameAclOrCat::UpdateButton);
    // Enter renames also with the old name: the check then says it is taken.
    connect(FEdtNewName->Edit(), &QLineEdit::returnPressed, this, [this] {
        if (HasName(FEdtNewName->Text()))
            TryRename();
    });
    // The width is fixed at 460 scaled pixels; the height follows the layout's hint.
    resize(ScaleForDpi(460), sizeHint().height());
    // Sets the button state for the still empty edits until Prepare fills them.
    UpdateButton();
}

void TFormRenameAclOrCat::Prepare(TActionDisplayMode mode, const QString& category, const QString& oldName)
{
    FDisplayMode = mode;
    FCategory = category;
    FOldName = oldName;
    // Cleared first, so a dialog that is cancelled reports an empty NewName.
    FNewName.clear();
    setWindowTitle(Tr(QString::fromUtf16(CaptionOf(mode))));
    FEdtNewName->SetOnlyFileNames(NamesFile(NameKindOf(mode)));
    FEdtOldName->SetText(oldName);
    // The new name starts as the old one and is fully selected, so typing replaces it.
    // UpdateButton then compares two equal names.
    FEdtNewName->SetText(oldName);
    FEdtNewName->setFocus();
    FEdtNewName->SelectAll();
    UpdateButton();
}

void TFormRenameAclOrCat::AfterLanguageChanged()
{
    // Rebuilds the mode-dependent title from the stored mode in the new language.
    setWindowTitle(Tr(QString::fromUtf16(CaptionOf(FDisplayMode))));
}

void TFormRenameAclOrCat::UpdateButton()
{
    FBtnRename->setEnabled(CanConfirmName(FOldName, FEdtNewName->Text()));
}

// A list profile is looked up inside its category, a shared profile by its secondary file name,
// and a category by its folder. An action always reports false here, so only CheckNewName's own
// rules apply to it.
bool TFormRenameAclOrCat::NameTaken(const QString& name) const
{
    switch (FDisplayMode) {
    case TActionDisplayMode::admActionList:
        return PathExists(GetProfileFileName(FCategory, name));
    case TActionDisplayMode::admSharedProfile:
        return PathExists(GetSecondaryProfileFileName(name));
    case TActionDisplayMode::admCategory: {
        QString folder = GetCategoryFolder(name);
        // Drops the last character of the folder path returned by GetCategoryFolder before the
        // existence test.
        folder.chop(1);
        return PathExists(folder);
    }
    case TActionDisplayMode::admAction:
        break;
    }
    return false;
}

bool TFormRenameAclOrCat::TryRename()
{
    const QString name = FEdtNewName->Text();
    // NameTaken is handed over as a callback, so CheckNewName decides when the disk lookup is
    // needed.
    const TNameVerdict verdict =
        CheckNewName(NameKindOf(FDisplayMode), name, [this](const QString& n) { return NameTaken(n); });
    if (!verdict.Accepted) {
        // A rejection with an empty message keeps the dialog open without any notice.
        if (!verdict.Message.isEmpty())
            MessageDlgResult(verdict.Message, TMsgDlgType::mtWarning, TMsgButtonKind::mbkOk);
        return false;
    }
    // Stored before accept, so NewName already holds the result when the dialog's exec returns.
    FNewName = name;
    accept();
    return true;
}

namespace {
// A static registration object ties the form id to its factory when the program loads.
const TFormRegistration kRegistration(TFormId::fiRenameAclOrCat, NewForm<TFormRenameAclOrCat>);
} // namespace

} // namespace pyrax
