#pragma once
// The conflict window: asks what to do with a file that cannot be written
// ("Nochmals versuchen", "Überspringen", "Weitere überspringen", "Ausgabe
// abbrechen"). The window run asks it through the output list window; a
// command-line run with a display and without an error switch asks it too,
// as the only window it shows. It has no close box and Escape does not close
// it: the writing waits for an answer.

#include "engine/output/output.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace pyrax {

class TVYXButton;

class TFormOutputConflict : public QDialog, public IAmForm {
    Q_OBJECT
public:
    explicit TFormOutputConflict(QWidget* parent = nullptr);

    // The file that could not be written and the reason; shown in the text.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& value);
    QString Status() const { return FStatus; }
    void SetStatus(const QString& value);
    // The answer. Setting it presets the choice: crRetry checks "Nochmals
    // versuchen", crSkip "Überspringen", anything else none; "OK" is enabled
    // only while a choice is checked.
    TConflictResponse Response() const { return FResponse; }
    void SetResponse(TConflictResponse value);
    // Whether "OK" gave the answer since the last SetResponse.
    bool Answered() const { return FAnswered; }
    // Ends the question without an answer, as a cancel signal does while the
    // window waits: the writing then takes it as "Ausgabe abbrechen".
    void EndWithoutAnswer();

    void AfterLanguageChanged() override;

public slots:
    // Escape and the window system's close do not end the question.
    void reject() override;

private:
    void UpdateInfo();
    void UpdateOk();
    void OkClicked();

    QString FFileName;
    QString FStatus;
    TConflictResponse FResponse = TConflictResponse::crUnknown;
    bool FAnswered = false;

    QLabel* FLblInfo = nullptr;
    QButtonGroup* FChoices = nullptr;
    QRadioButton* FRbtnRetry = nullptr;
    QRadioButton* FRbtnSkip = nullptr;
    QRadioButton* FRbtnSkipAll = nullptr;
    QRadioButton* FRbtnCancel = nullptr;
    TVYXButton* FBtnOk = nullptr;
};

// The questions of one writing run: each one presets the window with the
// answer given before in the run (retry or skip).
class TConflictQuestions {
public:
    // A new run: nothing answered yet.
    void Reset() { FLast = TConflictResponse::crUnknown; }
    // Shows `window` modally (through UiServices) for `targetFileName` and
    // `errorText`; answers the choice, crCancel when the window closed
    // without one.
    TConflictResponse Ask(TFormOutputConflict& window, const QString& targetFileName, const QString& errorText);

private:
    TConflictResponse FLast = TConflictResponse::crUnknown;
};

// Registers the window's German texts.
void RegisterOutputConflictTexts();

} // namespace pyrax
