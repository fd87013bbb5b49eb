#pragma once
// The base of every settings frame: a panel that shows the settings data of
// one operation part type as controls, takes the user's changes and writes
// them back. The frame manager creates one frame per part type; the engine's
// action list loads it (or resets it) each time it couples it and, whenever
// the frame reports a change (message 2027, MSG_ACTION_SETTINGS_CHANGED),
// saves it into the selected action and plans the preview.
//
// A frame class derives from TSettingsFrameOf<TData> and supplies the steps:
//
//   class TFrameSimplePos : public TSettingsFrameOf<TSimplePosData> {
//   public:
//       explicit TFrameSimplePos(TOperationPartType partType);   // builds its controls
//   protected:
//       void FillItemLists() override;                       // drop-down items, translated now
//       void LoadData(const TSimplePosData& partData) override;  // data -> controls
//       void SaveData(TSimplePosData& partData) override;        // controls -> data
//       void ResetData() override;   // the empty state; the data class's defaults unless overridden
//       void UpdateVisibility() override;                    // controls that depend on others
//   };
//
// and binds every editing control's change signal to ValuesChanged
// (ReportChanges). Load, Save and Reset run the steps in a fixed order and
// keep the change reports quiet while the frame fills its own controls.
//
// Conventions: every control carries its name as objectName (the translation
// walk and the hint hook find controls by it); "visible" means a control's
// own flag (IsShown, !isHidden()), so a frame answers the same before it is
// placed; multi-line texts are saved with CR LF line breaks (TextWithCrLf),
// because the engine splits multi-line values at CR LF. Sizes are design
// sizes passed through ScaleForDpi as the frame builds itself.

#include "engine/operations/operationtypes.h"
#include "engine/operations/sertypes.h"

#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtWidgets/QWidget>

#include <typeinfo>

namespace pyrax {

class TSubFrame;

class TSettingsFrame : public QWidget, public IAmOpFrame {
    Q_OBJECT
public:
    ~TSettingsFrame() override;

    // When `partData` is of the frame's data class: fills the item lists, puts
    // the data into the controls and brings the dependent visibility up to
    // date, sending no change report. Data of another class changes nothing.
    void Load(const TSerData& partData) final;
    // When `partData` is of the frame's data class: writes the controls into it
    // and sets its OpPartType to the frame's part type. Properties the frame
    // does not show keep their values. Data of another class stays untouched.
    void Save(TSerData& partData) final;
    // Fills the item lists and puts the controls into the frame's empty state,
    // sending no change report.
    void Reset() final;
    // The part type the frame was created for.
    TOperationPartType GetOpPartType() const final { return FOpPartType; }

    // True when `partData` is an object of the frame's data class.
    virtual bool IsOwnData(const TSerData& partData) const = 0;

    // True while Load (Reset) puts values into the controls.
    bool IsLoading() const { return FLoading; }
    bool IsResetting() const { return FResetting; }

    // Sets the texts the frame builds itself into the current language; the
    // frame manager calls it after every language change, after it has
    // translated the texts of the controls. Item lists need nothing here:
    // they are filled anew on every Load and Reset.
    virtual void UpdateLanguage() {}

protected:
    // A frame of `partType`, with the system's user-interface font and no
    // parent (the frame manager owns it and places it).
    explicit TSettingsFrame(TOperationPartType partType);

    // --- Steps of Load, Save and Reset, in the order they run -------------
    // Fills the drop-down items in the current language (Load and Reset).
    virtual void FillItemLists() {}
    // Puts `partData` (of the frame's data class) into the controls.
    virtual void LoadValues(const TSerData& partData) = 0;
    // Writes the controls into `partData` (of the frame's data class).
    virtual void SaveValues(TSerData& partData) = 0;
    // Puts the controls into the frame's empty state.
    virtual void ResetValues() = 0;
    // Shows and hides the controls that depend on other controls' values
    // (Load and Reset; frames call it themselves where a change needs it).
    virtual void UpdateVisibility() {}

    // The change handler every editing control is bound to: runs
    // AdjustOnChange, then reports the change (message 2027) unless the frame
    // is loading or resetting. One call, one report.
    void ValuesChanged();
    // A frame's own reaction to a change before it is reported (for instance
    // removing line breaks from a regular expression); runs also while loading.
    virtual void AdjustOnChange() {}

    // Binds `signal` of `sender` to ValuesChanged.
    template <class Sender, class Signal>
    void ReportChanges(Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &TSettingsFrame::ValuesChanged);
    }
    // Binds a sub-frame's Change signal to ValuesChanged.
    void ReportChanges(TSubFrame* subFrame);

private:
    // Sets a flag for the duration of one step.
    class TFlagScope;

    const TOperationPartType FOpPartType;
    bool FLoading = false;
    bool FResetting = false;
};

// A settings frame of the data class TData: the class test is exact (a frame
// takes no object of another class, also not of a derived one), and the
// steps get the data as TData.
template <class TData>
class TSettingsFrameOf : public TSettingsFrame {
public:
    bool IsOwnData(const TSerData& partData) const final { return typeid(partData) == typeid(TData); }

protected:
    using TSettingsFrame::TSettingsFrame;

    // Puts `partData` into the controls.
    virtual void LoadData(const TData& partData) = 0;
    // Writes the controls into `partData`; properties the frame does not show
    // keep their values.
    virtual void SaveData(TData& partData) = 0;
    // Puts the controls into the frame's empty state. Unless a frame says
    // otherwise, that is the data class's defaults.
    virtual void ResetData() { LoadData(TData()); }

private:
    void LoadValues(const TSerData& partData) final { LoadData(static_cast<const TData&>(partData)); }
    void SaveValues(TSerData& partData) final { SaveData(static_cast<TData&>(partData)); }
    void ResetValues() final { ResetData(); }
};

// A piece of a frame that edits part of a part's settings (an occurrence, a
// search term). It reports every change of its controls with Change, also
// while its owner is loading; the owner binds it to its ValuesChanged, which
// decides whether the change is reported further.
class TSubFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSubFrame(QWidget* parent = nullptr);

signals:
    // A control of the sub-frame changed, by the user or by a setter.
    void Change();
};

// The control's own visibility flag: false once it was hidden, whether or not
// its window is shown.
inline bool IsShown(const QWidget* control)
{
    return !control->isHidden();
}

// `text` with every line break (CR LF, a lone CR or LF, and the Unicode line
// and paragraph separators) written as CR LF.
QString TextWithCrLf(QStringView text);

} // namespace pyrax
