// Scenes of the push buttons, command buttons and styled check boxes.

#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/button.h"
#include "kit/buttons/cmdbutton.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/panels/label.h"
#include "tools/gallery/gallery.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

namespace pyrax::gallery {
namespace {

// Margins and column gap of 12 and row gap of 8, each passed through ScaleForDpi, so the spacing
// grows with the DPI.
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
    auto* label = new TVYXLabel(parent);
    label->SetCaption(caption);
    return label;
}

// The row goes in column 1, beside the caption label that each scene puts in column 0 of the same
// row. The grid owns the layout once it is added.
QHBoxLayout* rowIn(QGridLayout* grid, int row)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(ScaleForDpi(8));
    grid->addLayout(layout, row, 1);
    return layout;
}

// The four theme icons get indexes 0 to 3 in the order added: save, open, folder and add. The
// buttons below pick their icon by these indexes.
TImageList* buttonImages(QObject* owner)
{
    TImageList* images = TImageList::ForDpi(16, owner);
    images->AddThemeIcon(QStringLiteral("document-save"));
    images->AddThemeIcon(QStringLiteral("document-open"));
    images->AddThemeIcon(QStringLiteral("folder-open"));
    images->AddThemeIcon(QStringLiteral("list-add"));
    return images;
}

TVYXButton* pushButton(QWidget* parent, const QString& caption)
{
    auto* button = new TVYXButton(parent);
    button->SetCaption(caption);
    return button;
}

// Four rows, each with a caption in column 0: dialog buttons, buttons with pictures, an automatic
// width and disabled buttons.
const TScene kButtons("kit-buttons", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    TImageList* images = buttonImages(window.get());

    grid->addWidget(labelOn(window.get(), scene.Text("Dialogknöpfe:", "Dialog buttons:")), 0, 0);
    QHBoxLayout* dialog = rowIn(grid, 0);
    auto* ok = pushButton(window.get(), scene.Text("OK", "OK"));
    // Only OK is the default, so the row shows a default button and a plain one side by side.
    ok->SetDefault(true);
    dialog->addWidget(ok);
    dialog->addWidget(pushButton(window.get(), scene.Text("Abbrechen", "Cancel")));
    dialog->addStretch();

    grid->addWidget(labelOn(window.get(), scene.Text("Mit Bild:", "With picture:")), 1, 0);
    QHBoxLayout* pictures = rowIn(grid, 1);
    auto* save = pushButton(window.get(), scene.Text("Speichern ...", "Save ..."));
    // The list is set before the index. Index 0 is the save icon and index 1 the open icon.
    save->ImgInfo().SetImages(images);
    save->ImgInfo().SetInactiveIndex(0);
    pictures->addWidget(save);
    auto* open = pushButton(window.get(), scene.Text("Filter ...", "Filter ..."));
    open->ImgInfo().SetImages(images);
    open->ImgInfo().SetInactiveIndex(1);
    pictures->addWidget(open);
    pictures->addStretch();

    grid->addWidget(labelOn(window.get(), scene.Text("Automatische Breite:", "Automatic width:")), 2, 0);
    QHBoxLayout* autosized = rowIn(grid, 2);
    // A long caption with autosize on; the stretch after it lets the button keep its own width.
    auto* wide = pushButton(window.get(), scene.Text("Alle Sicherungen wiederherstellen", "Restore every backup"));
    wide->SetAutosize(true);
    autosized->addWidget(wide);
    autosized->addStretch();

    grid->addWidget(labelOn(window.get(), scene.Text("Gesperrt:", "Disabled:")), 3, 0);
    QHBoxLayout* disabled = rowIn(grid, 3);
    auto* off = pushButton(window.get(), scene.Text("Schreiben", "Write"));
    off->setEnabled(false);
    disabled->addWidget(off);
    // A disabled button with the save picture as well, so both a caption-only and a picture button
    // show the disabled look.
    auto* offPicture = pushButton(window.get(), scene.Text("Speichern ...", "Save ..."));
    offPicture->ImgInfo().SetImages(images);
    offPicture->ImgInfo().SetInactiveIndex(0);
    offPicture->setEnabled(false);
    disabled->addWidget(offPicture);
    disabled->addStretch();
    return window;
});

