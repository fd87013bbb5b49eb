/*
 * Builds the kit's edit in two layers. TPaneledEdit is a white panel that holds a TBasicEdit,
 * vertically centred at its natural height, and passes the focus to it. TBorderedEdit wraps a
 * TPaneledEdit in a rounded one-pixel border with a two-pixel layout margin. It forwards text,
 * limits, restrictions and alignment to the inner edit and recolours its border from the edit's
 * StateChanged. It also re-emits the edit's key releases as KeyUp through an event filter, and a
 * left click on either panel focuses the edit with the caret at the end.
 */
#include "kit/edits/edit.h"

#include "kit/base/contrast.h"
#include "kit/base/dpi.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kEditBorderColor(205, 213, 222);
const QColor kActiveBorderColor(158, 197, 235);
// Design sizes for 115 pixels per inch. At 96 pixels per inch the width becomes 121×96÷115 ≈
// 101.0, so 101, and the height becomes 24×96÷115 ≈ 20.03, so 20.
constexpr int kDesignWidth = 121;
constexpr int kDesignHeight = 24;
// The border's line and the padding inside it, in pixels.
constexpr int kBorderAndPadding = 2;

// Focuses `edit` and puts the caret at the end of its text.
void FocusAtEnd(TBasicEdit* edit)
{
    edit->setFocus(Qt::MouseFocusReason);
    // The old selection is cleared before the caret moves, so the click leaves a plain caret at
    // the end.
    edit->deselect();
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

void WhitePanel(TGradientPanel* panel)
{
    panel->SetUseParentColor(false);
    panel->SetBgColor(kWhite);
    panel->Gradient().SetEnabled(false);
    panel->setCursor(Qt::IBeamCursor);
}

} // namespace

// An odd difference puts the extra pixel above. A 21-pixel panel with an 18-pixel edit gives d = 3
// and a top of 1+1 = 2, leaving 1 pixel below. A negative d (the edit taller than the panel) gives
// a negative top, for example −3 gives −2.
int CenteredEditTop(int panelHeight, int editHeight)
{
    const int d = panelHeight - editHeight;
    return d / 2 + d % 2;
}

TPaneledEdit::TPaneledEdit(QWidget* parent) : TGradientPanel(parent), FEdit(new TBasicEdit(this))
{
    WhitePanel(this);
    Border().SetEnabled(false);
    Border().SetWidth(0);
    // The panel takes no focus itself; the focus proxy sends any focus given to the panel on to
    // the edit.
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(FEdit);
    PlaceEdit();
}

void TPaneledEdit::BackgroundChanged()
{
    TGradientPanel::BackgroundChanged();
    const QColor ground = BgColor();
    // ReadableTextColor gets black for the text and grey for the dim text, each judged against the
    // new background.
    const QColor text = ReadableTextColor(QColor(0, 0, 0), { ground });
    const QColor dim = ReadableTextColor(QColor(128, 128, 128), { ground });
    QPalette colors = FEdit->palette();
    // The same colours go into all three groups, so the edit does not change colour when the
    // window is inactive. Only disabled text uses the dim colour.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        colors.setColor(group, QPalette::Base, ground);
        colors.setColor(group, QPalette::Text, group == QPalette::Disabled ? dim : text);
        colors.setColor(group, QPalette::PlaceholderText, dim);
    }
    FEdit->setPalette(colors);
}

int TPaneledEdit::EditHeight() const
{
    return FEdit->sizeHint().height();
}

// The panel is exactly as tall as the edit's own size hint, so PlaceEdit has no spare height
// unless a layout gives it more.
QSize TPaneledEdit::sizeHint() const
{
    return QSize(FEdit->sizeHint().width(), EditHeight());
}

QSize TPaneledEdit::minimumSizeHint() const
{
    return QSize(FEdit->minimumSizeHint().width(), EditHeight());
}

void TPaneledEdit::PlaceEdit()
{
    const int editHeight = EditHeight();
    FEdit->setGeometry(0, CenteredEditTop(height(), editHeight), width(), editHeight);
}

void TPaneledEdit::resizeEvent(QResizeEvent* event)
{
    TGradientPanel::resizeEvent(event);
    PlaceEdit();
}

void TPaneledEdit::changeEvent(QEvent* event)
{
    TGradientPanel::changeEvent(event);
    // A new font changes the edit's height. The edit is placed again, and updateGeometry makes
    // layouts ask for the new size hints.
    if (event->type() == QEvent::FontChange) {
        PlaceEdit();
        updateGeometry();
    }
}

void TPaneledEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && FEdit->isEnabled())
        FocusAtEnd(FEdit);
    // The press is always accepted, so it does not travel on to the parent widget.
    event->accept();
}

TBorderedEdit::TBorderedEdit(QWidget* parent) : TGradientPanel(parent), FPaneledEdit(new TPaneledEdit(this))
{
    WhitePanel(this);
    Border().SetEnabled(true);
    Border().SetRounded(true);
    Border().SetWidth(1);
    Border().SetColor(kEditBorderColor);
    // Kept for StateChanged, which swaps the border between these two colours.
    FInactiveBorderColor = kEditBorderColor;
    FActiveBorderColor = kActiveBorderColor;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kBorderAndPadding, kBorderAndPadding, kBorderAndPadding, kBorderAndPadding);
    layout->setSpacing(0);
    layout->addWidget(FPaneledEdit);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(Edit());
    // The height is fixed to the size hint; only the width follows the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Gives a usable size before any layout places the control.
    resize(sizeHint());

    connect(Edit(), &TBasicEdit::StateChanged, this, &TBorderedEdit::StateChanged);
    connect(Edit(), &QLineEdit::textChanged, this, &TBorderedEdit::Change);
    Edit()->installEventFilter(this);
}

