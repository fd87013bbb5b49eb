// Scenes of the profile windows: the load dialog with its overview and its
// menus, the save dialog, the rename and add-category dialogs, and the about
// window.

#include "engine/actions/profileio.h"
#include "engine/config/options.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/edit.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/programscene.h"
#include "ui/profiles/acloverview.h"
#include "ui/profiles/profileaddcategory.h"
#include "ui/profiles/profileload.h"
#include "ui/profiles/profilesave.h"
#include "ui/profiles/renameaclorcat.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace pyrax::gallery {
namespace {

// Profiles of a few categories and of a shared folder in the gallery's home.
void WriteSampleProfiles()
{
    // Each pair is a category and a profile name. The file is written only when missing, so a
    // later scene in the same run keeps what an earlier one left. "Web"/"Links anpassen" is the
    // profile the load dialog selects.
    const char* const profiles[][2] = {
        { "Allgemein", "Kommentare entfernen" },
        { "Allgemein", "Leerzeilen entfernen" },
        { "Allgemein", "Tabulatoren in Leerzeichen" },
        { "Web", "Links anpassen" },
        { "Web", "Meta-Angaben ergänzen" },
        { "Web", "Zeichenreferenzen ersetzen" },
        { "Skripte", "Kopfzeile einfügen" },
        { "Berichte", "Spalten tauschen" },
    };
    for (const auto& profile : profiles) {
        const QString file = GetProfileFileName(QString::fromUtf8(profile[0]), QString::fromUtf8(profile[1]));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.exists() && out.open(QIODevice::WriteOnly))
            out.write("<Profile/>");
    }
    // The shared folder lies in the temporary home as well. Setting FSecondaryProfilePath points
    // the options at it; kLoadShared's list selects it.
    const QString shared = QDir::homePath() + QStringLiteral("/Team/Profile");
    QDir().mkpath(shared);
    for (const char* name : { "Adressen bereinigen", "Preislisten umstellen" }) {
        QFile out(shared + u'/' + QString::fromUtf8(name) + ProfileExtension());
        if (!out.exists() && out.open(QIODevice::WriteOnly))
            out.write("<Profile/>");
    }
    if (TOptions* options = TOptions::Instance())
        options->FSecondaryProfilePath = shared;
}

// Starts the program in the scene's language with the sample profiles and
// hands out its window `id`; the program ends with that window.
template <class TForm>
TForm* StartWith(TSceneContext& scene, TFormId id)
{
    // The order matters. The program is started first, which removes old settings and creates the
    // options, so the profiles can then be written and the secondary path stored. Only then is the
    // form fetched. The caller wraps the returned form in a unique_ptr, and destroying it ends the
    // program.
    TProgram* program = StartSceneProgram(scene);
    WriteSampleProfiles();
    auto* form = FormAs<TForm>(id);
    EndProgramWith(form, program);
    return form;
}

std::unique_ptr<QWidget> LoadDialog(TSceneContext& scene)
{
    // Prepare gets no category or profile, and the overview's selection is made afterwards with
    // one of the sample profiles.
    auto* load = StartWith<TFormProfileLoad>(scene, TFormId::fiProfileLoad);
    load->Prepare(QString(), QString());
    load->Overview()->SelectList(QStringLiteral("Web"), QStringLiteral("Links anpassen"));
    return std::unique_ptr<QWidget>(load);
}

// Opens the menu of the overview's drop-down button `name`, and the submenu
// of its last entry when `submenu`.
std::function<QWidget*()> OverviewMenu(QWidget* window, const char* name, bool submenu)
{
    // The returned function runs later, as the scene's popup opener, while the window is still
    // held by the caller. `name` is a string literal, so the captured pointer stays valid. Without
    // the button it yields null, which the shooting step reports as a popup never shown. With
    // `submenu`, the last entry is made active and the 400 ms wait gives its submenu time to open;
    // the top menu is what is returned.
    return [window, name, submenu]() -> QWidget* {
        auto* button = window->findChild<TVYXDropDownButton*>(QString::fromLatin1(name));
        if (!button)
            return nullptr;
        button->OpenMenu();
        auto* menu = qobject_cast<QMenu*>(button->PopupMenu());
        if (menu && submenu && !menu->actions().isEmpty()) {
            menu->setActiveAction(menu->actions().constLast());
            Settle(400);
        }
        return menu;
    };
}

