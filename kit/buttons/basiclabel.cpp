/*
 * Shows a drop-down's chosen entry or its fixed caption as a link label, and opens the drop-down
 * menu on a click or a key. The caption is set only in RefreshCaption. The constructor, SetTextId,
 * SetItems, ItemsChanged, any caption-settings change and a queued check from paintEvent all call
 * it. It also renames the accessible object and reports a changed choice. The mouse and key
 * handlers remember a press (FPressed, FKeyDown), so the menu opens only for a press and release
 * on this label. FSwallowRelease drops the release of a press that closed the menu. A chosen entry
 * comes back through FMenu's Chosen signal into Choose.
 */
#include "kit/buttons/basiclabel.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/base/drawing.h"
#include "kit/panels/kitaccessible.h"
#include "kit/panels/mouseeventpanel.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace pyrax {

namespace {

constexpr int kDesignHeight = 25;
constexpr int kDesignMinWidth = 20;

} // namespace

TBasicLabel::TBasicLabel(QWidget* parent) : TCustomVYXLabel(parent), FMenu(this)
{
    InstallKitAccessibility();
    SetKind(TLabelKind::lkLink);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(ScaleForDpi(kDesignMinWidth));
    // Any change in the caption settings re-derives the shown text, because ShownText picks
    // between the chosen entry's text and the fixed caption according to those settings.
    FCaptionSettings.OnChange = [this] { RefreshCaption(); };
    connect(&FMenu, &TDropDownMenu::Chosen, this, &TBasicLabel::Choose);
    // The first caption comes from FTextId still at -1: whatever FItems.GetText returns for -1, or
    // the fixed caption.
    RefreshCaption();
    resize(width(), ScaleForDpi(kDesignHeight));
}

void TBasicLabel::SetTextId(int value)
{
    FTextId = value;
    RefreshCaption();
    update();
}

QString TBasicLabel::Text() const
{
    return FItems.GetText(FTextId);
}

QString TBasicLabel::ShownText() const
{
    return FCaptionSettings.AllowChange() ? Text() : FCaptionSettings.Caption();
}

std::vector<TDropDownEntry> TBasicLabel::Entries() const
{
    // The chosen item is passed only while the label shows the choice; with a fixed caption
    // nullptr is passed instead.
    return PmMenuEntries(FItems, ShowsChoice() ? FItems.GetItemDataById(FTextId) : nullptr);
}

void TBasicLabel::SetItems(const TPmItemDataList& items)
{
    FItems = items;
    RefreshCaption();
}

void TBasicLabel::ItemsChanged()
{
    RefreshCaption();
}

void TBasicLabel::RefreshCaption()
{
    // The old caption is kept so that a changed choice can be announced with its before and after
    // text. An unchanged caption, or a fixed one, announces nothing.
    const QString before = Caption();
    SetCaption(ShownText());
    SetOwnAccessibleName(this, Caption());
    if (Caption() != before && ShowsChoice())
        NotifyChoiceChanged(this, before, Caption());
}

void TBasicLabel::OpenMenuAt(QPoint global)
{
    emit BeforePopup();
    FMenu.Build(FItems, FTitle, nullptr);
    FMenu.OpenAt(global);
}

void TBasicLabel::OpenMenu()
{
    emit BeforePopup();
    FMenu.Build(FItems, FTitle, nullptr);
    FMenu.OpenBelowOwner();
}

bool TBasicLabel::TriggerMenuItem(int id)
{
    // A closed menu is built first, with BeforePopup as when opening, so an item can be triggered
    // without showing the menu. An open menu is used as it was built.
    if (!FMenu.IsOpen()) {
        emit BeforePopup();
        FMenu.Build(FItems, FTitle, nullptr);
    }
    return TriggerPmAction(FMenu.Menu(), id);
}

void TBasicLabel::Choose(int id)
{
    SetTextId(id);
    UpdateLinkLook();
    emit ItemClick(id);
}

void TBasicLabel::paintEvent(QPaintEvent* event)
{
    // FRefreshQueued keeps this to one queued refresh, however many paints come before it runs.
    // The refresh itself runs later from the event loop, not inside paintEvent.
    if (!FRefreshQueued && Caption() != ShownText()) {
        // Entries changed in place: the caption (and with it the width)
        // follows after this paint.
        FRefreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FRefreshQueued = false;
                RefreshCaption();
            },
            Qt::QueuedConnection);
    }
    TCustomVYXLabel::paintEvent(event);
    QPainter painter(this);
    FFocusMark.Draw(painter, this, rect().adjusted(1, 1, -2, -2), TextColor());
}

void TBasicLabel::mousePressEvent(QMouseEvent* event)
{
    // A press that shuts the open menu must not reopen it on release, so its release is swallowed
    // as well.
    if (FMenu.IsClosingPress(event)) {
        FSwallowRelease = true;
        event->accept();
        return;
    }
    FSwallowRelease = false;
    FPressed = event->button() == Qt::LeftButton;
    if (FPressed)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TBasicLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (FSwallowRelease) {
        FSwallowRelease = false;
        return;
    }
    // The menu opens only when the left button went down on this label and is released inside it;
    // releasing outside cancels.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click)
        OpenMenuAt(event->globalPosition().toPoint());
}

void TBasicLabel::keyPressEvent(QKeyEvent* event)
{
    if (IsDropDownOpenKey(event)) {
        event->accept();
        OpenMenu();
        return;
    }
    if (IsClickKey(event)) {
        event->accept();
        // Auto-repeats leave the stored key alone. The release opens the menu only if it matches
        // the key that went down here, so a key pressed elsewhere and released here does nothing.
        if (!event->isAutoRepeat())
            FKeyDown = event->key();
        return;
    }
    TCustomVYXLabel::keyPressEvent(event);
}

void TBasicLabel::keyReleaseEvent(QKeyEvent* event)
{
    if (IsClickKey(event)) {
        event->accept();
        if (event->isAutoRepeat())
            return;
        const bool pressedHere = FKeyDown == event->key();
        FKeyDown = 0;
        if (pressedHere)
            OpenMenu();
        return;
    }
    TCustomVYXLabel::keyReleaseEvent(event);
}

void TBasicLabel::focusInEvent(QFocusEvent* event)
{
    FFocusMark.FocusIn(event);
    TCustomVYXLabel::focusInEvent(event);
    update();
}

void TBasicLabel::focusOutEvent(QFocusEvent* event)
{
    // Losing focus between press and release cancels a pending key click.
    FKeyDown = 0;
    TCustomVYXLabel::focusOutEvent(event);
    update();
}

} // namespace pyrax