// One button alone. `state` runs only after the window is shown, because hovering, pressing and
// focusing act on a shown widget.
std::unique_ptr<QWidget> buttonState(TSceneContext& scene, const std::function<void(QWidget*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* button = pushButton(window.get(), scene.Text("Übernehmen", "Apply"));
    grid->addWidget(button, 0, 0);
    // Keeps an empty column of 30 scaled pixels to the right of the button.
    grid->setColumnMinimumWidth(1, ScaleForDpi(30));
    scene.AfterShown([button, state] {
        // Focus is cleared first, so only the focused scene shows the button with focus, whatever
        // widget took focus when the window appeared.
        button->clearFocus();
        state(button);
    });
    return window;
}

// The state scenes share these: hover points the mouse at the widget, down presses the mouse on
// it, focused gives it focus.
const auto hover = [](QWidget* w) { PointMouseAt(w); };
const auto down = [](QWidget* w) { PressMouseOn(w); };
const auto focused = [](QWidget* w) {
    // A Tab reason rather than a mouse one, since Qt styles often draw the focus frame only for
    // keyboard focus.
    w->setFocus(Qt::TabFocusReason);
    Settle();
};

const TScene kButtonHover("kit-button-hover", [](TSceneContext& s) { return buttonState(s, hover); });
const TScene kButtonDown("kit-button-down", [](TSceneContext& s) { return buttonState(s, down); });
const TScene kButtonFocused("kit-button-focused", [](TSceneContext& s) { return buttonState(s, focused); });

// The inactive index picks the icon from buttonImages: 3 is list-add, 2 folder-open, 1
// document-open. Every command button is at least 260 scaled pixels wide.
TCmdButton* commandButton(QWidget* parent, TImageList* images, int index, const QString& caption,
                          const QString& description)
{
    auto* button = new TCmdButton(parent);
    button->SetCaption(caption);
    button->SetDescription(description);
    button->HoverInfo().SetImages(images);
    button->HoverInfo().SetInactiveIndex(index);
    button->setMinimumWidth(ScaleForDpi(260));
    return button;
}

std::unique_ptr<QWidget> commandButtons(TSceneContext& scene, const std::function<void(QWidget*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    TImageList* images = buttonImages(window.get());
    auto* add =
        commandButton(window.get(), images, 3, scene.Text("Dateien hinzufügen", "Add files"),
                      scene.Text("Fügt einzelne Dateien der Dateiliste hinzu", "Adds single files to the file list"));
    // Spans both grid columns, so the command buttons are as wide as the path row below them.
    grid->addWidget(add, 0, 0, 1, 2);
    auto* folder = commandButton(window.get(), images, 2, scene.Text("Ordner hinzufügen", "Add a folder"),
                                 scene.Text("Fügt alle Dateien eines Ordners und seiner Unterordner hinzu",
                                            "Adds every file of a folder and its sub-folders"));
    grid->addWidget(folder, 1, 0, 1, 2);
    auto* off =
        commandButton(window.get(), images, 1, scene.Text("Profil laden", "Load a profile"),
                      scene.Text("Nicht verfügbar, solange geschrieben wird", "Not available while files are written"));
    // The third command button is disabled, so the normal and disabled looks show together.
    off->setEnabled(false);
    grid->addWidget(off, 2, 0, 1, 2);

    grid->addWidget(labelOn(window.get(), scene.Text("Pfad:", "Path:")), 3, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(ScaleForDpi(4));
    auto* edit = new QLineEdit(window.get());
    edit->setText(QStringLiteral("/home/user/Dokumente"));
    row->addWidget(edit, 1);
    // Three single buttons of 30 scaled pixels: one with dots, one with only the folder icon
    // (index 2, empty caption) and one disabled.
    auto* dots = new TVYXSingleCmdButton(window.get());
    dots->SetCaption(QStringLiteral("..."));
    dots->setFixedWidth(ScaleForDpi(30));
    row->addWidget(dots);
    auto* pick = new TVYXSingleCmdButton(window.get());
    pick->SetCaption(QString());
    pick->HoverInfo().SetImages(images);
    pick->HoverInfo().SetInactiveIndex(2);
    pick->setFixedWidth(ScaleForDpi(30));
    row->addWidget(pick);
    auto* offSingle = new TVYXSingleCmdButton(window.get());
    offSingle->SetCaption(QStringLiteral("..."));
    offSingle->setFixedWidth(ScaleForDpi(30));
    offSingle->setEnabled(false);
    row->addWidget(offSingle);
    grid->addLayout(row, 3, 1);
    // Only the first command button, add, takes the state.
    scene.AfterShown([add, dots, state] {
        add->clearFocus();
        state(add);
        (void)dots;
    });
    return window;
}

// No state at all: the buttons as they are first shown.
const TScene kCmdButtons("kit-cmdbuttons", [](TSceneContext& s) { return commandButtons(s, [](QWidget*) {}); });
const TScene kCmdButtonHover("kit-cmdbutton-hover", [](TSceneContext& s) { return commandButtons(s, hover); });
const TScene kCmdButtonDown("kit-cmdbutton-down", [](TSceneContext& s) { return commandButtons(s, down); });
const TScene kCmdButtonFocused("kit-cmdbutton-focused", [](TSceneContext& s) { return commandButtons(s, focused); });

// One dots button alone, with the same empty column to its right as in buttonState.
std::unique_ptr<QWidget> singleState(TSceneContext& scene, const std::function<void(QWidget*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* dots = new TVYXSingleCmdButton(window.get());
    dots->SetCaption(QStringLiteral("..."));
    dots->setFixedWidth(ScaleForDpi(30));
    grid->addWidget(dots, 0, 0);
    grid->setColumnMinimumWidth(1, ScaleForDpi(30));
    scene.AfterShown([dots, state] {
        dots->clearFocus();
        state(dots);
    });
    return window;
}

const TScene kSingleHover("kit-singlecmdbutton-hover", [](TSceneContext& s) { return singleState(s, hover); });
const TScene kSingleDown("kit-singlecmdbutton-down", [](TSceneContext& s) { return singleState(s, down); });
const TScene kSingleFocused("kit-singlecmdbutton-focused", [](TSceneContext& s) { return singleState(s, focused); });

std::unique_ptr<QWidget> checkBoxes(TSceneContext& scene, const std::function<void(QWidget*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    // One styler serves every styled box, and its check-mark images belong to the window.
    auto* styler = new TjqCheckBoxStyler(window.get());
    styler->Images().SetImageList(CreateCheckMarkImages(window.get()));
    // Every box made here gets the shared styler, the check-mark indexes, a caption and its ticked
    // state, in that order.
    const auto box = [&](QWidget* parent, const QString& caption, bool checked) {
        auto* b = new TjqCheckBox(parent);
        b->SetStyler(styler);
        UseCheckMarkImages(b->Indices());
        b->SetCaption(caption);
        b->SetChecked(checked);
        return b;
    };
    grid->addWidget(labelOn(window.get(), scene.Text("Schalter:", "Switches:")), 0, 0);
    QHBoxLayout* switches = rowIn(grid, 0);
    auto* sync = box(window.get(), scene.Text("Synchron blättern", "Scroll together"), true);
    switches->addWidget(sync);
    switches->addWidget(box(window.get(), scene.Text("Zeilenenden zeigen", "Show line ends"), false));
    switches->addStretch();

    grid->addWidget(labelOn(window.get(), scene.Text("Gesperrt:", "Disabled:")), 1, 0);
    QHBoxLayout* disabled = rowIn(grid, 1);
    // The same disabled box twice, once ticked and once not.
    for (bool checked : { true, false }) {
        auto* b = box(window.get(), scene.Text("Debug-Modus", "Debug mode"), checked);
        b->setEnabled(false);
        disabled->addWidget(b);
    }
    disabled->addStretch();

    grid->addWidget(labelOn(window.get(), scene.Text("Gruppe:", "Group:")), 2, 0);
    // The two grouped boxes get a host widget of their own as parent instead of the window, with
    // SetGrouped on each.
    auto* groupHost = new QWidget(window.get());
    auto* group = new QHBoxLayout(groupHost);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(ScaleForDpi(8));
    for (const QString& caption : { scene.Text("Ungeändert", "Unedited"), scene.Text("Geändert", "Edited") }) {
        auto* b = box(groupHost, caption, false);
        b->SetGrouped(true);
        group->addWidget(b);
    }
    group->addStretch();
    grid->addWidget(groupHost, 2, 1);

    grid->addWidget(labelOn(window.get(), scene.Text("Ohne Stil:", "Without styler:")), 3, 0);
    QHBoxLayout* plain = rowIn(grid, 3);
    // Made without the box helper, so it has no styler and no check-mark indexes.
    auto* bare = new TjqCheckBox(window.get());
    bare->SetCaption(scene.Text("Nur die Beschriftung", "Caption only"));
    plain->addWidget(bare);
    plain->addStretch();
    // The state goes to the first switch, which starts ticked.
    scene.AfterShown([sync, state] {
        sync->clearFocus();
        state(sync);
    });
    return window;
}

const TScene kCheckBoxes("kit-checkboxes", [](TSceneContext& s) { return checkBoxes(s, [](QWidget*) {}); });
const TScene kCheckBoxHover("kit-checkbox-hover", [](TSceneContext& s) { return checkBoxes(s, hover); });
const TScene kCheckBoxDown("kit-checkbox-down", [](TSceneContext& s) { return checkBoxes(s, down); });
const TScene kCheckBoxFocused("kit-checkbox-focused", [](TSceneContext& s) { return checkBoxes(s, focused); });

} // namespace
} // namespace pyrax::gallery
