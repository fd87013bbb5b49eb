#pragma once
// The painted push button of the dialogs (TVYXButton: "OK", "Abbrechen",
// "Speichern..."): a gradient and a border colour per mouse state, an
// optional picture by state, and a caption that can size the button.
//
// Where a window's design names this button, the window uses it; every other
// push button of the windows is a plain QPushButton. A click, Space or Enter
// emits Click(); SetDefault makes Enter anywhere in the window (where no
// control takes it) click the button, as a dialog's default button does.

#include "kit/base/fontoptions.h"
#include "kit/base/hoverimages.h"
#include "kit/buttons/clickpanel.h"

namespace pyrax {

// Border colours by state.
struct TBorderColors {
    QColor Active{ 126, 180, 234 };
    QColor Focused{ 86, 157, 229 };
    QColor Disabled{ 197, 197, 197 };
    QColor Inactive{ 160, 170, 184 };
    bool operator==(const TBorderColors&) const = default;
};

class TStandardButton : public TClickPanel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    // 28 design pixels high, at least 16 wide, a rounded border in
    // (160, 170, 184), the default gradients, no picture.
    explicit TStandardButton(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    // Stores a changed text, repaints and applies Autosize at once.
    void SetCaption(const QString& value);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& value);
    // Pictures by state; set in place.
    THoverImages& ImgInfo() { return FImgInfo; }
    // Background by state; set in place or copied in.
    TGradients& Gradients() { return FGradients; }
    void SetGradients(const TGradients& value);
    TBorderColors& BorderColors() { return FBorderColors; }
    TFontOptions& FontOptions() { return FFontOptions; }
    QColor DisabledFontColor() const { return FDisabledFontColor; }
    QColor DisabledBgColor() const { return FDisabledBgColor; }
    // The caption's colour while enabled.
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& value);

    // The width follows caption and picture (AutoWidth) unless the button
    // is anchored left and right; a layout gets it as the size hint.
    bool Autosize() const { return FAutosize; }
    void SetAutosize(bool value);
    // Caption width + picture width + 14, + 5 with both picture and caption.
    int AutoWidth() const;

    // Enter in the button's window, where no control takes it, clicks it.
    void SetDefault(bool value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Autosize changed the width.
    void SizeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void PaintContent(QPainter& painter) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ImageWidth() const;
    void ContentChanged();
    void WatchWindow();

    QString FCaption;
    THoverImages FImgInfo;
    TGradients FGradients;
    TBorderColors FBorderColors;
    TFontOptions FFontOptions;
    QColor FDisabledFontColor{ 114, 114, 114 };
    QColor FDisabledBgColor{ 236, 238, 240 };
    QColor FFontColor{ 0, 0, 0 };
    bool FAutosize = false;
    bool FDefault = false;
    QPointer<QWidget> FWatchedWindow;
};

// The push button as the windows place it.
class TVYXButton : public TStandardButton {
    Q_OBJECT

public:
    using TStandardButton::TStandardButton;
};

} // namespace pyrax
