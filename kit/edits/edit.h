#pragma once
// The one-line edit of the windows: a TBasicEdit centred on a white panel
// (TPaneledEdit) inside a panel with a rounded border that lights up while
// the edit is focused or under the mouse (TBorderedEdit, placed as TVYXEdit).
// The bordered edit forwards the inner edit's properties; the focus goes to
// the inner edit. The inner edit's ground is the panel's colour and its text
// a fixed colour that reads on it, in a light and a dark colour scheme.

#include "kit/base/innercontrol.h"
#include "kit/edits/basicedit.h"
#include "kit/panels/gradientpanel.h"

namespace pyrax {

// The top of an edit of `editHeight` centred in a panel of `panelHeight`:
// d / 2 + d % 2 with d = panelHeight − editHeight, both truncating toward
// zero (an odd remainder goes below the middle).
int CenteredEditTop(int panelHeight, int editHeight);

class TPaneledEdit : public TGradientPanel, public IAmInnerControl {
    Q_OBJECT

public:
    // White, without gradient and border, with the I-beam cursor; the inner
    // edit as wide as the panel and vertically centred, on every resize and
    // font change.
    explicit TPaneledEdit(QWidget* parent = nullptr);

    TBasicEdit* Edit() const { return FEdit; }

    // The inner edit's height for the panel's font.
    int EditHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A click beside the inner edit focuses it with the caret at the end.
    void mousePressEvent(QMouseEvent* event) override;
    // The inner edit takes the panel's colour as its ground and black (or
    // what reads on it) as its text, grey for a hint and a disabled text.
    void BackgroundChanged() override;

private:
    void PlaceEdit();

    TBasicEdit* FEdit;
};

class TBorderedEdit : public TGradientPanel {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool OnlyFileNames READ OnlyFileNames WRITE SetOnlyFileNames)
    Q_PROPERTY(bool OnlyLetters READ OnlyLetters WRITE SetOnlyLetters)
    Q_PROPERTY(bool OnlyNumbers READ OnlyNumbers WRITE SetOnlyNumbers)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)

public:
    // 121 × 24 design pixels (taller when the font needs it), white, rounded
    // border (205, 213, 222) that turns (158, 197, 235) while active.
    explicit TBorderedEdit(QWidget* parent = nullptr);

    TPaneledEdit* PaneledEdit() const { return FPaneledEdit; }
    TBasicEdit* Edit() const { return FPaneledEdit->Edit(); }

    QString Text() const;
    // Passes a text that differs from the shown one to the inner edit.
    void SetText(const QString& text);
    QString TextHint() const;
    void SetTextHint(const QString& text);
    int MaxLength() const;
    void SetMaxLength(int length);
    // One character shown for each character of the text; empty shows the text.
    QString PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(const QString& value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool WantTabs() const;
    void SetWantTabs(bool value);
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment alignment);
    // The background of the edit; colours the inner edit and the panels.
    QColor Color() const { return BgColor(); }
    void SetColor(const QColor& color);
    bool OnlyFileNames() const;
    void SetOnlyFileNames(bool value);
    bool OnlyLetters() const;
    void SetOnlyLetters(bool value);
    bool OnlyNumbers() const;
    void SetOnlyNumbers(bool value);

    QColor BorderColor() const { return Border().Color(); }
    // Sets the border's colour and the inactive colour; the active colour
    // goes back to (158, 197, 235).
    void SetBorderColor(const QColor& color);
    QColor ActiveBorderColor() const { return FActiveBorderColor; }
    QColor InactiveBorderColor() const { return FInactiveBorderColor; }

    // Of the inner edit.
    void Clear();
    void SelectAll();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The text changed.
    void Change();
    // A key was released in the inner edit.
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A click on the border focuses the inner edit with the caret at the end.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void StateChanged(bool active);

    TPaneledEdit* FPaneledEdit;
    QColor FActiveBorderColor;
    QColor FInactiveBorderColor;
    QString FPasswordChar;
};

// The edit as the windows place it.
class TVYXEdit : public TBorderedEdit {
    Q_OBJECT

public:
    using TBorderedEdit::TBorderedEdit;
};

} // namespace pyrax
