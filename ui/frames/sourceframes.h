#pragma once
// The frames of the two sources a save-to-variable action offers besides
// texts and lines: a file's content (optionally after running a program) and
// the current date and time in a format.

#include "ui/frames/boundframe.h"

#include <functional>

namespace pyrax {

// Asks the user whether `program` may be started before the file is read;
// true allows it for this session. Tests install their own answer.
using TProgramConsent = std::function<bool(QWidget* parent, const QString& program)>;
// Installs `consent` (empty: the real question); answers the one before.
TProgramConsent SetProgramConsent(TProgramConsent consent);

class TFrameFileContent : public TBoundFrameOf<TFileContentData> {
    Q_OBJECT
public:
    // Not reset (the action list loads or resets it).
    explicit TFrameFileContent(TOperationPartType partType);
    QPushButton* SelectFilePathButton() const { return FSelectFilePath; }
    QCheckBox* ExecuteScriptBox() const { return FExecuteScript; }
    TVYXEdit* ScriptPathEdit() const { return FScriptPath; }
    QPushButton* SelectScriptPathButton() const { return FSelectScriptPath; }

protected:
    // A program the user names here is one entered in this session: it may
    // run in the preview. One that came with loaded settings runs only once
    // the user allowed it (asked when the box is ticked or the frame is
    // shown with it).
    void AdjustOnChange() override;
    // Remembers the program that came with the settings (empty on reset).
    void LoadData(const TFileContentData& stored) override;

private:
    void ChoosePath(TVYXEdit* edit);
    void AllowProgram();

    TVYXEdit* FFilePath;
    QPushButton* FSelectFilePath;
    QCheckBox* FExecuteScript;
    TVYXEdit* FScriptPath;
    QPushButton* FSelectScriptPath;
    // The program as loaded; a user's own entry differs from it.
    QString FLoadedScript;
};

class TFrameCurrentDate : public TBoundFrameOf<TDateTimeFormatData> {
    Q_OBJECT
public:
    explicit TFrameCurrentDate(TOperationPartType partType);
    QPushButton* ResetButton() const { return FReset; }

private:
    TVYXEdit* FFormat;
    QPushButton* FReset;
};

} // namespace pyrax
