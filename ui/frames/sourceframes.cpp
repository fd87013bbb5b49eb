/*
 * Holds the frames that read an external file or the current date, plus the hook that asks before
 * a program is started. TFrameFileContent binds its path edits and the script box to
 * TFileContentData and remembers the script path it last loaded. It adds a script to the session's
 * program permission at once when the user typed or chose it, and only after asking when it equals
 * the loaded path. The question goes to the hook set with SetProgramConsent, or to a yes/no dialog
 * when none is set. TFrameCurrentDate binds one format edit and adds a reset button.
 */
#include "ui/frames/sourceframes.h"

#include "ui/shell/uiservices.h"

#include "engine/operations/variableoperations.h"
#include "engine/processing/processor.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/edits/edit.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <utility>

namespace pyrax {
namespace {

const QString kAllFiles = QStringLiteral("Alle Dateien (*)");
const QString kAskProgram =
    QStringLiteral("Das Programm \"%s1\" kam mit den geladenen Einstellungen. Soll es vor dem Einlesen der "
                   "Datei gestartet werden dürfen?");

// The translated question gets the program path in place of "%s1"; only a Yes answer counts as
// consent.
bool AskUser(QWidget*, const QString& program)
{
    QString text = Tr(kAskProgram);
    text.replace(QStringLiteral("%s1"), program);
    return MessageDlgResult(text, TMsgDlgType::mtConfirmation, TMsgButtonKind::mbkYesNo) == kIdYes;
}

// A function-local static holds one hook for the whole process; it stays empty until
// SetProgramConsent fills it.
TProgramConsent& ConsentSlot()
{
    static TProgramConsent consent;
    return consent;
}

void AllowInSession(const QString& program)
{
    // The session permission is read, extended and written back as a whole.
    TProgramPermission permission = TProcessor::SessionProgramPermission();
    permission.Allow(program);
    TProcessor::SetSessionProgramPermission(permission);
}

} // namespace

TProgramConsent SetProgramConsent(TProgramConsent consent)
{
    // Returns the hook that was set before, so a caller can put it back later.
    return std::exchange(ConsentSlot(), std::move(consent));
}

// --- TFrameFileContent -----------------------------------------------------------

TFrameFileContent::TFrameFileContent(TOperationPartType partType) : TBoundFrameOf(partType)
{
    RegisterText(kAllFiles);
    RegisterText(kAskProgram);
    QLabel* descr = NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Externe Datei einlesen:"));
    QLabel* fileLabel = NewLabel(QStringLiteral("lblFilePath"), QStringLiteral("Pfad:"));
    FFilePath = NewEdit(QStringLiteral("edtFilePath"));
    FSelectFilePath = NewButton(QStringLiteral("btnSelectFilePath"), QStringLiteral("..."));
    fileLabel->setBuddy(FFilePath->Edit());
    Bind(FFilePath, &TFileContentData::FFilePath);
    FExecuteScript = new QCheckBox(QStringLiteral("Vorher Programm/Skript aufrufen"), this);
    FExecuteScript->setObjectName(QStringLiteral("chkExecuteScript"));
    Bind(FExecuteScript, &TFileContentData::FExecuteScript);
    QLabel* scriptLabel = NewLabel(QStringLiteral("lblScriptPath"), QStringLiteral("Pfad:"));
    FScriptPath = NewEdit(QStringLiteral("edtScriptPath"));
    FSelectScriptPath = NewButton(QStringLiteral("btnSelectScriptPath"), QStringLiteral("..."));
    // Both rows read "Pfad:" and "...": the second ones say what they are.
    SetTranslatedAccessibleName(FScriptPath, QStringLiteral("Pfad des Programms/Skripts"));
    SetTranslatedAccessibleName(FSelectFilePath, QStringLiteral("Datei wählen"));
    SetTranslatedAccessibleName(FSelectScriptPath, QStringLiteral("Programm/Skript wählen"));
    Bind(FScriptPath, &TFileContentData::FScriptPath);
    for (QPushButton* button : { FSelectFilePath, FSelectScriptPath }) {
        // The buttons are at least 30 design pixels wide, and never narrower than they are tall.
        button->setFixedWidth(std::max(ScaleForDpi(30), button->sizeHint().height()));
    }
    connect(FSelectFilePath, &QPushButton::clicked, this, [this] { ChoosePath(FFilePath); });
    connect(FSelectScriptPath, &QPushButton::clicked, this, [this] { ChoosePath(FScriptPath); });
    // Only a user's tick asks or allows; the tick that Load or Reset sets only reports.
    // ValuesChanged runs in every case.
    connect(FExecuteScript, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked && !IsLoading() && !IsResetting())
            AllowProgram();
        ValuesChanged();
    });
    // Both labels get the wider label's width, so the two path edits start at the same place.
    const int labelWidth = std::max(fileLabel->sizeHint().width(), scriptLabel->sizeHint().width());
    fileLabel->setMinimumWidth(labelWidth);
    scriptLabel->setMinimumWidth(labelWidth);
    for (TVYXEdit* edit : { FFilePath, FScriptPath }) {
        edit->setSizePolicy(QSizePolicy::Expanding, edit->sizePolicy().verticalPolicy());
        edit->setMinimumWidth(ScaleForDpi(160));
    }
    AddWidget(descr);
    AddRow(QStringLiteral("pnlFilePath"), { fileLabel, FFilePath, FSelectFilePath });
    AddRow(QStringLiteral("pnlExecuteScript"), { FExecuteScript });
    AddRow(QStringLiteral("pnlScriptPath"), { scriptLabel, FScriptPath, FSelectScriptPath });
}

