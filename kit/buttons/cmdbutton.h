#pragma once
// The command button (TCmdButton): a caption, a wrapped description below it
// and a picture, all following the mouse; border and gradient show only
// while the mouse is over it. The single command button
// (TVYXSingleCmdButton) shows only a caption and a picture and serves as the
// small buttons beside path edits. A click, Space or Enter emits Click().

#include "kit/base/hoverimages.h"
#include "kit/base/kitcolors.h"
#include "kit/buttons/clickpanel.h"

namespace pyrax {

class TCmdButton : public TClickPanel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    // Caption "Button1", a two-line sample description, no picture.
    explicit TCmdButton(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    // Drawn below the caption, wrapped at blanks.
    QString Description() const { return FDescription; }
    void SetDescription(const QString& value);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& value);
    // Pictures by state; set in place.
    THoverImages& HoverInfo() { return FHoverInfo; }
    // Whether the last paint showed caption and description whole.
    bool FullyDisplayed() const { return FFullyDisplayed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    // The caption's colours: the kit's command caption colours.
    virtual TStateColors GetCaptionColors() const;
    // Sets border and gradient from the control state and repaints: both
    // show while a button is held (grey gradient) or the mouse is over it
    // (white gradient), the border light blue with the focus.
    virtual void UpdateLook();
    // Only a caption (and picture), both centred vertically; the single
    // command button's layout.
    void SetCaptionOnly(bool value);
    // Where the first line starts (8; 1 for the single command button).
    void SetStartTop(int value);

    void PaintContent(QPainter& painter) override;

private:
    QFont CaptionFont() const;
    // The left edge of the text: past the picture for the state, or 8.
    int TextLeft(THoverState state) const;
    THoverState PaintState() const;
    void ContentChanged();

    QString FCaption = QStringLiteral("Button1");
    QString FDescription = QStringLiteral("Beschreibungstext mit zwei Zeilen");
    THoverImages FHoverInfo;
    bool FFullyDisplayed = true;
    int FStartTop = 8;
    bool FCaptionOnly = false;
};

class TVYXSingleCmdButton : public TCmdButton {
    Q_OBJECT

public:
    // Caption only, 29 design pixels high, at least 10 wide, a two-pixel
    // blue-grey border and a white-to-blue gradient.
    explicit TVYXSingleCmdButton(QWidget* parent = nullptr);

protected:
    // (20, 35, 60) active, (17, 30, 50) inactive, grey disabled.
    TStateColors GetCaptionColors() const override;
    void UpdateLook() override;
};

} // namespace pyrax
