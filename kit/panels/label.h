#pragma once
// The painted label: a one-line text (or wrapped lines) with a colour taken
// from the kit colour table by its kind, padding, alignment, an ellipsis for
// a text that does not fit, link behaviour, and a width that follows the text.
// TVYXLabel is the label the windows place.
//
// Sizes follow the text when properties change, never while painting: a
// label in a layout reports its text's size as its size hint; a label placed
// by coordinates resizes itself (AutoSize).

#include "kit/base/fontoptions.h"
#include "kit/base/graphictypes.h"
#include "runtime/system/enumnames.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace pyrax {

#define PYRAX_LABEL_KIND_MEMBERS(X) X(lkInfo) X(lkDescription) X(lkValue) X(lkLink) X(lkCustom)
PYRAX_ENUM(TLabelKind, PYRAX_LABEL_KIND_MEMBERS)

// Colours of a link label in place of the kit's; used when Enabled.
struct TCustomLinkColors {
    bool Enabled = false;
    QColor Active{ 0, 0, 0 };
    QColor Inactive{ 0, 0, 0 };
    QColor Disabled{ 128, 128, 128 };
};

class TCustomVYXLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    // Caption "--------", kind lkInfo (font colour not taken from the table),
    // left and vertically centred, padding 5, AutoSize, Trim and AutoHint on,
    // the system font.
    explicit TCustomVYXLabel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    // The caption split at its line breaks.
    QStringList Lines() const;
    // The caption becomes the lines' text, trimmed, with every line break removed.
    void SetLines(const QStringList& lines);
    // The tool tip.
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& value) { setToolTip(value); }

    THAlignment HorzAlignment() const { return FHorzAlignment; }
    void SetHorzAlignment(THAlignment value);
    TVAlignment VertAlignment() const { return FVertAlignment; }
    void SetVertAlignment(TVAlignment value);
    int HorzTextPadding() const { return FHorzTextPadding; }
    void SetHorzTextPadding(int value);
    int VertTextPadding() const { return FVertTextPadding; }
    void SetVertTextPadding(int value);
    // The width follows the text (see the header comment).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // A text that does not fit is cut and ends in "...".
    bool Trim() const { return FTrim; }
    void SetTrim(bool value);
    // The text is broken into lines at blanks.
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // Writing sets the font colour from the kit colour table (lkCustom
    // leaves it alone).
    TLabelKind Kind() const { return FKind; }
    void SetKind(TLabelKind value);
    // A one-line text that does not fit shows itself whole as the hint; a
    // text that fits shows no hint.
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool value);

    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& value);
    // The background where the label does not copy what lies behind it.
    // Until a colour is set the label looks transparent.
    QColor Color() const;
    void SetColor(const QColor& value);
    bool UseParentColor() const { return FUseParentColor; }
    void SetUseParentColor(bool value);

    TFontOptions& FontOptions() { return FFontOptions; }
    // Set in place; call update() after.
    TCustomLinkColors& CustomLinkColors() { return FCustomLinkColors; }

    // The caption's width in the label's font + 2 × HorzTextPadding + 1.
    int GetCaptionWidth() const;
    // The colour the text is painted in now (kind, link hover, enabled
    // state), moved as far as it must to read on what lies behind the label.
    QColor TextColor() const;
    // Whether the hint shows when the mouse rests on the label.
    bool HintShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // Underline and hand cursor follow the mouse (link labels).
    void UpdateLinkLook();

private:
    // The colour of the kind, the link state or the font colour.
    QColor WantedTextColor() const;
    // The text rectangle of a one-line text of `textWidth` (before wrapping).
    QRect TextRect(int textWidth) const;
    bool TextIsCut() const;
    // After a change of text, font or padding: sizes and hint follow.
    void TextChanged();
    void ApplyAutoSize();
    void UpdateAutoHint();

    QString FCaption = QStringLiteral("--------");
    THAlignment FHorzAlignment = THAlignment::haLeft;
    TVAlignment FVertAlignment = TVAlignment::vaCenter;
    int FHorzTextPadding = 5;
    int FVertTextPadding = 5;
    bool FAutoSize = true;
    bool FTrim = true;
    bool FWordWrap = false;
    TLabelKind FKind = TLabelKind::lkInfo;
    bool FAutoHint = true;
    QColor FFontColor{ 0, 0, 0 };
    QColor FColor;
    bool FUseParentColor = true;
    TFontOptions FFontOptions;
    TCustomLinkColors FCustomLinkColors;
};

// The label the windows place; reports clicks and size changes.
class TVYXLabel : public TCustomVYXLabel {
    Q_OBJECT

public:
    using TCustomVYXLabel::TCustomVYXLabel;

    // Whether something receives Click: the label then acts as a link.
    bool IsClickable() const;
    // Clicks the label as the mouse does (an assistive tool's press, a key).
    void ClickByKeyboard();

signals:
    // Left button pressed and released inside the label.
    void Click();
    void Resize();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool FPressed = false;
};

} // namespace pyrax
