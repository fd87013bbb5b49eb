#pragma once
// The drop-down as a link label (TBasicLabel): the entries, choice and caption
// settings of the drop-down button (kit/buttons/dropdownbutton.h), drawn as a
// link.

#include "kit/base/captionsettings.h"
#include "kit/base/dropdowncontrol.h"
#include "kit/base/focusmark.h"
#include "kit/buttons/pmitemdata.h"
#include "kit/buttons/pmmenu.h"
#include "kit/panels/label.h"

namespace pyrax {

// The drop-down as a link label: the same entries, choice and caption
// settings, without pictures, gradients and arrow. A click opens the menu at
// the mouse; the keyboard opens it below the label.
class TBasicLabel : public TCustomVYXLabel, public IDropDownControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ FixedCaption WRITE SetFixedCaption)
    Q_PROPERTY(int TextId READ TextId WRITE SetTextId)

public:
    // A link label 25 design pixels high, at least 20 wide, nothing chosen.
    explicit TBasicLabel(QWidget* parent = nullptr);

    int TextId() const { return FTextId; }
    // Stores and repaints, changed or not.
    void SetTextId(int value);
    QString Text() const;
    QString ShownText() const override;
    bool ShowsChoice() const override { return FCaptionSettings.AllowChange(); }
    std::vector<TDropDownEntry> Entries() const override;

    TPmItemDataList& Items() { return FItems; }
    const TPmItemDataList& Items() const { return FItems; }
    void SetItems(const TPmItemDataList& items);
    void ItemsChanged();

    TCaptionSettings& CaptionSettings() { return FCaptionSettings; }
    const TCaptionSettings& CaptionSettings() const { return FCaptionSettings; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }

    // Opens the menu at `global` (BeforePopup first, then it is built).
    void OpenMenuAt(QPoint global);
    // Opens the menu below the label, as the keyboard does.
    void OpenMenu() override;
    bool MenuVisible() const override { return FMenu.IsOpen(); }
    QMenu* PopupMenu() const { return FMenu.Menu(); }
    // As TBasicButton::TriggerMenuItem.
    bool TriggerMenuItem(int id);

signals:
    void ItemClick(int id);
    void BeforePopup();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString FixedCaption() const { return FCaptionSettings.Caption(); }
    void SetFixedCaption(const QString& value) { FCaptionSettings.SetCaption(value); }
    void Choose(int id);
    void RefreshCaption();

    TDropDownMenu FMenu;
    int FTextId = -1;
    TCaptionSettings FCaptionSettings;
    TPmItemDataList FItems;
    QString FTitle;
    TFocusMark FFocusMark;
    bool FPressed = false;
    bool FSwallowRelease = false;
    int FKeyDown = 0;
    bool FRefreshQueued = false;
};

} // namespace pyrax