const TScene kLoad("ui-profile-load", [](TSceneContext& scene) { return LoadDialog(scene); });

const TScene kLoadCategoryMenu("ui-profile-load-category-menu", [](TSceneContext& scene) {
    auto window = LoadDialog(scene);
    // The category button's menu alone, without a submenu.
    scene.OpenPopup(OverviewMenu(window.get(), "dbtnEditCategory", false));
    return window;
});

const TScene kLoadProfileMenu("ui-profile-load-profile-menu", [](TSceneContext& scene) {
    auto window = LoadDialog(scene);
    // The profile button's menu with the submenu of its last entry open.
    scene.OpenPopup(OverviewMenu(window.get(), "dbtnEditProfile", true));
    return window;
});

const TScene kLoadShared("ui-profile-load-shared", [](TSceneContext& scene) {
    auto window = LoadDialog(scene);
    // The cast holds because LoadDialog always hands back the profile load form. The shared list's
    // name is looked up through Tr, so it matches the list's caption in either language.
    auto* load = static_cast<TFormProfileLoad*>(window.get());
    load->Overview()->SelectList(Tr(QStringLiteral("[Gemeinsame Profile]")), QString());
    return window;
});

const TScene kSave("ui-profile-save", [](TSceneContext& scene) {
    auto* save = StartWith<TFormProfileSave>(scene, TFormId::fiProfileSave);
    // Prepared with a profile that exists among the samples.
    save->Prepare(QStringLiteral("Allgemein"), QStringLiteral("Leerzeilen entfernen"));
    return std::unique_ptr<QWidget>(save);
});

const TScene kRenameProfile("ui-profile-rename", [](TSceneContext& scene) {
    auto* rename = StartWith<TFormRenameAclOrCat>(scene, TFormId::fiRenameAclOrCat);
    // The profile is renamed in the action-list mode. The typed new name differs from the old one,
    // so the dialog shows a real rename.
    rename->Prepare(TActionDisplayMode::admActionList, QStringLiteral("Web"), QStringLiteral("Links anpassen"));
    rename->findChild<TVYXEdit*>(QStringLiteral("edtNewName"))->SetText(QStringLiteral("Verweise anpassen"));
    return std::unique_ptr<QWidget>(rename);
});

// The rename window as the action list opens it (F2, double click, its button).
const TScene kRenameAction("ui-action-rename", [](TSceneContext& scene) {
    // In the action mode no category is given. Both the old and the new name follow the scene's
    // language.
    auto* rename = StartWith<TFormRenameAclOrCat>(scene, TFormId::fiRenameAclOrCat);
    rename->Prepare(TActionDisplayMode::admAction, QString(),
                    scene.Text(QStringLiteral("Text ersetzen"), QStringLiteral("Replace text")));
    rename->findChild<TVYXEdit*>(QStringLiteral("edtNewName"))
        ->SetText(scene.Text(QStringLiteral("Tabulatoren ersetzen"), QStringLiteral("Replace tabs")));
    return std::unique_ptr<QWidget>(rename);
});

const TScene kRenameCategory("ui-profile-rename-category", [](TSceneContext& scene) {
    auto* rename = StartWith<TFormRenameAclOrCat>(scene, TFormId::fiRenameAclOrCat);
    // "Berichte" is one of the sample categories.
    rename->Prepare(TActionDisplayMode::admCategory, QString(), QStringLiteral("Berichte"));
    return std::unique_ptr<QWidget>(rename);
});

const TScene kAddCategory("ui-profile-add-category", [](TSceneContext& scene) {
    // Nothing is preset for a new category; only the typed name is filled in.
    auto* add = StartWith<TFormProfileAddCategory>(scene, TFormId::fiProfileAddCategory);
    add->Prepare(TActionDisplayMode::admCategory, QString(), QString());
    add->findChild<TVYXEdit*>(QStringLiteral("edtNewName"))->SetText(QStringLiteral("Projekte 2024"));
    return std::unique_ptr<QWidget>(add);
});

const TScene kAbout("ui-about", [](TSceneContext& scene) {
    // Only QWidget's members are needed, so the form is fetched as a plain QWidget.
    return std::unique_ptr<QWidget>(StartWith<QWidget>(scene, TFormId::fiAbout));
});

} // namespace
} // namespace pyrax::gallery
