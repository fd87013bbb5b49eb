/*
 * Builds the modal window that asks how the writing should go on when a file cannot be written,
 * and TConflictQuestions, which drives it. Ask presets the window with the run's previous answer,
 * fills in the file name and the error text, runs it modally, and then reads Answered and
 * Response. The four choices sit in one exclusive QButtonGroup, and OK is enabled only while one
 * of them is checked. OkClicked turns the checked button into a TConflictResponse and marks the
 * window answered before accepting. Escape and the close request end nothing, because reject is
 * empty; EndWithoutAnswer is the one way out without an answer, and Ask reads that as crCancel.
 */
#include "ui/writing/outputconflict.h"

#include "kit/base/dpi.h"
#include "kit/base/focusorder.h"
#include "kit/buttons/button.h"
#include "runtime/system/translation.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/uiservices.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

constexpr const char16_t* kCaption = u"Konflikt";
constexpr const char16_t* kTitle = u"Fehler bei der Ausgabe";
// UpdateInfo fills %s1 with the file name and %s2 with the error text through GetWithParam.
constexpr const char16_t* kInfo = u"Folgende Datei konnte nicht geschrieben werden: \"%s1\" - Fehlermeldung: \"%s2\"";
constexpr const char16_t* kRetry = u"Nochmals versuchen";
constexpr const char16_t* kSkip = u"Überspringen";
constexpr const char16_t* kSkipAll = u"Weitere überspringen";
constexpr const char16_t* kCancel = u"Ausgabe abbrechen";
constexpr const char16_t* kOk = u"OK";

// The caption is set as given; the caller adds the button to the group and the layout.
QRadioButton* NewChoice(QWidget* parent, const char* name, const char16_t* caption)
{
    auto* button = new QRadioButton(QString::fromUtf16(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

void RegisterOutputConflictTexts()
{
    // A function-local static is initialised only once, so every window constructed after the
    // first skips RegisterTexts.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kInfo, kRetry, kSkip, kSkipAll, kCancel, kOk });
        return true;
    }();
    (void)done;
}

TFormOutputConflict::TFormOutputConflict(QWidget* parent) : QDialog(parent)
{
    RegisterOutputConflictTexts();
    setObjectName(FormName(TFormId::fiOutputConflict));
    setWindowTitle(QString::fromUtf16(kCaption));
    // No close box: the writing waits for one of the answers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(true);

    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));
    FLblInfo = new QLabel(frame.Center);
    FLblInfo->setObjectName(QStringLiteral("lblInfo"));
    FLblInfo->setWordWrap(true);
    // Plain text, so a file name or error message that contains markup characters is shown
    // literally.
    FLblInfo->setTextFormat(Qt::PlainText);
    FLblInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FLblInfo->setMinimumWidth(ScaleForDpi(380));
    frame.CenterLayout->addWidget(FLblInfo);

    FChoices = new QButtonGroup(this);
    FRbtnRetry = NewChoice(frame.Center, "rbtnRetry", kRetry);
    FRbtnSkip = NewChoice(frame.Center, "rbtnSkip", kSkip);
    FRbtnSkipAll = NewChoice(frame.Center, "rbtnSkipAll", kSkipAll);
    FRbtnCancel = NewChoice(frame.Center, "rbtnCancel", kCancel);
    for (QRadioButton* choice : { FRbtnRetry, FRbtnSkip, FRbtnSkipAll, FRbtnCancel }) {
        FChoices->addButton(choice);
        frame.CenterLayout->addWidget(choice);
    }
    EnterRadioGroupAtChecked(FChoices->buttons());
    frame.CenterLayout->addStretch(1);
    // buttonToggled fires for every check and uncheck, including those made by SetResponse, so OK
    // follows each change.
    connect(FChoices, &QButtonGroup::buttonToggled, this, [this] { UpdateOk(); });

    FBtnOk = new TVYXButton(frame.Bottom);
    FBtnOk->setObjectName(QStringLiteral("btnOK"));
    FBtnOk->SetCaption(QString::fromUtf16(kOk));
    FBtnOk->setMinimumWidth(ScaleForDpi(90));
    FBtnOk->SetAutosize(true);
    // As the default button, OK answers Enter once a choice is checked.
    FBtnOk->SetDefault(true);
    frame.ButtonLayout->addWidget(FBtnOk);
    connect(FBtnOk, &TMouseEventPanel::Click, this, [this] { OkClicked(); });

    // crUnknown leaves every choice unchecked, so OK starts disabled; UpdateInfo clears the label
    // because the name and the status are still empty.
    SetResponse(TConflictResponse::crUnknown);
    UpdateInfo();
    // The width is fixed at the design size and the height comes from sizeHint, so the wrapped
    // text fits.
    resize(ScaleForDpi(480), sizeHint().height());
}

