// Scenes of the image commands, image buttons, text toggles and image toggles.

#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/cmdimage.h"
#include "kit/buttons/imgcheckbox.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/panels/label.h"
#include "tools/gallery/gallery.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>

namespace pyrax::gallery {
namespace {

// Builds gallery scenes of the kit's image buttons, image commands, text toggles and image
// toggles, each in a window from scene.NewWindow laid out on a grid. gridOf, labelOn and rowIn
// give every window the same shape: a caption label in column 0 and a left-packed row of controls
// in column 1 of the same grid row. The single-control scenes take a state function (hover, down
// or focused). AfterShown applies that function once the window is visible, after focus has been
// cleared, so only the requested state shows. Every gap and button edge goes through ScaleForDpi,
// so the layout grows with the screen scale.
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

// A row of controls in one grid cell.
QHBoxLayout* rowIn(QGridLayout* grid, int row)
{
    // The row goes into column 1, beside the label that callers place in column 0. Callers end
    // each row with a stretch, which keeps the controls packed to the left.
    auto* layout = new QHBoxLayout;
    layout->setSpacing(ScaleForDpi(6));
    grid->addLayout(layout, row, 1);
    return layout;
}

// The small tool pictures of the forms, from the icon theme.
TImageList* toolImages(QObject* owner)
{
    // Eight icons, indexes 0 to 7 in list order, which the scenes pick by number; for example, 2
    // is the zoom-in picture.
    TImageList* images = TImageList::ForDpi(16, owner);
    for (const char* name : { "go-previous", "go-next", "zoom-in", "zoom-out", "go-up-search", "go-down-search",
                              "edit-delete", "edit-clear" })
        images->AddThemeIcon(QString::fromLatin1(name));
    return images;
}

template <class Button>
Button* toolButton(QWidget* parent, TImageList* images, int index, const QString& hint)
{
    auto* button = new Button(parent);
    button->SetSymbols(images);
    button->SetImageIndex(index);
    button->SetHint(hint);
    // Every tool button is a fixed square with a 28 scaled edge, whatever its picture or hint.
    const int edge = ScaleForDpi(28);
    button->setFixedSize(edge, edge);
    return button;
}

const TScene kImageButtons("kit-imagebuttons", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    TImageList* images = toolImages(window.get());
    // Row 0 shows all eight pictures as image buttons, and row 1 the first four disabled. Row 2
    // shows indexes 4 to 7 as image commands, plus a fifth, disabled command that reuses picture
    // 6.
    grid->addWidget(labelOn(window.get(), scene.Text("Bildknöpfe:", "Image buttons:")), 0, 0);
    QHBoxLayout* buttons = rowIn(grid, 0);
    for (int i = 0; i < images->Count(); ++i)
        buttons->addWidget(toolButton<TVYXImageButton>(window.get(), images, i, QString()));
    buttons->addStretch();
    grid->addWidget(labelOn(window.get(), scene.Text("Gesperrt:", "Disabled:")), 1, 0);
    QHBoxLayout* disabled = rowIn(grid, 1);
    for (int i = 0; i < 4; ++i) {
        auto* button = toolButton<TVYXImageButton>(window.get(), images, i, QString());
        button->setEnabled(false);
        disabled->addWidget(button);
    }
    disabled->addStretch();
    grid->addWidget(labelOn(window.get(), scene.Text("Bildbefehle:", "Image commands:")), 2, 0);
    QHBoxLayout* commands = rowIn(grid, 2);
    for (int i = 4; i < images->Count(); ++i)
        commands->addWidget(toolButton<TVYXCmdImage>(window.get(), images, i, QString()));
    auto* off = toolButton<TVYXCmdImage>(window.get(), images, 6, QString());
    off->setEnabled(false);
    commands->addWidget(off);
    commands->addStretch();
    return window;
});

template <class Button>
std::unique_ptr<QWidget> buttonState(TSceneContext& scene, const std::function<void(QWidget*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    TImageList* images = toolImages(window.get());
    // A single zoom-in button (picture 2) with a hint. Column 1 gets a minimum width of 30 scaled,
    // so the window is wider than the button alone.
    auto* button = toolButton<Button>(window.get(), images, 2, scene.Text("Vergrößern", "Zoom in"));
    grid->addWidget(button, 0, 0);
    grid->setColumnMinimumWidth(1, ScaleForDpi(30));
    // Focus is cleared before state runs, so hover and down are shown without focus, and only
    // focused sets it again.
    scene.AfterShown([button, state] {
        button->clearFocus();
        state(button);
    });
    return window;
}

const auto hover = [](QWidget* w) { PointMouseAt(w); };
const auto down = [](QWidget* w) { PressMouseOn(w); };
const auto focused = [](QWidget* w) {
    // The focus is given as if it came from the Tab key rather than from a mouse click.
    w->setFocus(Qt::TabFocusReason);
    Settle();
};

const TScene kImageButtonHover("kit-imagebutton-hover",
                               [](TSceneContext& s) { return buttonState<TVYXImageButton>(s, hover); });
const TScene kImageButtonDown("kit-imagebutton-down",
                              [](TSceneContext& s) { return buttonState<TVYXImageButton>(s, down); });
const TScene kImageButtonFocused("kit-imagebutton-focused",
                                 [](TSceneContext& s) { return buttonState<TVYXImageButton>(s, focused); });
const TScene kCmdImageHover("kit-cmdimage-hover", [](TSceneContext& s) { return buttonState<TVYXCmdImage>(s, hover); });
const TScene kCmdImageDown("kit-cmdimage-down", [](TSceneContext& s) { return buttonState<TVYXCmdImage>(s, down); });
const TScene kCmdImageFocused("kit-cmdimage-focused",
                              [](TSceneContext& s) { return buttonState<TVYXCmdImage>(s, focused); });

TVYXTextCheckBox* textToggle(QWidget* parent, const QString& caption, bool checked)
{
    auto* toggle = new TVYXTextCheckBox(parent);
    toggle->SetCaption(caption);
    toggle->SetChecked(checked);
    // The toggle is fixed to its size hint, so it keeps its natural size in the row instead of
    // stretching.
    toggle->setFixedSize(toggle->sizeHint());
    return toggle;
}

const TScene kTextToggles("kit-texttoggles", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    const QStringList captions = { QStringLiteral("Aa"), QStringLiteral("W"), QStringLiteral("Rx") };
    grid->addWidget(labelOn(window.get(), scene.Text("Eingeschaltet:", "Checked:")), 0, 0);
    grid->addWidget(labelOn(window.get(), scene.Text("Ausgeschaltet:", "Unchecked:")), 1, 0);
    grid->addWidget(labelOn(window.get(), scene.Text("Gesperrt:", "Disabled:")), 2, 0);
    // Each of the three captions appears once per row. Row 0 is checked and enabled, row 1
    // unchecked and enabled, and row 2 checked (row != 1) but disabled (row == 2).
    for (int row = 0; row < 3; ++row) {
        QHBoxLayout* layout = rowIn(grid, row);
        for (const QString& caption : captions) {
            auto* toggle = textToggle(window.get(), caption, row != 1);
            toggle->setEnabled(row != 2);
            layout->addWidget(toggle);
        }
        layout->addStretch();
    }
    return window;
});

std::unique_ptr<QWidget> textToggleState(TSceneContext& scene, const std::function<void(QWidget*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    // A single checked toggle, so each state is shown on top of the checked look.
    auto* toggle = textToggle(window.get(), QStringLiteral("Aa"), true);
    grid->addWidget(toggle, 0, 0);
    grid->setColumnMinimumWidth(1, ScaleForDpi(30));
    scene.AfterShown([toggle, state] {
        toggle->clearFocus();
        state(toggle);
    });
    return window;
}

const TScene kTextToggleHover("kit-texttoggle-hover", [](TSceneContext& s) { return textToggleState(s, hover); });
const TScene kTextToggleDown("kit-texttoggle-down", [](TSceneContext& s) { return textToggleState(s, down); });
const TScene kTextToggleFocused("kit-texttoggle-focused", [](TSceneContext& s) { return textToggleState(s, focused); });

// Three grouped alignment toggles and two free ones, coloured by a styler.
std::unique_ptr<QWidget> imageToggles(TSceneContext& scene, const std::function<void(QWidget*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    // One styler is shared by all six image toggles: three grouped, two single and one disabled.
    auto* styler = new TVYXCheckBoxStyler(window.get());
    TImageList* images = TImageList::ForDpi(16, window.get());
    for (const char* name :
         { "format-justify-left", "format-justify-center", "format-justify-right", "view-list-tree", "view-preview" })
        images->AddThemeIcon(QString::fromLatin1(name));

    grid->addWidget(labelOn(window.get(), scene.Text("Gruppe:", "Group:")), 0, 0);
    auto* groupHost = new QWidget(window.get());
    auto* group = new QHBoxLayout(groupHost);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(ScaleForDpi(4));
    // The third grouped toggle (picture 2) is kept as the target of the state function.
    QWidget* hovered = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* toggle = new TVYXImgCheckBox(groupHost);
        toggle->SetStyler(styler);
        toggle->SetSymbols(images);
        toggle->SetImageIndex(i);
        toggle->setFixedSize(ScaleForDpi(28), ScaleForDpi(28));
        toggle->SetGrouped(true);
        group->addWidget(toggle);
        if (i == 2)
            hovered = toggle;
    }
    group->addStretch();
    grid->addWidget(groupHost, 0, 1);

    grid->addWidget(labelOn(window.get(), scene.Text("Einzeln:", "Single:")), 1, 0);
    auto* singleHost = new QWidget(window.get());
    auto* singles = new QHBoxLayout(singleHost);
    singles->setContentsMargins(0, 0, 0, 0);
    singles->setSpacing(ScaleForDpi(4));
    for (int i = 3; i < 5; ++i) {
        auto* toggle = new TVYXImgCheckBox(singleHost);
        toggle->SetStyler(styler);
        toggle->SetSymbols(images);
        toggle->SetImageIndex(i);
        // Picture 3 starts checked and picture 4 unchecked. The disabled toggle below reuses
        // picture 4 and is given no check state.
        toggle->SetChecked(i == 3);
        toggle->setFixedSize(ScaleForDpi(28), ScaleForDpi(28));
        singles->addWidget(toggle);
    }
    auto* disabled = new TVYXImgCheckBox(singleHost);
    disabled->SetStyler(styler);
    disabled->SetSymbols(images);
    disabled->SetImageIndex(4);
    disabled->setEnabled(false);
    disabled->setFixedSize(ScaleForDpi(28), ScaleForDpi(28));
    singles->addWidget(disabled);
    singles->addStretch();
    grid->addWidget(singleHost, 1, 1);
    grid->setColumnMinimumWidth(1, ScaleForDpi(140));
    // The state goes to the third grouped toggle only; the plain image-toggles scene passes a
    // function that does nothing.
    scene.AfterShown([hovered, state] { state(hovered); });
    return window;
}

const TScene kImageToggles("kit-imagetoggles", [](TSceneContext& s) { return imageToggles(s, [](QWidget*) {}); });
const TScene kImageTogglesHover("kit-imagetoggles-hover", [](TSceneContext& s) { return imageToggles(s, hover); });
const TScene kImageTogglesDown("kit-imagetoggles-down", [](TSceneContext& s) { return imageToggles(s, down); });

} // namespace
} // namespace pyrax::gallery
