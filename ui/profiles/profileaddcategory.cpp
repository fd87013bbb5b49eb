/*
 * Builds and runs the dialog that names a new category: a labelled name edit above "OK" and
 * "Abbrechen". The edit's Change signal keeps "OK" enabled only while HasName accepts the text,
 * and Enter reaches TryConfirm only under that same test. TryConfirm hands the name to
 * CheckNewName with a callback that reports whether the category's folder is already on disk. Only
 * an accepted name is stored in FNewName, just before the dialog accepts. Prepare empties both the
 * stored name and the edit before each showing, so NewName stays empty after a cancel.
 */
#include "ui/profiles/profileaddcategory.h"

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

constexpr const char16_t* kCaption = u"Neu";
constexpr const char16_t* kTitle = u"Neue Kategorie anlegen:";
constexpr const char16_t* kName = u"Name:";
constexpr const char16_t* kOk = u"OK";
constexpr const char16_t* kCancel = u"Abbrechen";

} // namespace

void RegisterAddCategoryDialogTexts()
{
    // The static local runs the registration once per process, however many dialogs are built. The
    // name check's texts are registered together with the dialog's own because TryConfirm may show
    // its messages.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kName, kOk, kCancel });
        RegisterNameCheckTexts();
        return true;
    }();
    (void)done;
}

TFormProfileAddCategory::TFormProfileAddCategory(QWidget* parent) : QDialog(parent)
{
    RegisterAddCategoryDialogTexts();
    setObjectName(FormName(TFormId::fiProfileAddCategory));
    PrepareDialogWindow(this, QString::fromUtf16(kCaption));
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(ScaleForDpi(8));
    FEdtNewName = NewNameEdit(frame.Center, "edtNewName", true);
    AddLabelledRow(grid, 0, "lblName", QString::fromUtf16(kName), FEdtNewName);
    grid->setColumnStretch(1, 1);
    frame.CenterLayout->addLayout(grid);
    frame.CenterLayout->addStretch(1);

    FBtnOk = NewDialogButton(frame.Bottom, "btnOK", QString::fromUtf16(kOk));
    auto* cancel = NewDialogButton(frame.Bottom, "btnCancel", QString::fromUtf16(kCancel));
    frame.ButtonLayout->addWidget(FBtnOk);
    frame.ButtonLayout->addWidget(cancel);
    connect(FBtnOk, &TMouseEventPanel::Click, this, &TFormProfileAddCategory::TryConfirm);
    connect(cancel, &TMouseEventPanel::Click, this, &QDialog::reject);
    connect(FEdtNewName, &TBorderedEdit::Change, this, &TFormProfileAddCategory::UpdateButton);
    // Enter passes the same test that enables "OK", so it cannot confirm a text that the disabled
    // button would refuse.
    connect(FEdtNewName->Edit(), &QLineEdit::returnPressed, this, [this] {
        if (HasName(FEdtNewName->Text()))
            TryConfirm();
    });
    resize(ScaleForDpi(420), sizeHint().height());
    // Sets the button to match the edit before any Change signal has arrived.
    UpdateButton();
}

void TFormProfileAddCategory::Prepare(TActionDisplayMode, const QString&, const QString&)
{
    // The answer is cleared together with the edit; otherwise a name confirmed in an earlier
    // showing would be read as this showing's answer.
    FNewName.clear();
    FEdtNewName->SetText(QString());
    FEdtNewName->setFocus();
    UpdateButton();
}

void TFormProfileAddCategory::UpdateButton()
{
    FBtnOk->setEnabled(HasName(FEdtNewName->Text()));
}

bool TFormProfileAddCategory::TryConfirm()
{
    const QString name = FEdtNewName->Text();
    // The callback tells CheckNewName whether a candidate is taken. chop(1) drops the last
    // character of the category folder's path before the check. isSymLink also counts a dangling
    // link, for which QFileInfo::exists is false.
    const TNameVerdict verdict = CheckNewName(TNameKind::nkNewCategory, name, [](const QString& n) {
        QString folder = GetCategoryFolder(n);
        folder.chop(1);
        const QFileInfo info(folder);
        return info.exists() || info.isSymLink();
    });
    // On refusal the dialog stays open for another try; a warning appears only when the verdict
    // carries a message.
    if (!verdict.Accepted) {
        if (!verdict.Message.isEmpty())
            MessageDlgResult(verdict.Message, TMsgDlgType::mtWarning, TMsgButtonKind::mbkOk);
        return false;
    }
    // The name is kept as typed, not trimmed. It is stored before accept so that NewName answers
    // it once exec returns.
    FNewName = name;
    accept();
    return true;
}

namespace {
// Static registration ties fiProfileAddCategory to a factory for this dialog, so the form access
// can build it by id.
const TFormRegistration kRegistration(TFormId::fiProfileAddCategory, NewForm<TFormProfileAddCategory>);
} // namespace

} // namespace pyrax
