#pragma once
// The drop-down button (TVYXDropDownButton): a painted button that opens a
// menu built from its entries (kit/buttons/pmitemdata.h) each time, shows the
// chosen entry's text (or a fixed caption) and reports the chosen entry's
// number with ItemClick. Its link-label sibling is TBasicLabel
// (kit/buttons/basiclabel.h).
//
//     auto* kind = new TVYXDropDownButton(frame);
//     kind->setObjectName("ddbKind");
//     kind->Items().Add(0, "Ersetzen");
//     kind->Items().Add(1, "Einfügen");
//     kind->SetTextId(0);                         // shows "Ersetzen"
//     connect(kind, &TBasicButton::ItemClick, frame, [](int id) { ... });
//
// An owner that fills the entries late does so in BeforePopup. The menu is
// rebuilt before each opening, so entries changed in place need no notice;
// call ItemsChanged() to have the shown text and the automatic width follow
// at once (otherwise they follow at the next paint).
//
// A click, Space, Enter, Alt+Down or F4 opens the menu below the control; a
// click on the control while its menu is open only closes the menu. The
// translation walker knows the button by its class name and translates only
// its fixed caption (the Qt property "Caption"); entries are translated as
// the menu is built, and the chosen entry's text is shown as stored.

#include "kit/base/captionsettings.h"
#include "kit/base/dropdowncontrol.h"
#include "kit/base/focusmark.h"
#include "kit/buttons/clickpanel.h"
#include "kit/buttons/pmitemdata.h"
#include "kit/buttons/pmmenu.h"

namespace pyrax {

class TBasicButton : public TClickPanel, public IDropDownControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int TextId READ TextId WRITE SetTextId)

public:
    // 100 x 25 design pixels (at least 20 wide), a rounded border in
    // (219, 230, 234), the three state gradients, nothing chosen.
    explicit TBasicButton(QWidget* parent = nullptr);

    // The number of the chosen entry; -1 for none. Writing a changed value
    // repaints (the menu reports a choice through ItemClick, not here).
    int TextId() const { return FTextId; }
    void SetTextId(int value);
    // The chosen entry's text (CbText, else Caption); empty without one.
    QString Text() const;
    // The text the button shows: Text() with CaptionSettings().AllowChange(),
    // else the fixed caption.
    QString ShownText() const override;
    // Whether the button shows the chosen entry (CaptionSettings().AllowChange()).
    bool ShowsChoice() const override { return FCaptionSettings.AllowChange(); }
    // The entries as the menu shows them, the chosen one marked.
    std::vector<TDropDownEntry> Entries() const override;

    // The entries; see the header comment on changing them in place.
    TPmItemDataList& Items() { return FItems; }
    const TPmItemDataList& Items() const { return FItems; }
    // Copies `items` in and updates text and width.
    void SetItems(const TPmItemDataList& items);
    // The shown text and the automatic width follow the entries at once.
    void ItemsChanged();

    TCaptionSettings& CaptionSettings() { return FCaptionSettings; }
    const TCaptionSettings& CaptionSettings() const { return FCaptionSettings; }
    // The fixed caption (CaptionSettings().Caption()), the text translated.
    QString Caption() const { return FCaptionSettings.Caption(); }
    void SetCaption(const QString& value) { FCaptionSettings.SetCaption(value); }
    // When not empty, the menu begins with it, bold and not choosable.
    QString Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    // The pictures of the entries and of the shown entry; not owned.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* value);
    // The tool tip.
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& value);

    TGradient& GradientActive() { return FGradientActive; }
    TGradient& GradientInactive() { return FGradientInactive; }
    TGradient& GradientDown() { return FGradientDown; }
    void SetGradientActive(const TGradient& value);
    void SetGradientInactive(const TGradient& value);
    void SetGradientDown(const TGradient& value);
    QColor ArrowColor() const { return FArrowColor; }
    // The text colour while enabled; (128, 128, 128) while disabled.
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& value);

    // The width follows text and picture (AutoWidth) unless the button is
    // anchored left and right; a layout gets it as the size hint.
    bool Autosize() const { return FAutosize; }
    void SetAutosize(bool value);
    // The width Autosize gives: 27 design pixels with neither text nor
    // picture; else 7 + gap + picture + 7 + text + 20 (design pixels, the
    // gap the one between the drawn picture and the text), so the text is
    // never cut.
    int AutoWidth() const;

    // Opens the menu as a click does: BeforePopup, the menu is built and
    // opens below the button.
    void OpenMenu() override;
    // Whether the menu is open.
    bool MenuVisible() const override { return FMenu.IsOpen(); }
    // The menu last built; null before the first opening.
    QMenu* PopupMenu() const { return FMenu.Menu(); }
    // Chooses entry `id` the way a pick in the menu does: builds the menu
    // unless it is open (BeforePopup first) and triggers the entry's action.
    // False when no such entry can be chosen (missing, a parent, "-",
    // disabled).
    bool TriggerMenuItem(int id);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // An entry was chosen; TextId() is already its number.
    void ItemClick(int id);
    // The menu is about to be built: the owner may fill Items() now.
    void BeforePopup();
    // Autosize changed the width.
    void SizeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void PaintContent(QPainter& painter) override;
    // Opens the menu, or closes it when it is open; the click is no Click
    // (the choice comes as ItemClick).
    bool ActOnClick() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picture the button draws now; null list when none.
    struct TShownImage {
        const TImageList* List = nullptr;
        int Index = -1;
    };
    TShownImage ShownImage() const;
    QFont PaintFont() const;
    void Choose(int id);
    // Text, picture or font changed: width, hint and accessible name follow.
    void ContentChanged();
    // The minimum width follows the content of an autosized button.
    void KeepContentMinimum();
    void WatchImages(TImageList* list);

    TGradient FGradientActive;
    TGradient FGradientInactive;
    TGradient FGradientDown;
    TDropDownMenu FMenu;
    int FTextId = -1;
    TCaptionSettings FCaptionSettings;
    TPmItemDataList FItems;
    QString FTitle;
    QPointer<TImageList> FImages;
    QColor FArrowColor{ 96, 96, 96 };
    QColor FFontColor{ 0, 0, 0 };
    bool FAutosize = false;
    // The press that closed the menu reached the button: its release is no click.
    bool FSwallowRelease = false;
    // What the width was last computed for; a paint that shows something
    // else has it computed again.
    QString FSizedText;
    int FSizedImageWidth = -1;
    bool FSizingQueued = false;
    // The minimum width the button set itself last (a window may set a
    // larger one, which then stays).
    int FOwnMinimumWidth = 0;
};

// The drop-down button as the windows place it; the translation walker
// recognises it by this class name.
class TVYXDropDownButton : public TBasicButton {
    Q_OBJECT

public:
    using TBasicButton::TBasicButton;
};

} // namespace pyrax
