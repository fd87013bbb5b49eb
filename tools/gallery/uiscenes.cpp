// Scenes of the program window: the main window empty and with files, the
// status bar while a preview runs, and the report and crash windows.

#include "engine/actions/profilehistory.h"
#include "engine/config/options.h"
#include "engine/events/actionhandler.h"
#include "engine/events/messages.h"
#include "engine/sources/sources.h"
#include "kit/base/controltranslation.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/programscene.h"
#include "ui/filelists/exceptioninfo.h"
#include "ui/filelists/invalidfiles.h"
#include "ui/mainwindow/hintdisplay.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/statusbar.h"
#include "ui/shell/crashwindow.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace pyrax::gallery {
namespace {

// A window built on its own shows its texts in the scene's language, as the
// program's start does for its windows.
void Translate(QWidget* window)
{
    // A window's control names are read before its properties are updated from the current
    // language.
    ReadControlNames(window);
    UpdateControlProperties(window);
}

// Sample files in the gallery's temporary home.
QString SampleFolder()
{
    // Six sample files, three of them in a subfolder; the main window scenes wait until the
    // sources list holds exactly six.
    const QString folder = QDir::homePath() + QStringLiteral("/Dokumente/Projekt");
    const char* const files[] = { "bericht.txt",    "kunden.csv",     "notizen.md",
                                  "quellen/main.c", "quellen/util.h", "quellen/liesmich.txt" };
    for (const char* name : files) {
        const QString path = folder + u'/' + QString::fromLatin1(name);
        // Makes the file's parent folder, on the first pass the sample folder itself; a folder
        // that exists already is left as it is.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A file that exists already is kept with its content; only missing files get the two
        // lines with CRLF line ends.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("Zeile eins\r\nZeile zwei\r\n");
    }
    return folder;
}

// Settles the event loop in 20 ms steps until `done` holds or `ms` milliseconds have passed. On
// timeout it returns without a sign, and the scene goes on with the state it has reached.
void WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        Settle(20);
}

// The main window straight after the start, with no files added.
const TScene kMainEmpty("ui-main-empty", [](TSceneContext& scene) { return ProgramMainWindow(scene); });

const TScene kMainWithFiles("ui-main-files", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    // The files are added only once the window is on screen.
    scene.AfterShown([] {
        AddFilesAndFolders({ SampleFolder() });
        WaitFor([] {
            const TSources* sources = TSources::Instance();
            // Ready once all six sample files are listed and no action is waiting to run, so the
            // picture shows the finished list; the sources may not exist yet, which counts as not
            // ready.
            return sources && sources->List().size() == 6 && TActionStates::Instance().ActionToExecute().isEmpty();
        });
        // A last settle lets the window draw after the final change.
        Settle(300);
    });
    return window;
});

// As small as the main window goes, on its files page.
const TScene kMainMinimumFiles("ui-main-minimum-files", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    // Sized to the main window's minimumSize before it is shown.
    window->resize(window->minimumSize());
    scene.AfterShown([] {
        AddFilesAndFolders({ SampleFolder() });
        WaitFor([] {
            const TSources* sources = TSources::Instance();
            return sources && sources->List().size() == 6 && TActionStates::Instance().ActionToExecute().isEmpty();
        });
        // Without the main form the bottom area stays on whatever page it had.
        if (auto* main = FormAs<TFormMain>(TFormId::fiMain)) {
            if (auto* pages = main->findChild<QTabWidget*>(QStringLiteral("pcBottomArea")))
                pages->setCurrentWidget(main->findChild<QWidget*>(QStringLiteral("tbsFiles")));
        }
        Settle(300);
    });
    return window;
});

const TScene kMainPreviewRunning("ui-main-preview-running", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    scene.AfterShown([] {
        // Without a status bar the scene shows the plain main window.
        auto* bar = FormAs<TFormStatusBar>(TFormId::fiStatusBar);
        if (!bar)
            return;
        // The scheduler would change the text at its next tick: the display
        // is driven by hand here.
        TActionHandler::Instance().StopTimer();
        // In manual mode the hint display moves on only at the TextTick and ColorTick calls below.
        bar->HintDisplay().SetManualTicks(true);
        // A fixed total of 120 and the progress text "37 / 120" make the bar independent of any
        // real work.
        bar->HintDisplay().SetCounts([] { return 120; }, [] { return QStringLiteral("37 / 120"); });
        // The progress shown is the description of the full preview action.
        bar->ShowProgressOf(TActionStates::Instance().CalculateFullPreview().Description());
        bar->HintDisplay().TextTick();
        // Four colour ticks move the colour on by four steps before the picture.
        for (int i = 0; i < 4; ++i)
            bar->HintDisplay().ColorTick();
        Settle(100);
    });
    return window;
});

const TScene kStatusBarHint("ui-statusbar-hint", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    scene.AfterShown([] {
        auto* bar = FormAs<TFormStatusBar>(TFormId::fiStatusBar);
        if (!bar)
            return;
        // Here only the hint display ticks by hand; the action handler's timer is not stopped in
        // this scene.
        bar->HintDisplay().SetManualTicks(true);
        if (auto* main = FormAs<TFormMain>(TFormId::fiMain))
            main->ShowHintOf(QStringLiteral("chkDebugMode"));
        bar->HintDisplay().TextTick();
        bar->HintDisplay().ColorTick();
        Settle(100);
    });
    return window;
});

