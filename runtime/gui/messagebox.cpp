/*
 * Shows the program's message and apply-to-all questions as QMessageBox dialogs and maps the
 * pressed button to an integer answer code. Each question picks button definitions from a fixed
 * table, and ExecBox adds them with translated captions, chooses the default and escape buttons
 * and runs the box modally. OnMainThread carries the call to the GUI thread and blocks the caller
 * until the answer is ready. InstallWidgetMessageAnswerer passes a TWidgetMessageAnswerer to
 * SetMessageAnswerer.
 */
#include "runtime/gui/messagebox.h"

#include "runtime/system/translation.h"

#include <QtCore/QHash>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <vector>

namespace pyrax {

namespace {

// One button of a box, either a Qt standard button or a custom one added by caption and role;
// Answer is the code ExecBox returns when it is clicked.
struct TButtonDef {
    QMessageBox::StandardButton Standard; // NoButton: a button of our own
    const char16_t* German;               // its caption in the program's language
    QMessageBox::ButtonRole Role;
    int Answer;
};

const TButtonDef kOk{ QMessageBox::Ok, u"OK", QMessageBox::AcceptRole, kIdOk };
const TButtonDef kCancel{ QMessageBox::Cancel, u"Abbrechen", QMessageBox::RejectRole, kIdCancel };
// Shares the Cancel caption but keeps Abort's standard button and its own answer code, so callers
// can tell the two apart.
const TButtonDef kAbort{ QMessageBox::Abort, u"Abbrechen", QMessageBox::RejectRole, kIdAbort };
const TButtonDef kRetry{ QMessageBox::Retry, u"Wiederholen", QMessageBox::AcceptRole, kIdRetry };
const TButtonDef kIgnore{ QMessageBox::Ignore, u"Ignorieren", QMessageBox::AcceptRole, kIdIgnore };
const TButtonDef kYes{ QMessageBox::Yes, u"Ja", QMessageBox::YesRole, kIdYes };
const TButtonDef kNo{ QMessageBox::No, u"Nein", QMessageBox::NoRole, kIdNo };
const TButtonDef kClose{ QMessageBox::Close, u"Schließen", QMessageBox::RejectRole, mrClose };
// Qt has no standard buttons for these two, so they are added as custom buttons by caption.
const TButtonDef kTryAgain{ QMessageBox::NoButton, u"Erneut versuchen", QMessageBox::AcceptRole, kIdTryAgain };
const TButtonDef kContinue{ QMessageBox::NoButton, u"Weiter", QMessageBox::AcceptRole, kIdContinue };

std::vector<TButtonDef> ButtonsOf(TMsgButtonKind kind)
{
    switch (kind) {
    case TMsgButtonKind::mbkAbortRetryIgnore:
        return { kAbort, kRetry, kIgnore };
    case TMsgButtonKind::mbkCancelTryContinue:
        return { kCancel, kTryAgain, kContinue };
    case TMsgButtonKind::mbkOk:
        return { kOk };
    case TMsgButtonKind::mbkOkCancel:
        return { kOk, kCancel };
    case TMsgButtonKind::mbkRetryCancel:
        return { kRetry, kCancel };
    case TMsgButtonKind::mbkYesNo:
        return { kYes, kNo };
    case TMsgButtonKind::mbkYesNoCancel:
        return { kYes, kNo, kCancel };
    }
    // Reached only for a value outside the enumerators, which gets a plain OK box.
    return { kOk };
}

// The buttons of the apply-to-all question, in the order the box shows them.
std::vector<TButtonDef> ButtonsOf(TMsgDlgButtons set)
{
    std::vector<TButtonDef> buttons;
    // This fixed order sets the buttons' order in the box; members of the set not listed here are
    // dropped.
    const std::pair<TMsgDlgBtn, TButtonDef> order[] = {
        { TMsgDlgBtn::mbOK, kOk },       { TMsgDlgBtn::mbYes, kYes },       { TMsgDlgBtn::mbNo, kNo },
        { TMsgDlgBtn::mbRetry, kRetry }, { TMsgDlgBtn::mbCancel, kCancel }, { TMsgDlgBtn::mbClose, kClose },
    };
    for (const auto& [member, def] : order) {
        if (set.contains(member))
            buttons.push_back(def);
    }
    // An empty set, or one with unlisted members only, still gets OK, so the box always has a
    // button to answer with.
    if (buttons.empty())
        buttons.push_back(kOk);
    return buttons;
}

void RegisterButtonTexts()
{
    // The static initialiser registers the captions once per process, even when several threads
    // call at once.
    static const bool registered = [] {
        RegisterTexts({ u"OK", u"Abbrechen", u"Wiederholen", u"Ignorieren", u"Ja", u"Nein", u"Schließen",
                        u"Erneut versuchen", u"Weiter" });
        return true;
    }();
    (void)registered;
}

// The caption in the program's language; in another language without a
// translation, Qt's own caption of a standard button (empty: keep it).
QString ButtonCaption(const TButtonDef& def)
{
    const QString german = QString::fromUtf16(def.German);
    TLanguageManager& manager = TLanguageManager::Instance();
    // The captions are German, so no lookup is needed in German.
    if (manager.Language() == TLanguageType::lngDe)
        return german;
    const QString translated = manager.Translation(manager.Language(), german);
    if (!translated.isEmpty())
        return translated;
    // A standard button without a translation keeps Qt's own caption; a custom button has no other
    // caption, so German stays.
    return def.Standard == QMessageBox::NoButton ? german : QString();
}

// Shows the box and answers the code of the pressed button; 0 when none was.
int ExecBox(QMessageBox& box, const std::vector<TButtonDef>& defs)
{
    RegisterButtonTexts();
    QHash<QAbstractButton*, int> answers;
    QAbstractButton* escape = nullptr;
    for (const TButtonDef& def : defs) {
        QAbstractButton* button = def.Standard != QMessageBox::NoButton ? box.addButton(def.Standard)
                                                                        : box.addButton(ButtonCaption(def), def.Role);
        // Computed for both kinds, so a standard button's Qt caption is replaced whenever a
        // translation exists.
        const QString caption = ButtonCaption(def);
        if (!caption.isEmpty())
            button->setText(caption);
        answers.insert(button, def.Answer);
        // A RejectRole button always takes Escape, even after a NoRole one; the first NoRole
        // button holds it only until then. E.g. Yes/No/Cancel escapes to Cancel, Yes/No to No.
        if (def.Role == QMessageBox::RejectRole || (!escape && def.Role == QMessageBox::NoRole))
            escape = button;
    }
    // The first button is the default, as in the system's message boxes.
    if (auto* first = qobject_cast<QPushButton*>(box.buttons().value(0)))
        box.setDefaultButton(first);
    // A lone button such as OK still closes on Escape; with two accepting buttons, such as OK and
    // Yes, no escape button is set.
    if (escape)
        box.setEscapeButton(escape);
    else if (defs.size() == 1)
        box.setEscapeButton(box.buttons().value(0));
    box.exec();
    // A button missing from the hash, including a null one, gives 0.
    return answers.value(box.clickedButton(), 0);
}

// Runs `ask` on the main thread; answers `fallback` when there is no widget application.
template <class R, class F>
R OnMainThread(R fallback, F ask)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without a widget application no box can be shown, so the caller gets the fallback at once.
    if (!qobject_cast<QApplication*>(app))
        return fallback;
    if (QThread::currentThread() == app->thread())
        return ask();
    // Keeps the fallback if the queued call never runs.
    R result = fallback;
    // BlockingQueuedConnection waits until the main thread has run the lambda, so capturing by
    // reference is valid; calling it from the main thread itself would deadlock, which the check
    // above avoids.
    QMetaObject::invokeMethod(
        app, [&] { result = ask(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace

QMessageBox::Icon MessageBoxIcon(TMsgDlgType kind)
{
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Information;
    case TMsgDlgType::mtCustom:
        break;
    }
    // mtCustom and any value outside the enumerators show no icon.
    return QMessageBox::NoIcon;
}

int TWidgetMessageAnswerer::AskMessageBox(const QString& text, const QString& caption, TMsgDlgType kind,
                                          TMsgButtonKind buttons)
{
    return OnMainThread(kIdNone, [&] {
        QMessageBox box;
        box.setObjectName(QStringLiteral("MessageDialog"));
        box.setWindowTitle(caption);
        box.setIcon(MessageBoxIcon(kind));
        box.setText(text);
        // Blocks input to every window of the application until the box is answered.
        box.setWindowModality(Qt::ApplicationModal);
        return ExecBox(box, ButtonsOf(buttons));
    });
}

TApplyToAllAnswer TWidgetMessageAnswerer::AskApplyToAll(const QString& text, TMsgDlgButtons buttons,
                                                        const QString& checkText)
{
    return OnMainThread(TApplyToAllAnswer{}, [&] {
        QMessageBox box;
        box.setObjectName(QStringLiteral("MessageDialogApplyToAll"));
        // This question takes no caption, so the application's display name serves as the title.
        box.setWindowTitle(QGuiApplication::applicationDisplayName());
        box.setIcon(QMessageBox::NoIcon);
        box.setText(text);
        box.setWindowModality(Qt::ApplicationModal);
        QCheckBox* check = nullptr;
        if (!checkText.isEmpty()) {
            // setCheckBox makes the box the owner of the check box, so it is freed with the box.
            check = new QCheckBox(checkText);
            box.setCheckBox(check);
        }
        TApplyToAllAnswer answer;
        answer.Result = ExecBox(box, ButtonsOf(buttons));
        // False when no check text was given, since check then stays null.
        answer.ApplyToAll = check && check->isChecked();
        return answer;
    });
}

void InstallWidgetMessageAnswerer()
{
    // Each call makes a new answerer and passes it to SetMessageAnswerer.
    SetMessageAnswerer(std::make_shared<TWidgetMessageAnswerer>());
}

} // namespace pyrax
