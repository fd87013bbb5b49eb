#pragma once
// Frames that are a label and a few controls, each bound to one property of
// the part's settings data. A frame declares its bindings once in its
// constructor; Load, Save and Reset then run them, and every bound control
// reports its changes:
//
//   TFrameTextAndCount::TFrameTextAndCount(TOperationPartType partType) : TBoundFrameOf(partType)
//   {
//       QLabel* textLabel = NewLabel(u"lblText"_s, u"Zeilentext:"_s);
//       FText = NewEdit(u"edtText"_s);
//       Bind(FText, &TTextAndCountData::FText);
//       FCount = NewNumber(u"spedtCount"_s, 1, 10000);
//       Bind(FCount, &TTextAndCountData::FCount);
//       AddRow(u"pnlText"_s, { textLabel, FText });
//       ...
//   }
//
// A drop-down gets its entries from a table (TChoiceItem: id, German menu
// caption, optional German button text); they are translated on every Load
// and Reset. Labels whose wording the frame sets in code (by part type) go
// through SetFixedText, so they follow a language change. A frame with
// special needs overrides LoadData/SaveData/ResetData and calls the base
// versions for the bound controls.
//
// Layout: the frame is a column of rows (AddRow, AddWidget) with a stretch
// below, in design sizes scaled to the screen.

#include "ui/frames/settingsframe.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pyrax {

class TPmItemDataList;
class TSynEditMemo;
class TVYXDropDownButton;
class TVYXEdit;
class TVYXSpinEdit;

// One drop-down entry: the number it stands for, the German menu caption and,
// when the button shows something else while it is chosen, the German button
// text. A caption without id (-1) and with children opens a submenu.
struct TChoiceItem {
    int Id = -1;
    const char16_t* Caption = u"";
    const char16_t* ButtonText = nullptr;
    std::span<const TChoiceItem> Children = {};
};

// Registers the captions and button texts of `items` (and their children)
// with the translation manager.
void RegisterChoiceTexts(std::span<const TChoiceItem> items);
// Empties `list` and fills it with `items` in the current language.
void FillChoiceItems(TPmItemDataList& list, std::span<const TChoiceItem> items);

// The non-template part of the bound frames: control makers, the column
// layout and the fixed texts.
class TBoundFrame : public TSettingsFrame {
    Q_OBJECT
public:
    // Sets the texts placed by SetFixedText into the current language.
    void UpdateLanguage() override;

protected:
    explicit TBoundFrame(TOperationPartType partType);

    // --- Controls, children of the frame (AddRow moves them into a row) -----
    // A label `name` reading `text` (German; the translation walk translates it).
    QLabel* NewLabel(const QString& name, const QString& text);
    // A drop-down button that sizes itself to its text. Choosing an entry shows
    // it and reports the change.
    TVYXDropDownButton* NewChoice(const QString& name);
    // A spin edit from `min` to `max`, showing `min`; reports every change.
    TVYXSpinEdit* NewNumber(const QString& name, int min, int max);
    // A one-line edit; reports every change.
    TVYXEdit* NewEdit(const QString& name);
    // A memo editor without gutter; reports every change.
    TSynEditMemo* NewMemo(const QString& name);
    // A check box; reports every change.
    QCheckBox* NewCheck(const QString& name, const QString& caption);
    // A push button; its click is the caller's to connect.
    QPushButton* NewButton(const QString& name, const QString& caption);
    // The button "Zurücksetzen": resets the frame, then reports one change, so
    // the reset values are saved and the preview follows.
    QPushButton* NewResetButton(const QString& name = QStringLiteral("btnReset"));

    // --- Layout ------------------------------------------------------------
    // Adds a row panel `name` holding `controls` from left to right, with a
    // stretch behind them unless `stretchLast` (the last control takes the
    // room then) or a control grows by itself (Expanding). Answers the row.
    QWidget* AddRow(const QString& name, std::initializer_list<QWidget*> controls, bool stretchLast = false);
    // Adds `control` as a row of its own; `stretch` > 0 lets it grow in height.
    void AddWidget(QWidget* control, int stretch = 0);
    // The frame's column (rows are added in order; the final stretch follows).
    QVBoxLayout* Column() const { return FColumn; }

