// Scenes of the action editor: the action list window with nested groups and
// with its add menu open, and the action settings window beside it for a
// replace action (its frames are the factory's stand-ins until the frame
// classes are built).

#include "engine/actions/actionlist.h"
#include "engine/actions/serdefaults.h"
#include "kit/dpi.h"
#include "kit/dropdownbutton.h"
#include "tools/gallery/gallery.h"
#include "ui/dialogs/actionlistwindow.h"
#include "ui/dialogs/actionsettingswindow.h"
#include "ui/frames/framemanager.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace pyrax::gallery {
namespace {

using OT = TOperationType;

// A window that owns the engine pieces the action windows show: a fresh
// action list with the frame factory and default settings. The windows in it
// go first when it is closed, then the engine pieces.
class TEditorScene : public QWidget {
public:
    TEditorScene()
    {
        setObjectName(QStringLiteral("ActionEditorScene"));
        setAutoFillBackground(true);
        TDefaultSerValues::CreateInstance();
        TOpActionList::CreateInstance().SetFrameProvider(&TFrames::CreateInstance());
    }
    ~TEditorScene() override
    {
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        TFrames::FreeInstance();
        TOpActionList::FreeInstance();
        TDefaultSerValues::FreeInstance();
    }

    TOpActionList& List() { return *TOpActionList::Instance(); }
    // Adds an action of `op` where the add menu puts it, with a caption of the scene's language.
    TSerInfo* Add(const TSceneContext& scene, OT op, const char* german = nullptr, const char* english = nullptr)
    {
        TSerInfo* action = List().InsertNewAction(op);
        if (german)
            List().RenameAction(scene.Text(QString::fromUtf8(german), QString::fromUtf8(english)), action);
        return action;
    }
};

// A list with groups inside groups, an unticked action and a selected one deep inside.
void fillNested(TEditorScene& stage, const TSceneContext& scene)
{
    stage.Add(scene, OT::otLinesRemove, "Leerzeilen entfernen", "Remove blank lines");
    TSerInfo* area = stage.Add(scene, OT::otAreaLimiter, "Nur im Kopfbereich", "Header only");
    TSerInfo* filter = stage.Add(scene, OT::otLineFilter, "Zeilen mit TODO", "Lines with TODO");
    TSerInfo* replace = stage.Add(scene, OT::otLineTextReplace, "TODO durch DONE ersetzen", "Replace TODO with DONE");
    stage.List().SelectAction(filter);
    stage.Add(scene, OT::otLineTextInsert);
    stage.List().SelectAction(area);
    stage.Add(scene, OT::otLinesIndent);
    stage.List().SelectAction(nullptr);
    TSerInfo* repeater = stage.Add(scene, OT::otRepeater, "Dreimal wiederholen", "Repeat three times");
    TSerInfo* spaces = stage.Add(scene, OT::otTextReplace, "Doppelte Leerzeichen", "Double spaces");
    stage.List().SetActionChecked(spaces, false);
    stage.List().SelectAction(repeater);
    stage.List().SelectAction(nullptr);
    stage.Add(scene, OT::otSaveToVariableFileInfo, "Dateiname merken", "Keep the file name");
    stage.Add(scene, OT::otChangeEncoding);
    stage.List().SelectAction(replace);
}

TFormActionList* listWindow(TEditorScene& stage)
{
    auto* layout = new QHBoxLayout(&stage);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* window = new TFormActionList(&stage);
    layout->addWidget(window);
    return window;
}

const TScene kNested("ui-action-list-nested", [](TSceneContext& scene) -> std::unique_ptr<QWidget> {
    auto stage = std::make_unique<TEditorScene>();
    listWindow(*stage);
    fillNested(*stage, scene);
    stage->resize(ScaleForDpi(420), ScaleForDpi(440));
    return stage;
});

const TScene kAddMenu("ui-action-list-add-menu", [](TSceneContext& scene) -> std::unique_ptr<QWidget> {
    auto stage = std::make_unique<TEditorScene>();
    TFormActionList* window = listWindow(*stage);
    stage->Add(scene, OT::otTextReplace, "Tabulatoren ersetzen", "Replace tabs");
    stage->resize(ScaleForDpi(420), ScaleForDpi(300));
    scene.OpenPopup([window]() -> QWidget* {
        window->AddButton()->OpenMenu();
        QMenu* menu = window->AddButton()->PopupMenu();
        if (!menu)
            return nullptr;
        // The group of the line operations open as well.
        QAction* group = menu->actions().value(1);
        QMenu* sub = group ? group->menu() : nullptr;
        if (!sub)
            return menu;
        menu->setActiveAction(group);
        sub->popup(menu->mapToGlobal(menu->actionGeometry(group).topRight()));
        Settle(100);
        QWidget* both = sub;
        return both;
    });
    return stage;
});

// The editor as the program shows it: the list beside the settings.
std::unique_ptr<TEditorScene> editor(const TSceneContext& scene, TFormActionSettings*& settings)
{
    auto stage = std::make_unique<TEditorScene>();
    auto* layout = new QHBoxLayout(stage.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ScaleForDpi(6));
    auto* list = new TFormActionList(stage.get());
    list->setFixedWidth(std::max(ScaleForDpi(340), list->minimumSizeHint().width()));
    layout->addWidget(list);
    settings = new TFormActionSettings(stage.get());
    layout->addWidget(settings, 1);
    stage->Add(scene, OT::otLinesRemove, "Leerzeilen entfernen", "Remove blank lines");
    stage->Add(scene, OT::otTextReplace, "Tabulatoren ersetzen", "Replace tabs");
    stage->resize(ScaleForDpi(1100), ScaleForDpi(400));
    return stage;
}

const TScene kSettingsReplace("ui-action-settings-replace", [](TSceneContext& scene) -> std::unique_ptr<QWidget> {
    TFormActionSettings* settings = nullptr;
    return editor(scene, settings);
});

const TScene kSettingsVerbMenu("ui-action-settings-verb-menu", [](TSceneContext& scene) -> std::unique_ptr<QWidget> {
    TFormActionSettings* settings = nullptr;
    auto stage = editor(scene, settings);
    scene.OpenPopup([settings]() -> QWidget* {
        TVYXDropDownButton* verb = settings->Left().Verb;
        verb->OpenMenu();
        return verb->PopupMenu();
    });
    return stage;
});

} // namespace
} // namespace pyrax::gallery