// Opens the menu of the header's drop-down button `name`.
std::function<QWidget*()> HeaderMenu(const char* name)
{
    // Returns a callable, so the menu is opened only when OpenPopup calls it.
    return [name]() -> QWidget* {
        // A header with no drop-down button of that object name gives no menu.
        auto* button = Form(TFormId::fiHeader)->findChild<TVYXDropDownButton*>(QString::fromLatin1(name));
        if (!button)
            return nullptr;
        // The menu is opened before PopupMenu is asked for it.
        button->OpenMenu();
        return button->PopupMenu();
    };
}

const TScene kProfileMenu("ui-header-profile-menu", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    // Three recently used profiles.
    const QString folder = QDir::homePath() + QStringLiteral("/.local/share/Pyrax/1.0.0/Profiles/");
    const char* const profiles[][2] = { { "Allgemein", "Kommentare entfernen" },
                                        { "Web", "Links anpassen" },
                                        { "Allgemein", "Leerzeilen entfernen" } };
    // Without a profile history no files are written and no profiles are added.
    if (TProfileHistory* history = TProfileHistory::Instance()) {
        for (const auto& profile : profiles) {
            const QString category = QString::fromUtf8(profile[0]);
            const QString name = QString::fromUtf8(profile[1]);
            QDir().mkpath(folder + category);
            // WriteOnly truncates, so each run writes the minimal profile content anew.
            QFile file(folder + category + u'/' + name + QStringLiteral(".PyxProfile"));
            if (file.open(QIODevice::WriteOnly))
                file.write("<Profile/>");
            // Added in the order of the table, as user profiles, with false as the last argument.
            history->Add(std::make_unique<TProfileHistoryInfo>(TProfileType::proUser, category, name, false));
        }
    }
    scene.OpenPopup([] {
        QWidget* menu = HeaderMenu("dbtnProfile")();
        // The submenu of the recently used profiles, opened as the mouse would.
        if (auto* root = qobject_cast<QMenu*>(menu)) {
            // Each entry with a submenu becomes the active one and gets 400 ms to open; when there
            // are several, the last one stays open.
            for (QAction* action : root->actions()) {
                if (action->menu()) {
                    root->setActiveAction(action);
                    Settle(400);
                }
            }
        }
        return menu;
    });
    return window;
});

const TScene kMainMenu("ui-header-main-menu", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    scene.OpenPopup(HeaderMenu("dbtnMainMenu"));
    return window;
});

const TScene kPreviewDetailMenu("ui-header-preview-detail-menu", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    scene.OpenPopup(HeaderMenu("dbtnPreviewDetail"));
    return window;
});

const TScene kUpdateAvailable("ui-header-update-available", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    scene.AfterShown([] {
        // The update message goes to every receiver, the header among them.
        TMessenger::Instance().InformReceivers(MSG_UPDATE_AVAILABLE);
        Settle(100);
    });
    return window;
});

const TScene kExceptionInfo("ui-exception-info", [](TSceneContext& scene) {
    // A window made on its own, outside the program, which is why Translate is called for it by
    // hand.
    auto window = std::make_unique<TFormExceptionInfo>();
    const QString home = QStringLiteral("/home/anna");
    // Each path and reason comes in two languages through scene.Text, the German text first.
    window->SetRows({
        { home + scene.Text("/Dokumente/Archiv/alt.txt", "/Documents/Archive/old.txt"),
          scene.Text("Zugriff verweigert", "Access denied") },
        { home + scene.Text("/Dokumente/Privat", "/Documents/Private"),
          scene.Text("Der Ordner kann nicht gelesen werden", "The folder cannot be read") },
        { home + QStringLiteral("/.cache/verknuepfung.txt"),
          scene.Text("Die Datei existiert nicht mehr", "The file no longer exists") },
    });
    // Translated after the rows are set.
    Translate(window.get());
    return window;
});

// The scene context goes unused: the file names are the same in every language.
const TScene kInvalidFiles("ui-invalid-files", [](TSceneContext&) {
    auto window = std::make_unique<TFormInvalidFiles>();
    const QString home = QStringLiteral("/home/anna");
    window->SetFiles({ home + QStringLiteral("/Bilder/urlaub.jpg"), home + QStringLiteral("/Daten/export.sqlite"),
                       home + QStringLiteral("/Protokolle/server-2023.log") });
    Translate(window.get());
    return window;
});

const TScene kCrashReport("ui-crash-report", [](TSceneContext& scene) {
    const QString report = QStringLiteral("Pyrax 1.0.0\nDebian GNU/Linux 12, Qt 6.4.2\n2024-05-02T10:41:07\n"
                                          "Thread: main\n\nstd::bad_alloc");
    // The crash window gets the report text and the path of a report file on the desktop, named in
    // the scene's language.
    auto window = std::make_unique<TFormCrashReport>(
        report, QStringLiteral("/home/anna/") + scene.Text("Schreibtisch", "Desktop") + QStringLiteral("/Pyrax ")
                    + scene.Text("Fehlerbericht", "Error report") + QStringLiteral(".txt"));
    // The raw pointer is taken before the unique_ptr is returned, so the callback depends on the
    // window still existing after it is shown.
    scene.AfterShown([window = window.get()] {
        // Clicks the button named btnShowReport if there is one; the 50 ms settle lets the window
        // react before the picture.
        if (auto* show = window->findChild<QPushButton*>(QStringLiteral("btnShowReport")))
            show->click();
        Settle(50);
    });
    return window;
});

} // namespace
} // namespace pyrax::gallery