void TFormOutputConflict::SetFileName(const QString& value)
{
    // Each setter rebuilds the text, so the order in which Ask calls them does not matter.
    FFileName = value;
    UpdateInfo();
}

void TFormOutputConflict::SetStatus(const QString& value)
{
    FStatus = value;
    UpdateInfo();
}

void TFormOutputConflict::SetResponse(TConflictResponse value)
{
    FResponse = value;
    // A new question counts as unanswered until OK is clicked.
    FAnswered = false;
    // Unchecking every choice needs the group's exclusivity off for a moment.
    FChoices->setExclusive(false);
    // Only retry and skip can be preset. With crSkipAll or crCancel nothing is checked and OK
    // stays disabled until the user picks again.
    FRbtnRetry->setChecked(value == TConflictResponse::crRetry);
    FRbtnSkip->setChecked(value == TConflictResponse::crSkip);
    FRbtnSkipAll->setChecked(false);
    FRbtnCancel->setChecked(false);
    // In an exclusive group, setChecked(false) on the checked button has no effect, which is why
    // exclusivity is switched off above and turned back on here.
    FChoices->setExclusive(true);
    // Called explicitly because nothing toggles when every button was already in the wanted state.
    UpdateOk();
}

void TFormOutputConflict::AfterLanguageChanged()
{
    UpdateInfo();
}

void TFormOutputConflict::reject()
{
    // Closing without an answer would leave the writing without one.
}

void TFormOutputConflict::EndWithoutAnswer()
{
    // QDialog::done is called directly, because the overridden reject does nothing. With FAnswered
    // false, Ask returns crCancel.
    FAnswered = false;
    QDialog::done(QDialog::Rejected);
}

void TFormOutputConflict::UpdateInfo()
{
    // Empty until there is a file to name: the text is built here in the
    // language in effect, never recorded from the label.
    if (FFileName.isEmpty() && FStatus.isEmpty()) {
        FLblInfo->clear();
        return;
    }
    FLblInfo->setText(TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kInfo), FFileName, FStatus));
    // The wrapped text needs its height at the narrowest the label gets, so
    // the window never cuts off the reason.
    FLblInfo->setMinimumHeight(FLblInfo->heightForWidth(FLblInfo->minimumWidth()));
    // expandedTo only grows the window, so a size the user chose is never shrunk.
    resize(size().expandedTo(minimumSizeHint()));
}

void TFormOutputConflict::UpdateOk()
{
    FBtnOk->setEnabled(FChoices->checkedButton() != nullptr);
}

void TFormOutputConflict::OkClicked()
{
    const QAbstractButton* checked = FChoices->checkedButton();
    // Without a checked choice the click does nothing and the window stays open.
    if (!checked)
        return;
    // Any other checked button can only be FRbtnCancel, which gives crCancel.
    FResponse = checked == FRbtnRetry     ? TConflictResponse::crRetry
                : checked == FRbtnSkip    ? TConflictResponse::crSkip
                : checked == FRbtnSkipAll ? TConflictResponse::crSkipAll
                                          : TConflictResponse::crCancel;
    FAnswered = true;
    accept();
}

TConflictResponse TConflictQuestions::Ask(TFormOutputConflict& window, const QString& targetFileName,
                                          const QString& errorText)
{
    // For example, after a crSkip the next question opens with "Überspringen" checked; after
    // Reset, FLast is crUnknown and nothing is checked.
    window.SetResponse(FLast);
    window.SetFileName(targetFileName);
    window.SetStatus(errorText);
    CentreOnMainWindow(&window);
    UiServices().ExecDialog(window);
    // An unanswered end, such as EndWithoutAnswer, counts as cancelling the writing.
    const TConflictResponse answer = window.Answered() ? window.Response() : TConflictResponse::crCancel;
    // A cancel is remembered as well, so the next question in the same run starts with no choice
    // checked.
    FLast = answer;
    return answer;
}

namespace {
const TFormRegistration kRegistration(TFormId::fiOutputConflict, NewForm<TFormOutputConflict>);
} // namespace

} // namespace pyrax
