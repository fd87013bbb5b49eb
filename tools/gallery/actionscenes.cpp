// Scenes of the action editor: the action list window with nested groups and
// with its add menu open, the action settings window beside it for a replace
// action (its frames are the factory's stand-ins until the frame classes are
// built), and both in their places on the main window's actions page.

#include "engine/actions/actionlist.h"
#include "engine/actions/serdefaults.h"
#include "engine/config/options.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/programscene.h"
#include "ui/actions/actionlistwindow.h"
#include "ui/actions/actionsettingswindow.h"
#include "ui/frames/framemanager.h"
#include "ui/frames/relcharpos.h"
#include "ui/frames/textpartword.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>

using namespace Qt::StringLiterals;

#include <algorithm>

namespace pyrax::gallery {
namespace {

using OT = TOperationType;

// Adds an action of `op` to `list` where the add menu puts it, with a caption
// of the scene's language.
TSerInfo* addSceneAction(TOpActionList& list, const TSceneContext& scene, OT op, const char* german = nullptr,
                         const char* english = nullptr)
{
    TSerInfo* action = list.InsertNewAction(op);
    if (german)
        list.RenameAction(scene.Text(QString::fromUtf8(german), QString::fromUtf8(english)), action);
    return action;
}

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
    TSerInfo* Add(const TSceneContext& scene, OT op, const char* german = nullptr, const char* english = nullptr)
    {
        return addSceneAction(List(), scene, op, german, english);
    }
};

// A list with groups inside groups, an unticked action and a selected one deep inside.
void fillNested(TOpActionList& list, const TSceneContext& scene)
{
    const auto add = [&](OT op, const char* german = nullptr, const char* english = nullptr) {
        return addSceneAction(list, scene, op, german, english);
    };
    add(OT::otLinesRemove, "Leerzeilen entfernen", "Remove blank lines");
    TSerInfo* area = add(OT::otAreaLimiter, "Nur im Kopfbereich", "Header only");
    TSerInfo* filter = add(OT::otLineFilter, "Zeilen mit TODO", "Lines with TODO");
    TSerInfo* replace = add(OT::otLineTextReplace, "TODO durch DONE ersetzen", "Replace TODO with DONE");
    list.SelectAction(filter);
    add(OT::otLineTextInsert);
    list.SelectAction(area);
    add(OT::otLinesIndent);
    list.SelectAction(nullptr);
    TSerInfo* repeater = add(OT::otRepeater, "Dreimal wiederholen", "Repeat three times");
    TSerInfo* spaces = add(OT::otTextReplace, "Doppelte Leerzeichen", "Double spaces");
    list.SetActionChecked(spaces, false);
    list.SelectAction(repeater);
    list.SelectAction(nullptr);
    add(OT::otSaveToVariableFileInfo, "Dateiname merken", "Keep the file name");
    add(OT::otChangeEncoding);
    list.SelectAction(replace);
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
    fillNested(stage->List(), scene);
    stage->resize(ScaleForDpi(420), ScaleForDpi(440));
    return stage;
});