QString TBorderedEdit::Text() const
{
    return Edit()->text();
}

void TBorderedEdit::SetText(const QString& text)
{
    // Equal text is skipped because QLineEdit::setText also clears the selection and the undo
    // history.
    if (Edit()->text() != text)
        Edit()->setText(text);
}

QString TBorderedEdit::TextHint() const
{
    return Edit()->placeholderText();
}

void TBorderedEdit::SetTextHint(const QString& text)
{
    Edit()->setPlaceholderText(text);
}

int TBorderedEdit::MaxLength() const
{
    return Edit()->maxLength();
}

void TBorderedEdit::SetMaxLength(int length)
{
    // 0 stands for no limit.
    Edit()->setMaxLength(length > 0 ? length : 32767);
}

void TBorderedEdit::SetPasswordChar(const QString& value)
{
    // Only the first character is kept. An empty value returns the edit to normal echo.
    FPasswordChar = value.left(1);
    Edit()->setEchoMode(FPasswordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

bool TBorderedEdit::ReadOnly() const
{
    return Edit()->isReadOnly();
}

void TBorderedEdit::SetReadOnly(bool value)
{
    Edit()->setReadOnly(value);
}

bool TBorderedEdit::WantTabs() const
{
    return Edit()->WantTabs();
}

void TBorderedEdit::SetWantTabs(bool value)
{
    Edit()->SetWantTabs(value);
}

Qt::Alignment TBorderedEdit::Alignment() const
{
    return Edit()->alignment();
}

void TBorderedEdit::SetAlignment(Qt::Alignment alignment)
{
    Edit()->setAlignment(alignment);
}

void TBorderedEdit::SetColor(const QColor& color)
{
    // The inner edit takes the paneled edit's colour (and a text that reads
    // on it); the outer panel takes it too, so no white stripe shows above or
    // below it.
    FPaneledEdit->SetBgColor(color);
    // The border is painted by this panel, so the inner panel's colour alone would leave white
    // margins.
    SetBgColor(color);
}

bool TBorderedEdit::OnlyFileNames() const
{
    return Edit()->OnlyFileNames();
}

void TBorderedEdit::SetOnlyFileNames(bool value)
{
    Edit()->SetOnlyFileNames(value);
}

bool TBorderedEdit::OnlyLetters() const
{
    return Edit()->OnlyLetters();
}

void TBorderedEdit::SetOnlyLetters(bool value)
{
    Edit()->SetOnlyLetters(value);
}

bool TBorderedEdit::OnlyNumbers() const
{
    return Edit()->OnlyNumbers();
}

void TBorderedEdit::SetOnlyNumbers(bool value)
{
    Edit()->SetOnlyNumbers(value);
}

void TBorderedEdit::SetBorderColor(const QColor& color)
{
    FInactiveBorderColor = color;
    // Setting a border colour also returns the active colour to the default. The new colour shows
    // at once, even while the edit is active.
    FActiveBorderColor = kActiveBorderColor;
    Border().SetColor(color);
    Repaint();
}

void TBorderedEdit::Clear()
{
    Edit()->clear();
}

void TBorderedEdit::SelectAll()
{
    Edit()->selectAll();
}

QSize TBorderedEdit::sizeHint() const
{
    // The width comes from the scaled design width, not from the content; the height comes from
    // minimumSizeHint.
    return QSize(ScaleForDpi(kDesignWidth), minimumSizeHint().height());
}

QSize TBorderedEdit::minimumSizeHint() const
{
    // The height is the larger of the scaled design height and the edit plus 2 pixels on each
    // side. At 96 pixels per inch with an 18-pixel edit, that is max(20, 22) = 22.
    const int height = std::max(ScaleForDpi(kDesignHeight), FPaneledEdit->EditHeight() + 2 * kBorderAndPadding);
    return QSize(FPaneledEdit->minimumSizeHint().width() + 2 * kBorderAndPadding, height);
}

void TBorderedEdit::StateChanged(bool active)
{
    Border().SetColor(active ? FActiveBorderColor : FInactiveBorderColor);
    Repaint();
}

bool TBorderedEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches. It passes on the base class's answer, so the key release still
    // reaches the edit.
    if (watched == Edit() && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        emit KeyUp(key->key(), key->modifiers());
    }
    return TGradientPanel::eventFilter(watched, event);
}

void TBorderedEdit::changeEvent(QEvent* event)
{
    TGradientPanel::changeEvent(event);
    // minimumSizeHint depends on the edit's height, which the font changes.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void TBorderedEdit::mousePressEvent(QMouseEvent* event)
{
    // A left press on the border or padding focuses the edit just as a click inside the paneled
    // edit does.
    if (event->button() == Qt::LeftButton && Edit()->isEnabled())
        FocusAtEnd(Edit());
    event->accept();
}

} // namespace pyrax