    // --- Texts set in code -------------------------------------------------
    // `label` reads the translated `german` followed by `suffix` from the
    // first UpdateLanguage (the frame manager's, or a Load or Reset) on, and
    // after every language change; registers `german`.
    void SetFixedText(QLabel* label, const QString& german, const QString& suffix = QString());

    // --- Drop-down entries -------------------------------------------------
    // `button` gets `items`, refilled in the current language on every Load
    // and Reset (before the values are put in). Registers the texts.
    void SetChoiceItems(TVYXDropDownButton* button, std::span<const TChoiceItem> items);
    // A filler of the frame's own, run on every Load and Reset in that order.
    void AddItemFiller(std::function<void()> filler);

    void FillItemLists() override;

private:
    struct TFixedText {
        QLabel* Label;
        QString German;
        QString Suffix;
    };

    QVBoxLayout* FColumn;
    std::vector<TFixedText> FFixedTexts;
    std::vector<std::function<void()>> FFillers;
};

// Value access of the bound controls (out of line, so this header needs no
// control headers).
void SetChoice(TVYXDropDownButton* button, int id);
int ChoiceOf(const TVYXDropDownButton* button);
void SetNumber(TVYXSpinEdit* edit, int value);
int NumberOf(const TVYXSpinEdit* edit);
void SetEditText(TVYXEdit* edit, const QString& text);
QString EditText(const TVYXEdit* edit);
// Sets the memo's text only when it differs (keeps the caret and undo).
void SetMemoText(TSynEditMemo* memo, const QString& text);
// The memo's text with CR LF line breaks.
QString MemoText(const TSynEditMemo* memo);
void SetChecked(QCheckBox* box, bool checked);
bool IsChecked(const QCheckBox* box);

// A bound frame of the data class TData. Bind connects a control to a field;
// LoadData puts every bound field into its control, SaveData writes them back,
// ResetData shows a new TData.
template <class TData>
class TBoundFrameOf : public TBoundFrame {
public:
    bool IsOwnData(const TSerData& partData) const final { return typeid(partData) == typeid(TData); }

protected:
    using TBoundFrame::TBoundFrame;

    // A drop-down: its chosen id is the enumeration (or number) `field`.
    template <class E>
    void Bind(TVYXDropDownButton* button, E TData::*field)
    {
        FBindings.push_back({ [button, field](const TData& d) { SetChoice(button, static_cast<int>(d.*field)); },
                              [button, field](TData& d) { d.*field = static_cast<E>(ChoiceOf(button)); } });
    }
    void Bind(TVYXSpinEdit* edit, std::int32_t TData::*field)
    {
        FBindings.push_back({ [edit, field](const TData& d) { SetNumber(edit, d.*field); },
                              [edit, field](TData& d) { d.*field = NumberOf(edit); } });
    }
    void Bind(TVYXEdit* edit, QString TData::*field)
    {
        FBindings.push_back({ [edit, field](const TData& d) { SetEditText(edit, d.*field); },
                              [edit, field](TData& d) { d.*field = EditText(edit); } });
    }
    // Multi-line text, saved with CR LF line breaks.
    void Bind(TSynEditMemo* memo, QString TData::*field)
    {
        FBindings.push_back({ [memo, field](const TData& d) { SetMemoText(memo, d.*field); },
                              [memo, field](TData& d) { d.*field = MemoText(memo); } });
    }
    void Bind(QCheckBox* box, bool TData::*field)
    {
        FBindings.push_back({ [box, field](const TData& d) { SetChecked(box, d.*field); },
                              [box, field](TData& d) { d.*field = IsChecked(box); } });
    }

    // Puts every bound field into its control.
    virtual void LoadData(const TData& partData)
    {
        for (const TBinding& binding : FBindings)
            binding.Load(partData);
    }
    // Writes every bound control into its field.
    virtual void SaveData(TData& partData)
    {
        for (const TBinding& binding : FBindings)
            binding.Save(partData);
    }
    // Shows a new TData.
    virtual void ResetData() { LoadData(TData()); }

private:
    struct TBinding {
        std::function<void(const TData&)> Load;
        std::function<void(TData&)> Save;
    };

    void LoadValues(const TSerData& partData) final { LoadData(static_cast<const TData&>(partData)); }
    void SaveValues(TSerData& partData) final { SaveData(static_cast<TData&>(partData)); }
    void ResetValues() final { ResetData(); }

    std::vector<TBinding> FBindings;
};

} // namespace pyrax
