#pragma once
// The options window: edits the user's options (Options.xml) on four pages,
// "Programm", "Sicherungen", "Bestätigungen" and "Ausschluss". Each opening
// shows the stored options afresh. "Übernehmen" (enabled only while a control
// differs from the stored options) stores them at once, "OK" stores and
// closes, "Abbrechen" closes. A failed save is reported and the options stay
// in effect as set, and they are what the window shows next time.
//
// The language: while none was chosen yet, the list proposes the system's
// language. A stored language that differs from the language in effect is
// applied at once, with the notice that a restart completes the change.

#include "engine/config/options.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pyrax {

class TPager;
class TSynEditMemo;
class TVYXButton;
class TVYXEdit;
class TVYXSpinEdit;

// The language the window shows: the stored one once the user chose one,
// else `systemLanguage`.
TLanguageType ShownLanguage(const TOptions& options, TLanguageType systemLanguage);

// Whether `edited` differs from `stored` in anything the window edits: the
// language (LanguageType only), update check, backup limiting and maximum,
// the two confirmations, the editor and the shared profile folder (texts as
// they stand), the default code page, the start tab, the exclusion switches
// and the exclusion masks (in their stored Base64 form).
bool OptionsDiffer(const TOptions& edited, const TOptions& stored);

class TFormOptions : public QDialog, public IAmForm, public IAmOptionsForm {
    Q_OBJECT
public:
    enum TPage { pgProgram = 0, pgBackups = 1, pgConfirmations = 2, pgExclusions = 3 };

    explicit TFormOptions(QWidget* parent = nullptr);

    // What opening does: the options are read again from Options.xml (unless
    // the last save failed: then the options in effect are shown) and every
    // control shows them.
    void Prepare() override;

    // The stored options with the controls' values, as they stand.
    TOptions EditedOptions() const;
    // Whether "Übernehmen" is enabled.
    bool IsDirty() const;
    // "Übernehmen": stores the controls into the options and saves them; a
    // changed exclusion has the file list checked again, a changed language
    // is applied. False when the save failed (reported).
    bool Apply();

    // The language shown while none was chosen (the system's; tests set it).
    std::function<TLanguageType()> SystemLanguage;

    void SelectPage(int page) override;
    void AfterLanguageChanged() override;

public slots:
    // Every closing lets the backup limiter apply the (possibly new) limit.
    void done(int result) override;

private:
    void BuildWindow();
    QWidget* BuildProgramPage();
    QWidget* BuildBackupsPage();
    QWidget* BuildConfirmationsPage();
    QWidget* BuildExclusionsPage();
    void ShowOptions(const TOptions& options);
    void StoreControls(TOptions& options, bool trimmed) const;
    void UpdateStates();
    void ChooseEditor();
    void ChooseProfileFolder();

    TLanguageType FPreviousLanguage = TLanguageType::lngDe;
    bool FLoading = false;
    bool FSaveFailed = false;
    bool FOpen = false;

    TPager* FPcOptions = nullptr;
    TVYXEdit* FEdtDefaultTextEditor = nullptr;
    QPushButton* FBtnDefaultTextEditor = nullptr;
    QCheckBox* FChkCheckForUpdates = nullptr;
    QComboBox* FCbLngTypes = nullptr;
    QRadioButton* FRbtnAnsi = nullptr;
    QRadioButton* FRbtnUtf8 = nullptr;
    QRadioButton* FRbtnTabActions = nullptr;
    QRadioButton* FRbtnTabFiles = nullptr;
    TVYXEdit* FEdtSecondaryProfilePath = nullptr;
    QPushButton* FBtnSecondaryProfilePath = nullptr;
    QCheckBox* FChkLimitBackups = nullptr;
    TVYXSpinEdit* FSpedtMaxBackups = nullptr;
    QCheckBox* FChkConfirmBackupDeletion = nullptr;
    QCheckBox* FChkConfirmClearActionList = nullptr;
    QCheckBox* FChkExclFolders = nullptr;
    TSynEditMemo* FMemoFolders = nullptr;
    QCheckBox* FChkExclFiles = nullptr;
    TSynEditMemo* FMemoFiles = nullptr;
    TVYXButton* FBtnOk = nullptr;
    TVYXButton* FBtnCancel = nullptr;
    TVYXButton* FBtnApply = nullptr;
};

// Registers the window's German texts.
void RegisterOptionsWindowTexts();

} // namespace pyrax
