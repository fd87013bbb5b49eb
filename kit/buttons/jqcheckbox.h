#pragma once
// The styled check box (TjqCheckBox): a switch whose gradient, border, font
// and pictures come from a shared styler (kit/base/jqstyler.h) by its checked and
// visual state; grouped boxes of one parent act as a radio group
// (kit/buttons/togglegroup.h). A click, Space or Enter switches it and emits
// Click().

#include "kit/base/jqstyler.h"
#include "kit/buttons/clickpanel.h"

namespace pyrax {

class TjqCheckBox : public TClickPanel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    // 50 x 28 design pixels, at least 10 wide, unchecked, Autosize on.
    explicit TjqCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& value);
    bool Checked() const { return isChecked(); }
    // As the image toggle: a grouped box set true unchecks the others of its
    // parent first; one set false leaves the parent's first box checked
    // when then none is. Emits no Click.
    void SetChecked(bool value);
    // True checks the parent's first box when none is checked.
    void SetGrouped(bool value);
    // The look; referenced, null once destroyed. Without a styler only the
    // caption is drawn.
    TjqCheckBoxStyler* Styler() const { return FStyler; }
    void SetStyler(TjqCheckBoxStyler* value);
    // Picture indexes by checked and visual state; set in place.
    TCheckBoxIndices& Indices() { return FIndices; }
    // The width follows picture and caption (AutoWidth) unless the box is
    // anchored left and right; a layout gets it as the size hint.
    bool Autosize() const { return FAutosize; }
    void SetAutosize(bool value);
    // 14 with neither picture nor caption; picture width + 14, caption
    // width + 14, or both + 21. The picture width is the styler's list's.
    int AutoWidth() const;

    // vstDisabled, vstDown (a button held), vstActive (mouse over) or vstInactive.
    TVisualState VisualState() const;
    // The boxes among the parent's children, in their order.
    QList<TjqCheckBox*> Siblings() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void CheckedChanged(bool checked);
    // Autosize changed the width.
    void SizeChanged();

protected:
    // A click: grouped, an unchecked box becomes the checked one of its
    // group and a checked one stays; else Checked flips.
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    void PaintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StoreChecked(bool value);
    void ContentChanged();
    QFont CaptionFont() const;

    QString FCaption;
    bool FGrouped = false;
    bool FAutosize = true;
    QPointer<TjqCheckBoxStyler> FStyler;
    TCheckBoxIndices FIndices;
};

} // namespace pyrax
