/*
 * TFakeUiServices and TFakeAnswerer implement the desktop and message-box interfaces with public
 * fields. Fields named for an answer are set by the test before the call. List fields collect each
 * request, so the test can check them afterwards. TFakeDesktop creates both objects and swaps them
 * in for whatever is installed, switching command-line message mode off. When destroyed, it
 * reinstalls the objects that were there before, so a test only meets the fakes inside the scope
 * of its TFakeDesktop.
 */
#pragma once
// Stand-ins for the desktop in the window tests: dialogs, file dialogs,
// addresses and message boxes answer at once with what the test chose, and
// record what was asked. Installed for the lifetime of the object.

#include "runtime/system/messagedialog.h"
#include "ui/shell/uiservices.h"

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

namespace pyrax::testing {

class TFakeUiServices : public IUiServices {
public:
    // OnExec runs before the dialog closes, so a test can fill in fields or press buttons as a
    // user would. done(DialogResult) runs even if OnExec already closed the dialog, so
    // DialogResult decides the result either way.
    int ExecDialog(QDialog& dialog) override
    {
        ExecutedDialogs << dialog.objectName();
        if (OnExec)
            OnExec(dialog);
        // The dialog closes as a user would close it.
        dialog.done(DialogResult);
        return DialogResult;
    }
    QStringList GetOpenFileNames(QWidget*, const QString& title, const QString& startPath,
                                 const QStringList& filters) override
    {
        // Each query is recorded as one line that joins the filters with ";". For example, title
        // "T", start "/home" and filters {"*.a","*.b"} give "open files: T in /home *.a;*.b".
        Asked << QStringLiteral("open files: %1 in %2 %3").arg(title, startPath, filters.join(u';'));
        return OpenFiles;
    }
    QString GetOpenFileName(QWidget*, const QString& title, const QString& startPath,
                            const QStringList& filters) override
    {
        Asked << QStringLiteral("open file: %1 in %2 %3").arg(title, startPath, filters.join(u';'));
        // The single-file dialog answers the first entry of OpenFiles, or an empty string when the
        // list is empty.
        return OpenFiles.value(0);
    }
    QString GetSaveFileName(QWidget*, const QString& title, const QString& startPath, const QStringList& filters,
                            const QString& defaultSuffix) override
    {
        Asked << QStringLiteral("save file: %1 in %2 %3 .%4").arg(title, startPath, filters.join(u';'), defaultSuffix);
        return SaveFile;
    }
    TTextSaveChoice GetTextSaveFile(QWidget*, const TTextSaveRequest& request) override
    {
        TextSaveRequests.append(request);
        TTextSaveChoice choice;
        choice.FileName = SaveFile;
        // A negative TextSaveEncoding keeps the request's own choice: with -1 and a request
        // preselecting 2 the answer is 2, while setting 0 always answers 0.
        choice.Encoding = TextSaveEncoding < 0 ? request.SelectedEncoding : TextSaveEncoding;
        return choice;
    }
    bool OpenUrl(const QString& address) override
    {
        OpenedUrls << address;
        // OpenUrl, ShowInFileManager and OpenWithDefaultProgram report success every time; only
        // StartProgram's answer can be set, through StartProgramResult.
        return true;
    }
    QString GetExistingFolder(QWidget*, const QString& title, const QString& startFolder) override
    {
        Asked << QStringLiteral("folder: %1 in %2").arg(title, startFolder);
        return ExistingFolder;
    }
    QStringList GetExistingFolders(QWidget*, const QString& title, const QString& startFolder) override
    {
        Asked << QStringLiteral("folders: %1 in %2").arg(title, startFolder);
        return ExistingFolders;
    }
    bool ShowInFileManager(const QString& path) override
    {
        ShownInFileManager << path;
        return true;
    }
    bool OpenWithDefaultProgram(const QString& path) override
    {
        OpenedWithDefaultProgram << path;
        return true;
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        // The program goes in front of its arguments: "tool" with {"-a","b"} is stored as
        // {"tool","-a","b"}.
        StartedPrograms << QStringList{ program } + arguments;
        return StartProgramResult;
    }

    // By default every dialog is accepted.
    int DialogResult = QDialog::Accepted;
    std::function<void(QDialog&)> OnExec;
    QStringList ExecutedDialogs;
    QStringList Asked;
    QStringList OpenFiles;
    QString SaveFile;
    int TextSaveEncoding = -1; // -1: the preselected one
    QList<TTextSaveRequest> TextSaveRequests;
    QStringList OpenedUrls;
    QString ExistingFolder;
    QStringList ExistingFolders;
    QStringList ShownInFileManager;
    QStringList OpenedWithDefaultProgram;
    // Each start: the program, then its arguments.
    QList<QStringList> StartedPrograms;
    bool StartProgramResult = true;
};

class TFakeAnswerer : public IMessageAnswerer {
public:
    int AskMessageBox(const QString& text, const QString& caption, TMsgDlgType, TMsgButtonKind) override
    {
        Messages << text;
        Captions << caption;
        if (OnAsk)
            OnAsk(text);
        // OnAsk sees the text after it and its caption are recorded and before Answer is returned.
        return Answer;
    }
    TApplyToAllAnswer AskApplyToAll(const QString& text, TMsgDlgButtons, const QString&) override
    {
        // Only the text is recorded, into the same Messages list as AskMessageBox; Captions gets
        // nothing.
        Messages << text;
        return ApplyToAllAnswer;
    }

    // By default each plain question is answered with No.
    int Answer = kIdNo;
    // The answer to the questions with an apply-to-all box.
    TApplyToAllAnswer ApplyToAllAnswer{ mrOk, false };
    std::function<void(const QString&)> OnAsk;
    QStringList Messages;
    QStringList Captions;
};

// Installs both fakes until the end of its scope.
class TFakeDesktop {
public:
    // The members are initialized in declaration order. Ui therefore exists before
    // SetUiServices(Ui) installs it, and that call's return value, the services installed before,
    // is kept in FUiBefore. The previous answerer is read in the initializer list, before the body
    // replaces it.
    TFakeDesktop()
        : Ui(std::make_shared<TFakeUiServices>())
        , Answerer(std::make_shared<TFakeAnswerer>())
        , FUiBefore(SetUiServices(Ui))
        , FAnswererBefore(GetMessageAnswerer())
    {
        SetMessageAnswerer(Answerer);
        SetMessageCommandLineMode(false);
    }
    ~TFakeDesktop()
    {
        // Both earlier objects are put back, whatever they were, including null.
        SetUiServices(FUiBefore);
        SetMessageAnswerer(FAnswererBefore);
    }
    TFakeDesktop(const TFakeDesktop&) = delete;
    TFakeDesktop& operator=(const TFakeDesktop&) = delete;

    std::shared_ptr<TFakeUiServices> Ui;
    std::shared_ptr<TFakeAnswerer> Answerer;

private:
    std::shared_ptr<IUiServices> FUiBefore;
    std::shared_ptr<IMessageAnswerer> FAnswererBefore;
};

} // namespace pyrax::testing
