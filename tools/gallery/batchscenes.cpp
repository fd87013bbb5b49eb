// Scenes of the folder selection window with a few folders ticked, and of the
// batch script wizard on both pages, the second with its script.

#include "engine/actions/profileio.h"
#include "engine/config/options.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/programscene.h"
#include "ui/filelists/foldercheckmodel.h"
#include "ui/filelists/folderselection.h"
#include "ui/options/batchgenerator.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

namespace pyrax::gallery {
namespace {

// Calls Settle(20) between checks of `done` until it holds or `ms` milliseconds have passed. It
// returns either way, so the scene goes on with whatever state it has at the deadline.
void WaitFor(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        Settle(20);
}

// Starts the program in the scene's language and hands out window `id`; the
// program ends with that window.
template <class TForm>
TForm* StartWith(TSceneContext& scene, TFormId id)
{
    // Forwards to ProgramForm, so each scene names the window type and its id in one call.
    return ProgramForm<TForm>(scene, id);
}

void WriteFile(const QString& path)
{
    // The parent folders are made first, so a profile can go into a group folder that does not
    // exist yet. An existing file is left untouched, so a second run keeps it as it is.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.exists() && out.open(QIODevice::WriteOnly))
        out.write("<Profile/>");
}

const TScene kFolderSelection("ui-folderselection", [](TSceneContext& scene) {
    auto* window = StartWith<TFormFolderSelection>(scene, TFormId::fiFolderSelection);
    const QString root = QDir::homePath() + QStringLiteral("/Projekte");
    // The root gets four folders, the hidden .cache among them, yet the wait below counts three
    // rows at the root.
    for (const char* folder : { "Kunden/Archiv 2024", "Kunden/Laufend", "Webseite/css", "Webseite/html",
                                "Webseite/skripte", "Berichte", ".cache/alt" })
        QDir().mkpath(root + u'/' + QString::fromUtf8(folder));
    window->Prepare(root);
    TFolderCheckModel* model = window->Model();
    QTreeView* tree = window->Tree();
    // Prepare does not fill the rows at once; the root's rows are awaited before their indexes are
    // looked up.
    WaitFor([&] { return model->rowCount(model->index(root)) == 3; });
    for (const char* folder : { "Kunden", "Webseite" }) {
        const QModelIndex at = model->index(root + u'/' + QString::fromUtf8(folder));
        // Children are fetched before each folder is expanded, and the next wait holds until
        // Webseite lists its three sub-folders.
        if (model->canFetchMore(at))
            model->fetchMore(at);
        tree->expand(at);
    }
    WaitFor([&] { return model->rowCount(model->index(root + QStringLiteral("/Webseite"))) == 3; });
    model->SetSelectionList({ root + QStringLiteral("/Kunden/Laufend/*"), root + QStringLiteral("/Webseite/*"),
                              root + QStringLiteral("/Berichte/*") });
    tree->setCurrentIndex(model->index(root + QStringLiteral("/Webseite/html")));
    // Gives the shown tree time to settle before the picture is taken.
    scene.AfterShown([] { Settle(200); });
    return std::unique_ptr<QWidget>(window);
});

TFormBatchGenerator* Wizard(TSceneContext& scene)
{
    auto* wizard = StartWith<TFormBatchGenerator>(scene, TFormId::fiBatchGenerator);
    // Three profiles in two groups, each written where GetProfileFileName places it, so Prepare
    // finds them; one name holds an apostrophe.
    const char* const profiles[][2] = { { "Allgemein", "Leerzeilen entfernen" },
                                        { "Allgemein", "Tom's Tabulatoren" },
                                        { "Web", "Links anpassen" } };
    for (const auto& profile : profiles)
        WriteFile(GetProfileFileName(QString::fromUtf8(profile[0]), QString::fromUtf8(profile[1])));
    // A fourth profile lies in a second folder. The options name that folder as the secondary
    // profile path before Prepare runs.
    const QString shared = QDir::homePath() + QStringLiteral("/Team/Profile");
    WriteFile(shared + QStringLiteral("/Preislisten umstellen") + ProfileExtension());
    if (TOptions* options = TOptions::Instance())
        options->FSecondaryProfilePath = shared;
    wizard->Prepare();
    // Source paths holding a space, an ampersand, an apostrophe and double quotes.
    wizard->SetSources({ QStringLiteral("/home/anna/Webseite/"), QStringLiteral("/home/anna/Kunden & Partner/"),
                         QStringLiteral("/home/anna/Notizen/it's \"wichtig\".txt") });
    return wizard;
}

const TScene kWizardSources("ui-batchgenerator-sources",
                            [](TSceneContext& scene) { return std::unique_ptr<QWidget>(Wizard(scene)); });

const TScene kWizardProfile("ui-batchgenerator-profile", [](TSceneContext& scene) {
    auto* wizard = Wizard(scene);
    // The profile page comes only after GoNext. The profile is chosen by the same file name that
    // WriteFile used.
    wizard->GoNext();
    wizard->SelectProfile(GetProfileFileName(QStringLiteral("Allgemein"), QStringLiteral("Tom's Tabulatoren")));
    return std::unique_ptr<QWidget>(wizard);
});

} // namespace
} // namespace pyrax::gallery
