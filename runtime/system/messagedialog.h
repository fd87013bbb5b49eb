#pragma once
// The program's message boxes. The engine asks through this unit and never
// sees a widget: the window run installs an answerer that shows real boxes
// (runtime/gui/messagebox.h); a command-line run shows nothing, and every
// question there answers 0 ("no box could be shown"), as does a run without
// any answerer installed.

#include "runtime/system/enumnames.h"

#include <QtCore/QString>

#include <memory>

namespace pyrax {

// The kind of a message: chooses the caption and the icon.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The button set of a message box.
enum class TMsgButtonKind {
    mbkAbortRetryIgnore,
    mbkCancelTryContinue,
    mbkOk,
    mbkOkCancel,
    mbkRetryCancel,
    mbkYesNo,
    mbkYesNoCancel
};

// Buttons of the apply-to-all question.
// clang-format off
#define PYRAX_MSG_DLG_BTN_MEMBERS(X)                                                        \
    X(mbYes) X(mbNo) X(mbOK) X(mbCancel) X(mbAbort) X(mbRetry) X(mbIgnore) X(mbAll)           \
    X(mbNoToAll) X(mbYesToAll) X(mbHelp) X(mbClose)
// clang-format on
PYRAX_ENUM(TMsgDlgBtn, PYRAX_MSG_DLG_BTN_MEMBERS)
using TMsgDlgButtons = TEnumSet<TMsgDlgBtn>;

// Answers of MessageDlgResult: the pressed button.
inline constexpr int kIdNone = 0;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr int kIdTryAgain = 10;
inline constexpr int kIdContinue = 11;

// Answers of MessageDlgApplyToAll.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrRetry = 4;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;
inline constexpr int mrClose = 11;

struct TApplyToAllAnswer {
    int Result = mrNone;     // the pressed button (mrOk ... mrClose), mrNone when not shown
    bool ApplyToAll = false; // the check box was ticked
};

// What shows the boxes. Called on whatever thread asks; an implementation
// that needs the main thread gets there itself.
class IMessageAnswerer {
public:
    virtual ~IMessageAnswerer() = default;
    // Shows `text` with `caption`, the icon of `kind` and the button set;
    // answers the pressed button (kIdOk ... kIdContinue), kIdNone when not shown.
    virtual int AskMessageBox(const QString& text, const QString& caption, TMsgDlgType kind,
                              TMsgButtonKind buttons) = 0;
    // Shows `text` with the buttons of `buttons` (a subset of OK, Yes, No,
    // Cancel, Retry, Close) and, when `checkText` is not empty, a check box
    // with that text.
    virtual TApplyToAllAnswer AskApplyToAll(const QString& text, TMsgDlgButtons buttons, const QString& checkText) = 0;
};

// Installs the answerer (nullptr: none; every question answers 0).
void SetMessageAnswerer(std::shared_ptr<IMessageAnswerer> answerer);
// The installed answerer, or nullptr.
std::shared_ptr<IMessageAnswerer> GetMessageAnswerer();

// Marks the run as a command-line run: no box is shown from then on.
void SetMessageCommandLineMode(bool commandLine);
// True in a command-line run.
bool IsMessageCommandLineMode();

// Registers the dialog's German texts with the translation manager (also done
// at the first question).
void RegisterMessageDialogTexts();

// The translated caption of `kind`: "Warnung", "Fehler", "Information",
// "Bestätigen"; empty for mtCustom.
QString GetMessageCaption(TMsgDlgType kind);

// A temporary helper per message.
class TMessageHelper {
public:
    // Shows the box with the kind's caption and icon; answers the pressed
    // button, kIdNone when nothing could be shown.
    int GetMessageBoxResult(const QString& text, TMsgDlgType kind, TMsgButtonKind buttons);
};

// Shows a message box; answers the pressed button (kIdOk ... kIdContinue), or
// kIdNone in a command-line run or when no box could be shown.
int MessageDlgResult(const QString& text, TMsgDlgType kind, TMsgButtonKind buttons);

// Asks with an "Auf alle anwenden" check box (shown when `buttons` holds Yes or
// No); only OK, Yes, No, Cancel, Retry and Close of `buttons` are offered (OK
// alone when none of them is). Answers the pressed button, Yes as mrYesToAll
// and No as mrNoToAll when the box was ticked; mrNone in a command-line run or
// when nothing could be shown. The kind is not shown.
int MessageDlgApplyToAll(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons);

} // namespace pyrax
