/*
 * Sends every message-box question to one shared answerer, unless the run is in command-line mode,
 * and supplies the translated captions. The answerer sits behind a mutex so it can be swapped from
 * any thread while questions read it; the command-line flag is an atomic checked before each
 * question. The texts are registered with the translation manager once, at the first question or
 * caption request. MessageDlgApplyToAll narrows the buttons it offers and folds a ticked check box
 * into the YesToAll and NoToAll answers.
 */
#include "runtime/system/messagedialog.h"

#include "runtime/system/translation.h"

#include <QtCore/QMutex>

#include <atomic>
#include <mutex>

namespace pyrax {

namespace {

const char16_t* const kApplyToAll = u"Auf alle anwenden";
const char16_t* const kWarning = u"Warnung";
const char16_t* const kError = u"Fehler";
const char16_t* const kInformation = u"Information";
const char16_t* const kConfirmation = u"Bestätigen";

// Guards installedAnswerer; GetMessageAnswerer hands out its own shared pointer, so an answerer
// replaced during a question stays alive until that question ends.
QMutex answererLock;
std::shared_ptr<IMessageAnswerer> installedAnswerer;
std::atomic<bool> commandLineMode{ false };

void EnsureTextsRegistered()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterMessageDialogTexts(); });
}

// The answerer to ask now, or nullptr when no box may be shown.
std::shared_ptr<IMessageAnswerer> AnswererForQuestion()
{
    // Checked before registration and before the lookup, so a command-line run never reaches the
    // answerer at all.
    if (commandLineMode.load())
        return nullptr;
    EnsureTextsRegistered();
    return GetMessageAnswerer();
}

} // namespace

void SetMessageAnswerer(std::shared_ptr<IMessageAnswerer> answerer)
{
    QMutexLocker lock(&answererLock);
    installedAnswerer = std::move(answerer);
}

std::shared_ptr<IMessageAnswerer> GetMessageAnswerer()
{
    QMutexLocker lock(&answererLock);
    return installedAnswerer;
}

void SetMessageCommandLineMode(bool commandLine)
{
    commandLineMode.store(commandLine);
}

bool IsMessageCommandLineMode()
{
    return commandLineMode.load();
}

void RegisterMessageDialogTexts()
{
    RegisterTexts({ kApplyToAll, kWarning, kError, kInformation, kConfirmation });
}

QString GetMessageCaption(TMsgDlgType kind)
{
    EnsureTextsRegistered();
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return Tr(QString::fromUtf16(kWarning));
    case TMsgDlgType::mtError:
        return Tr(QString::fromUtf16(kError));
    case TMsgDlgType::mtInformation:
        return Tr(QString::fromUtf16(kInformation));
    case TMsgDlgType::mtConfirmation:
        return Tr(QString::fromUtf16(kConfirmation));
    case TMsgDlgType::mtCustom:
        break;
    }
    return QString();
}

int TMessageHelper::GetMessageBoxResult(const QString& text, TMsgDlgType kind, TMsgButtonKind buttons)
{
    const auto answerer = AnswererForQuestion();
    if (!answerer)
        return kIdNone;
    return answerer->AskMessageBox(text, GetMessageCaption(kind), kind, buttons);
}

int MessageDlgResult(const QString& text, TMsgDlgType kind, TMsgButtonKind buttons)
{
    TMessageHelper helper;
    return helper.GetMessageBoxResult(text, kind, buttons);
}

int MessageDlgApplyToAll(const QString& text, TMsgDlgType /*kind*/, TMsgDlgButtons buttons)
{
    const auto answerer = AnswererForQuestion();
    if (!answerer)
        return mrNone;
    // Example: Yes, No, NoToAll and YesToAll offer only Yes and No, with the check box; Abort
    // alone leaves an empty set, so OK alone is offered instead.
    const TMsgDlgButtons offered =
        buttons & TMsgDlgButtons{ TMsgDlgBtn::mbOK,     TMsgDlgBtn::mbYes,   TMsgDlgBtn::mbNo,
                                  TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbClose };
    const bool withCheck = offered.contains(TMsgDlgBtn::mbYes) || offered.contains(TMsgDlgBtn::mbNo);
    const TApplyToAllAnswer answer =
        answerer->AskApplyToAll(text, offered.isEmpty() ? TMsgDlgButtons{ TMsgDlgBtn::mbOK } : offered,
                                withCheck ? Tr(QString::fromUtf16(kApplyToAll)) : QString());
    // The tick changes only Yes and No; Cancel with the box ticked still answers mrCancel.
    if (answer.ApplyToAll) {
        if (answer.Result == mrYes)
            return mrYesToAll;
        if (answer.Result == mrNo)
            return mrNoToAll;
    }
    return answer.Result;
}

} // namespace pyrax