const TScene kAddMenu("ui-action-list-add-menu", [](TSceneContext& scene) -> std::unique_ptr<QWidget> {
    auto stage = std::make_unique<TEditorScene>();
    TFormActionList* window = listWindow(*stage);
    stage->Add(scene, OT::otTextReplace, "Tabulatoren ersetzen", "Replace tabs");
    // Wide enough for the open group beside the menu.
    stage->resize(ScaleForDpi(620), ScaleForDpi(300));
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

// A new CSV action (its delimiter by the language) and the repeater, whose
// question reads in the operation's sense.
const TScene kSettingsCsv("ui-action-settings-csv", [](TSceneContext& scene) -> std::unique_ptr<QWidget> {
    TFormActionSettings* settings = nullptr;
    auto stage = editor(scene, settings);
    stage->Add(scene, OT::otTextCsvReplace);
    return stage;
});

const TScene kSettingsRepeater("ui-action-settings-repeater", [](TSceneContext& scene) -> std::unique_ptr<QWidget> {
    TFormActionSettings* settings = nullptr;
    auto stage = editor(scene, settings);
    stage->Add(scene, OT::otRepeater);
    return stage;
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

// The program's main window on its actions page, the list with nested groups
// beside the settings of a replace action.
const TScene kMainActions("ui-main-actions", [](TSceneContext& scene) -> std::unique_ptr<QWidget> {
    // The scene's list is thrown away unasked when the picture is taken.
    TProgram* program = StartSceneProgram(scene, [](TOptions& options) { options.FConfirmClearActionList = false; });
    TFormMain* main = program->MainWindow();
    EndProgramWith(main, program);
    if (auto* pages = main->findChild<QTabWidget*>(QStringLiteral("pcBottomArea")))
        pages->setCurrentWidget(main->findChild<QWidget*>(QStringLiteral("tbsActions")));
    if (TOpActionList* list = TOpActionList::Instance())
        fillNested(*list, scene);
    return std::unique_ptr<QWidget>(main);
});

// The program's main window `width` pixels wide (no narrower than its
// minimum) and as low as it goes, on its actions page: a replace action whose
// left part is `partType` loaded with `data`, the widest kind of frames.
template <class TFrame, class TData>
std::unique_ptr<QWidget> narrowMainWindow(TSceneContext& scene, int width, TOperationPartType partType,
                                          const TData& data)
{
    TProgram* program = StartSceneProgram(scene, [](TOptions& options) { options.FConfirmClearActionList = false; });
    TFormMain* main = program->MainWindow();
    EndProgramWith(main, program);
    main->resize(width, main->minimumHeight());
    if (auto* pages = main->findChild<QTabWidget*>(QStringLiteral("pcBottomArea")))
        pages->setCurrentWidget(main->findChild<QWidget*>(QStringLiteral("tbsActions")));
    TOpActionList* list = TOpActionList::Instance();
    auto* settings = FormAs<TFormActionSettings>(TFormId::fiActionSettings);
    if (!list || !settings)
        return std::unique_ptr<QWidget>(main);
    addSceneAction(*list, scene, OT::otLinesRemove, "Leerzeilen entfernen", "Remove blank lines");
    addSceneAction(*list, scene, OT::otTextReplace, "Markierte Stellen ersetzen", "Replace marked parts");
    settings->ChoosePartType(TFrameType::tftLeft, partType);
    if (auto* frame = settings->Left().FrameHost->findChild<TFrame*>())
        frame->Load(data);
    return std::unique_ptr<QWidget>(main);
}

TTextPartWordData betweenTags()
{
    TTextPartWordData data;
    data.FRelativePos = TRelativePosition::repBetween;
    data.FSearchWord = u"<b>"_s;
    data.FSearchWord2 = u"</b>"_s;
    data.FRepetition = TWorkAreaRepetition::warAll;
    return data;
}

TRelCharPosData fromCharToChar()
{
    TRelCharPosData data;
    data.FRelativePos = TRelativePosition::repBetween;
    data.FStartPos = 3;
    data.FEndPos = 12;
    return data;
}

// As narrow as the main window goes.
const TScene kMainMinimumTerms("ui-main-minimum-terms", [](TSceneContext& scene) {
    return narrowMainWindow<TFrameTextPartWord>(scene, 0, TOperationPartType::optReplaceTextPartByText, betweenTags());
});

const TScene kMainMinimumPositions("ui-main-minimum-positions", [](TSceneContext& scene) {
    return narrowMainWindow<TFrameRelCharPos>(scene, 0, TOperationPartType::optReplaceTextPartByPos, fromCharToChar());
});

// 900 pixels wide where the DPI allows it (the window's minimum is 1100
// design pixels).
const TScene kMain900Terms("ui-main-900-terms", [](TSceneContext& scene) {
    return narrowMainWindow<TFrameTextPartWord>(scene, 900, TOperationPartType::optReplaceTextPartByText,
                                                betweenTags());
});

} // namespace
} // namespace pyrax::gallery
