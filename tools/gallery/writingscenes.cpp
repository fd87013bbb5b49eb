// Scenes of writing and its neighbours: the tasks window before a run and
// after a run with one failure, the conflict window, the restore window with
// backups, and each page of the options window.

#include "engine/actions/actionlist.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/events/actionhandler.h"
#include "engine/operations/sertypes.h"
#include "engine/output/backup.h"
#include "engine/sources/sources.h"
#include "kit/base/controltranslation.h"
#include "kit/buttons/button.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/programscene.h"
#include "ui/options/options.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/uiservices.h"
#include "ui/start/program.h"
#include "ui/writing/outputconflict.h"
#include "ui/writing/restore.h"
#include "ui/writing/tasks.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRadioButton>

namespace pyrax::gallery {
namespace {

// Starts the whole program in the scene's language and hands over its window
// `id`; once that window is gone the rest of the program goes (at the next
// turn of the event loop, when the form access has forgotten it).
template <class T>
std::unique_ptr<T> ProgramWindow(TSceneContext& scene, TFormId id)
{
    // ProgramForm hands over a raw pointer; the unique_ptr takes ownership, so the scene's end
    // deletes the window.
    return std::unique_ptr<T>(ProgramForm<T>(scene, id));
}

// The same polling as in the interface scenes, with a longer 10 s default for the writing runs.
void WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        Settle(20);
}

// A file in the gallery's temporary home.
QString SampleFile(const QString& relative, const QByteArray& bytes)
{
    // Every sample file lives under one web folder in the home; the relative path may hold
    // subfolders, which mkpath makes.
    const QString path = QDir::homePath() + QStringLiteral("/Dokumente/Webseite/") + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // WriteOnly truncates, so each call writes `bytes` anew; the path is returned even when the
    // file could not be opened.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The real desktop, except that the conflict window is answered with
// "Überspringen" at once.
class TSkippingDesktop : public TDesktopUiServices {
public:
    int ExecDialog(QDialog& dialog) override
    {
        // Any dialog other than the conflict window goes to the real desktop unchanged.
        auto* conflict = qobject_cast<TFormOutputConflict*>(&dialog);
        if (!conflict)
            return TDesktopUiServices::ExecDialog(dialog);
        // The skip choice is clicked first, then the OK button's Click signal is emitted so the
        // window's own handling of OK runs. The result is Accepted even when neither button is
        // found.
        if (auto* skip = conflict->findChild<QRadioButton*>(QStringLiteral("rbtnSkip")))
            skip->click();
        if (auto* ok = conflict->findChild<TVYXButton*>(QStringLiteral("btnOK")))
            emit ok->Click();
        return QDialog::Accepted;
    }
};

const TScene kTasksSettings("ui-tasks-settings", [](TSceneContext& scene) {
    auto window = ProgramWindow<TFormTasks>(scene, TFormId::fiTasks);
    // One text replacement action and one file: the tasks window in its state before a run.
    TOpActionList::Instance()->InsertNewAction(TOperationType::otTextReplace);
    AddFilesAndFolders({ SampleFile(QStringLiteral("index.html"), "<p>alt</p>") });
    WaitFor([] { return TSources::Instance()->List().size() == 1; });
    // Prepare runs after the action and the file exist, so the window starts from them.
    window->Prepare();
    return window;
});

const TScene kTasksOutput("ui-tasks-output-failure", [](TSceneContext& scene) {
    auto window = ProgramWindow<TFormTasks>(scene, TFormId::fiTasks);
    TSerInfo* action = TOpActionList::Instance()->InsertNewAction(TOperationType::otTextReplace);
    // The left frame holds the search text "2023", set to all occurrences; the right frame holds
    // the replacement with an en dash and an omega.
    if (auto* left = dynamic_cast<TTextOcsData*>(action->FrameLeft())) {
        left->FText = QStringLiteral("2023");
        left->FOcrType = TOccurrenceType::octAll;
    }
    if (auto* right = dynamic_cast<TTextOcsData*>(action->FrameRight()))
        right->FText = QStringLiteral("2024 \u2013 \u03A9");
    // kontakt.html is Windows-1252 text, which cannot hold the new characters.
    AddFilesAndFolders({ SampleFile(QStringLiteral("index.html"), "<p>\xC2\xA9 2023</p>\r\n"),
                         SampleFile(QStringLiteral("impressum.html"), "<p>Stand 2023</p>\r\n"),
                         SampleFile(QStringLiteral("kontakt.html"), "<p>Gr\xFC\xDF"
                                                                    "e 2023</p>\r\n"),
                         SampleFile(QStringLiteral("robots.txt"), "User-agent: *\r\n") });
    // Waits until all four files are listed, or for 10 s.
    WaitFor([] { return TSources::Instance()->List().size() == 4; });
    window->Prepare();
    scene.AfterShown([tasks = window.get()] {
        // SetUiServices returns the services in place before, which come back after the run, so
        // later scenes use the real desktop again.
        auto before = SetUiServices(std::make_shared<TSkippingDesktop>());
        // The run starts by clicking the button named btnCancel in the prepared window.
        if (auto* start = tasks->findChild<TVYXButton*>(QStringLiteral("btnCancel")))
            emit start->Click();
        // The run counts as over once the window reaches phEnded, or after 10 s.
        WaitFor([tasks] { return tasks->Phase() == TFormTasks::TPhase::phEnded; });
        SetUiServices(before);
        Settle(100);
    });
    return window;
});

const TScene kOutputConflict("ui-output-conflict", [](TSceneContext& scene) {
    // A conflict window made on its own, translated by hand.
    auto window = std::make_unique<TFormOutputConflict>();
    ReadControlNames(window.get());
    UpdateControlProperties(window.get());
    window->SetFileName(QStringLiteral("/home/anna/")
                        + scene.Text("Dokumente/Webseite/kontakt.html", "Documents/Website/contact.html"));
    window->SetStatus(scene.Text("Das Zeichen \"\u03A9\" kann in Windows-1252 nicht geschrieben werden",
                                 "The character \"\u03A9\" cannot be written in Windows-1252"));
    // Opens with Retry chosen as the answer.
    window->SetResponse(TConflictResponse::crRetry);
    return window;
});

const TScene kRestore("ui-restore-backups", [](TSceneContext& scene) {
    auto window = ProgramWindow<TFormRestore>(scene, TFormId::fiRestore);
    const QStringList files = { SampleFile(QStringLiteral("index.html"), "<p>1</p>"),
                                SampleFile(QStringLiteral("impressum.html"), "<p>2</p>"),
                                SampleFile(QStringLiteral("css/stil.css"), "p {}"),
                                SampleFile(QStringLiteral("js/menue.js"), "let a;") };
    // The old backups are removed first, so only the four made here are listed.
    QDir(GetPathes().OfFolder.Backups).removeRecursively();
    const int hours[] = { 9, 11, 14, 16 };
    for (int i = 0; i < 4; ++i) {
        // i / 2 puts backups 0 and 1 on the first day and 2 and 3 on the next; the hour comes from
        // the table and the minute is 12 + i, so backup 3 is at 16:15:05.
        TBackup backup(GetPathes().OfFolder.Backups, QDateTime(QDate(2024, 4, 18 + i / 2), QTime(hours[i], 12 + i, 5)));
        // Backup i holds the first i + 1 files, so the four backups hold one, two, three and four
        // files; the results of Add and Commit are ignored.
        for (int f = 0; f <= i && f < files.size(); ++f)
            (void)backup.Add(files.at(f));
        (void)backup.Commit();
    }
    // Prepare runs after the backups exist, so the window lists them.
    window->Prepare();
    return window;
});

// The options window with sample options, on page `page`.
TSceneBuilder OptionsPage(int page)
{
    return [page](TSceneContext& scene) {
        auto window = ProgramWindow<TFormOptions>(scene, TFormId::fiOptions);
        // Sample options are saved before Prepare, so the window reads them instead of the
        // defaults.
        TOptions sample;
        sample.FLanguageChosen = true;
        // The options keep the scene's language, so saving them does not change the window's
        // language.
        sample.FLanguageType = scene.Language();
        sample.FDefaultTextEditor = QStringLiteral("/usr/bin/gedit");
        sample.FSecondaryProfilePath = QStringLiteral("/srv/team/pyrax-profile");
        sample.FLimitBackups = true;
        sample.FMaxBackups = 30;
        sample.FActiveExclusions.include(TExclusion::xclFolders);
        // The lists are separated by CRLF.
        sample.SetExcludedFoldersText(QStringLiteral(".git\r\nnode_modules\r\n/projekt/build"));
        sample.SetExcludedFilesText(QStringLiteral("*.bak\r\n*.tmp"));
        sample.Save();
        // The page is chosen before Prepare.
        window->SelectPage(page);
        window->Prepare();
        return window;
    };
}

// The four option scenes share one builder and differ only in the page.
const TScene kOptionsProgram("ui-options-program", OptionsPage(TFormOptions::pgProgram));
const TScene kOptionsBackups("ui-options-backups", OptionsPage(TFormOptions::pgBackups));
const TScene kOptionsConfirmations("ui-options-confirmations", OptionsPage(TFormOptions::pgConfirmations));
const TScene kOptionsExclusions("ui-options-exclusions", OptionsPage(TFormOptions::pgExclusions));

} // namespace
} // namespace pyrax::gallery
