// Scenes of the drop-down button and the drop-down label.

#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/panels/label.h"
#include "tools/gallery/gallery.h"

#include <QtWidgets/QGridLayout>

namespace pyrax::gallery {
namespace {

// Builds the grid through its constructor with the window as parent, so the grid becomes the
// window's layout and callers only add widgets. Margins and column gap are 12 and the row gap is
// 8, each passed through ScaleForDpi.
QGridLayout* gridOf(QWidget* window)
{
    auto* grid = new QGridLayout(window);
    const int gap = ScaleForDpi(12);
    grid->setContentsMargins(gap, gap, gap, gap);
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(ScaleForDpi(8));
    return grid;
}

TVYXLabel* labelOn(QWidget* parent, const QString& caption)
{
    // The label gets parent as its Qt parent, so it is deleted with that widget and the caller
    // needs no cleanup.
    auto* label = new TVYXLabel(parent);
    label->SetCaption(caption);
    return label;
}

// Pictures of the sample entries, from the icon theme.
TImageList* sampleImages(QObject* owner)
{
    // The list is owned by owner. The icons are added in the order that matches the ImageIndex
    // values 0, 1 and 2 set in sampleItems, so adding or reordering icons here shifts the pictures
    // of those entries.
    TImageList* images = TImageList::ForDpi(16, owner);
    images->AddThemeIcon(QStringLiteral("edit-find-replace"));
    images->AddThemeIcon(QStringLiteral("edit-paste"));
    images->AddThemeIcon(QStringLiteral("edit-delete"));
    return images;
}

// The entries of an operation's choice: German captions, translated as the
// menu is built (these sample texts have no translation, so they stay).
TPmItemDataList sampleItems(const TSceneContext& scene)
{
    // The scene rows depend on these ids: id 2 is the only entry with CbText, id 3 the only
    // disabled one, and id 4 has the longest caption. Ids 5 and 6 live in the submenu. A changed
    // id changes which entry a SetTextId call in the scenes picks.
    TPmItemDataList items;
    // Add returns a reference to the new entry, so a single field can be set in the same
    // statement.
    items.Add(0, scene.Text("Text ersetzen", "Replace text")).ImageIndex = 0;
    items.Add(1, scene.Text("Text einfügen", "Insert text")).ImageIndex = 1;
    // The reference is kept because two fields are set on this entry.
    TPmItemData& erase = items.Add(2, scene.Text("Text löschen", "Delete text"));
    erase.ImageIndex = 2;
    erase.CbText = scene.Text("Löschen", "Delete");
    items.Add(3, scene.Text("Nicht verfügbar", "Not available")).Enabled = false;
    // The separator takes no id, so the ids on either side of it stay consecutive.
    items.AddDelimiter();
    TPmItemData& check = items.Add(4, scene.Text("Groß-/Kleinschreibung beachten", "Match case"));
    check.Kind = TPMItemKind::itkCheckbox;
    check.Checked = true;
    // The entry returned by AddSubMenu carries its own List. Entries 5 and 6 go there as radio
    // items, with 5 checked.
    TPmItemData& more = items.AddSubMenu(scene.Text("Position", "Position"));
    TPmItemData& first = more.List.Add(5, scene.Text("Am Anfang", "At the start"));
    first.Kind = TPMItemKind::itkRadio;
    first.Checked = true;
    more.List.Add(6, scene.Text("Am Ende", "At the end")).Kind = TPMItemKind::itkRadio;
    return items;
}

// Each button gets a fresh list from sampleItems but shares images with the other buttons of its
// window. textId picks the shown entry by the id given to Add, and -1 matches none of them.
TVYXDropDownButton* sampleButton(QWidget* parent, const TSceneContext& scene, TImageList* images, int textId)
{
    auto* button = new TVYXDropDownButton(parent);
    button->SetItems(sampleItems(scene));
    button->SetImages(images);
    button->SetTextId(textId);
    // setFixedWidth pins both the minimum and the maximum width. Any row that needs another width
    // must reset or override it after this call.
    button->setFixedWidth(ScaleForDpi(190));
    return button;
}

// Builds one row per variant, with a caption in column 0 and a left-aligned button in column 1.
// The add lambda captures row by reference and post-increments it, so each call fills the next
// row.
const TScene kDropDownKinds("kit-dropdown-kinds", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    TImageList* images = sampleImages(window.get());
    int row = 0;
    const auto add = [&](const QString& title, QWidget* control) {
        grid->addWidget(labelOn(window.get(), title), row, 0);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    };
    add(scene.Text("Gewählter Eintrag:", "Chosen entry:"), sampleButton(window.get(), scene, images, 0));
    // Id 2 is the one entry with CbText set, so this row shows its short text rather than its
    // caption.
    add(scene.Text("Kurztext des Eintrags:", "Entry's short text:"), sampleButton(window.get(), scene, images, 2));
    auto* none = sampleButton(window.get(), scene, images, -1);
    add(scene.Text("Nichts gewählt:", "Nothing chosen:"), none);
    // Id 4 has the longest caption, and narrowing the button from 190 to 130 scaled pixels leaves
    // it too little room.
    auto* cut = sampleButton(window.get(), scene, images, 4);
    cut->setFixedWidth(ScaleForDpi(130));
    add(scene.Text("Zu schmal:", "Too narrow:"), cut);
    auto* fixed = sampleButton(window.get(), scene, images, 0);
    fixed->CaptionSettings().SetAllowChange(false);
    fixed->CaptionSettings().SetCaption(scene.Text("Feste Beschriftung", "Fixed caption"));
    add(scene.Text("Feste Beschriftung:", "Fixed caption:"), fixed);
    auto* autosized = sampleButton(window.get(), scene, images, 4);
    // sampleButton pinned both the minimum and the maximum width to 190. Both limits are lifted
    // here, so the width SetAutosize chooses is not clamped back to 190.
    autosized->setMinimumWidth(0);
    autosized->setMaximumWidth(QWIDGETSIZE_MAX);
    autosized->SetAutosize(true);
    add(scene.Text("Automatische Breite:", "Automatic width:"), autosized);
    auto* disabled = sampleButton(window.get(), scene, images, 1);
    disabled->setEnabled(false);
    add(scene.Text("Gesperrt:", "Disabled:"), disabled);
    return window;
});

// Lays out a single button showing entry 0, named ddbState. Column 1 keeps at least 40 scaled
// pixels of empty space beside it. The state callback runs only after the window is shown, so the
// button has a screen position and can take focus when the callback moves the mouse or sets focus.
std::unique_ptr<QWidget> stateWindow(TSceneContext& scene, const std::function<void(TVYXDropDownButton*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    TImageList* images = sampleImages(window.get());
    auto* button = sampleButton(window.get(), scene, images, 0);
    button->setObjectName(QStringLiteral("ddbState"));
    grid->addWidget(button, 0, 0);
    grid->setColumnMinimumWidth(1, ScaleForDpi(40));
    // The button pointer and state are captured by value because the lambda runs after this
    // function has returned. A reference to state would dangle by then.
    scene.AfterShown([button, state] { state(button); });
    return window;
}

const TScene kDropDownHover("kit-dropdown-hover", [](TSceneContext& scene) {
    return stateWindow(scene, [](TVYXDropDownButton* b) { PointMouseAt(b); });
});
const TScene kDropDownDown("kit-dropdown-down", [](TSceneContext& scene) {
    return stateWindow(scene, [](TVYXDropDownButton* b) { PressMouseOn(b); });
});
const TScene kDropDownFocused("kit-dropdown-focused", [](TSceneContext& scene) {
    return stateWindow(scene, [](TVYXDropDownButton* b) {
        // Clearing the focus first makes the following setFocus a real focus change with the tab
        // reason. Without it, a button that already had focus would get no new focus-in.
        b->clearFocus();
        b->setFocus(Qt::TabFocusReason);
        Settle();
    });
});

// Row 1 (at least 250 scaled pixels) and column 2 (at least 120) stay empty, reserving space below
// and to the right of the button. The button shows entry 2 and has a title for its menu.
const TScene kDropDownMenu("kit-dropdown-menu-open", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    TImageList* images = sampleImages(window.get());
    auto* button = sampleButton(window.get(), scene, images, 2);
    button->SetTitle(scene.Text("Vorgang wählen", "Choose the operation"));
    grid->addWidget(labelOn(window.get(), scene.Text("Vorgang:", "Operation:")), 0, 0);
    grid->addWidget(button, 0, 1);
    grid->setRowMinimumHeight(1, ScaleForDpi(250));
    grid->setColumnMinimumWidth(2, ScaleForDpi(120));
    // The popup callback opens the button's menu and returns that menu widget to the scene.
    scene.OpenPopup([button]() -> QWidget* {
        button->OpenMenu();
        return button->PopupMenu();
    });
    return window;
});

// Builds a sentence across columns 0 to 2, with the choice label in the middle. Column 3 takes all
// the stretch, so the three parts stay packed at the left. SetTextId(1) shows the second
// comparison entry.
const TScene kDropDownLabel("kit-dropdown-label-open", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* label = new TBasicLabel(window.get());
    TPmItemDataList items;
    items.Add(0, scene.Text("enthält", "contains"));
    items.Add(1, scene.Text("enthält nicht", "does not contain"));
    items.Add(2, scene.Text("beginnt mit", "begins with"));
    items.Add(3, scene.Text("endet mit", "ends with"));
    label->SetItems(items);
    label->SetTextId(1);
    label->SetTitle(scene.Text("Vergleich", "Comparison"));
    grid->addWidget(labelOn(window.get(), scene.Text("Die Zeile", "The line")), 0, 0);
    grid->addWidget(label, 0, 1);
    grid->addWidget(labelOn(window.get(), scene.Text("den Text „Pyrax“.", "the text \"Pyrax\".")), 0, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowMinimumHeight(1, ScaleForDpi(130));
    scene.OpenPopup([label]() -> QWidget* {
        // The menu is opened at a global point 10 scaled pixels right of the label's left edge, on
        // its bottom edge, so it appears just below the label.
        label->OpenMenuAt(label->mapToGlobal(QPoint(ScaleForDpi(10), label->height())));
        return label->PopupMenu();
    });
    return window;
});

} // namespace
} // namespace pyrax::gallery