void TFrameFileContent::ChoosePath(TVYXEdit* edit)
{
    // The dialog opens in the folder of the current path, or with no start folder when the edit is
    // empty.
    const QString start = edit->Text().isEmpty() ? QString() : QFileInfo(edit->Text()).absolutePath();
    const QString chosen = UiServices().GetOpenFileName(this, QString(), start, { Tr(kAllFiles) });
    // An empty result leaves the edit unchanged.
    if (!chosen.isEmpty())
        edit->SetText(chosen);
}

void TFrameFileContent::AdjustOnChange()
{
    // Values put in by Load or Reset are not the user's entry, so they add no permission.
    if (IsLoading() || IsResetting())
        return;
    // Typed or chosen here: the user's own entry.
    const QString script = FScriptPath->Text();
    // Say the loaded script is "run.cmd" and the box is ticked. Typing "run2.cmd" allows it
    // without a question, while "run.cmd" itself is left to AllowProgram.
    if (FExecuteScript->isChecked() && !script.isEmpty() && script != FLoadedScript)
        AllowInSession(script);
}

void TFrameFileContent::LoadData(const TFileContentData& stored)
{
    TBoundFrameOf::LoadData(stored);
    // The loaded path is recorded after the controls are filled; the change signals during the
    // fill leave AdjustOnChange early because the frame is loading.
    FLoadedScript = stored.FScriptPath;
}

void TFrameFileContent::AllowProgram()
{
    const QString script = FScriptPath->Text();
    // An empty path or a program already allowed in the session needs neither a question nor a
    // change.
    if (script.isEmpty() || TProcessor::SessionProgramPermission().IsAllowed(script))
        return;
    if (script != FLoadedScript) {
        AllowInSession(script);
        return;
    }
    const TProgramConsent& consent = ConsentSlot();
    // The hook answers if one is set; otherwise the user is asked in a dialog.
    if (consent ? consent(this, script) : AskUser(this, script))
        AllowInSession(script);
}

// --- TFrameCurrentDate -----------------------------------------------------------

TFrameCurrentDate::TFrameCurrentDate(TOperationPartType partType) : TBoundFrameOf(partType)
{
    QLabel* descr = NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Aktuelles Datum:"));
    QLabel* formatLabel = NewLabel(QStringLiteral("lblFormat"), QStringLiteral("Format:"));
    FFormat = NewEdit(QStringLiteral("edtFormat"));
    FFormat->setMinimumWidth(ScaleForDpi(160));
    formatLabel->setBuddy(FFormat->Edit());
    Bind(FFormat, &TDateTimeFormatData::FText);
    FReset = NewResetButton();
    AddWidget(descr);
    AddRow(QStringLiteral("pnlFormat"), { formatLabel, FFormat, FReset });
}

} // namespace pyrax
