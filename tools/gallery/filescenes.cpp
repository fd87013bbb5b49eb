// Scenes of the file list and the file filter: the list with files of
// several states (checked and unchecked, changed and unchanged, several
// selected), and the filter window over it with criteria of different kinds.

#include "engine/config/options.h"
#include "engine/events/actionhandler.h"
#include "engine/sources/sources.h"
#include "kit/rowlists/filterlistview.h"
#include "runtime/fileprops/filepropertyfilter.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/programscene.h"
#include "ui/filelists/filefilter.h"
#include "ui/filelists/filelistview.h"
#include "ui/filelists/files.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

namespace pyrax::gallery {
namespace {

// Polls done, calling Settle(20) between checks, until done returns true or ms milliseconds pass.
// With the default of 5000 that is roughly 250 rounds. It returns nothing, so after a timeout the
// caller carries on as if done.
void WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        Settle(20);
}

bool Settled()
{
    const TActionStates& states = TActionStates::Instance();
    // Counts as settled only when no action is queued, none is running, and SelectNext returns
    // false.
    return states.ActionToExecute().isEmpty() && !states.IsAnyRunning() && !TActionHandler::Instance().SelectNext();
}

// Eight sample files of several kinds and sizes in the gallery's home.
QString SampleFiles(TSceneContext& scene)
{
    // The folder lies under the home directory, and scene.Text chooses which of the two subpaths
    // is used.
    const QString folder =
        QDir::homePath() + scene.Text(QStringLiteral("/Dokumente/Webseite"), QStringLiteral("/Documents/Website"));
    struct TSample {
        const char* Name;
        int Lines;
    };
    const TSample samples[] = { { "index.html", 40 },     { "kontakt.html", 25 },     { "impressum.html", 12 },
                                { "css/layout.css", 80 }, { "css/farben.css", 30 },   { "js/menue.js", 120 },
                                { "liesmich.txt", 6 },    { "daten/preise.csv", 300 } };
    for (const TSample& sample : samples) {
        const QString path = folder + u'/' + QString::fromLatin1(sample.Name);
        // mkpath creates the subfolders that some names contain, such as css, js and daten, before
        // the file is opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A file that already exists is left as it is, so repeated runs keep its contents. If
        // opening fails, that file is simply skipped.
        if (!file.exists() && file.open(QIODevice::WriteOnly)) {
            for (int i = 0; i < sample.Lines; ++i)
                file.write("<p>Zeile mit etwas Text</p>\r\n");
        }
    }
    return folder;
}

// The program with the sample files in its list: two unchecked, three
// changed by a pretended preview, two selected.
std::unique_ptr<QWidget> ProgramWithFiles(TSceneContext& scene)
{
    // The window size is fixed in pixels and not passed through ScaleForDpi.
    auto window = ProgramMainWindow(scene);
    window->resize(1180, 640);
    // The callback captures scene by reference, so the scene context must still exist when the
    // window is shown.
    scene.AfterShown([&scene] {
        if (auto* pages = Form(TFormId::fiMain)->findChild<QTabWidget*>(QStringLiteral("pcBottomArea")))
            pages->setCurrentIndex(0);
        AddFilesAndFolders({ SampleFiles(scene) });
        // Waits for exactly the eight sample files to be in the sources and for the actions to
        // settle, up to 5 s.
        WaitUntil([] {
            const TSources* sources = TSources::Instance();
            return sources && sources->List().size() == 8 && Settled();
        });
        auto* files = FormAs<TFormFiles>(TFormId::fiFiles);
        if (!files)
            return;
        TActionHandler::Instance().StopTimer();
        const TSourceInfoList& list = TSources::Instance()->List();
        for (int i = 0; i < list.size(); ++i) {
            TSourceInfo* item = list.at(i);
            // Files 2 and 5 are unchecked. Files 0, 3 and 6 get a pretended diff: for i = 3 that
            // is 40 to 45 lines and 1000 to 1021 characters.
            if (i == 2 || i == 5)
                item->SetChecked(false);
            if (i == 0 || i == 3 || i == 6) {
                TDiffInfo diff;
                diff.SetOriginalLinesCount(40);
                diff.SetNewLinesCount(42 + i);
                diff.SetOriginalCharsCount(1000);
                diff.SetNewCharsCount(1000 + 7 * i);
                item->SetProcessingResult(QString(), QString(), true, diff);
            }
        }
        // Rows 3 and 4 are selected, so row 3 is both changed and selected.
        files->SelectRows({ 3, 4 });
        files->IdleCheck();
        files->View()->viewport()->update();
        Settle(200);
    });
    return window;
}

const TScene kFileList("ui-files-states", [](TSceneContext& scene) { return ProgramWithFiles(scene); });

// The filter window over the list: a criterion on the extension, one on the
// size and one on the modification date keep files out.
const TScene kFileFilter("ui-file-filter", [](TSceneContext& scene) {
    // This window is 80 pixels taller than the file-list scene, leaving room for the filter
    // window.
    auto window = ProgramMainWindow(scene);
    window->resize(1180, 720);
    scene.AfterShown([&scene] {
        if (auto* pages = Form(TFormId::fiMain)->findChild<QTabWidget*>(QStringLiteral("pcBottomArea")))
            pages->setCurrentIndex(0);
        AddFilesAndFolders({ SampleFiles(scene) });
        WaitUntil([] {
            const TSources* sources = TSources::Instance();
            return sources && sources->List().size() == 8 && Settled();
        });
        auto* filter = FormAs<TFormFileFilter>(TFormId::fiFileFilter);
        if (!filter)
            return;
        fileprops::TFilterItemList criteria;
        // The helper returns a pointer to the new criterion, so a caller can set more fields on
        // it, such as the size unit.
        const auto add = [&criteria](TFileProperty property, TCompareType compare, const QString& text) {
            fileprops::TFilterItem& item = criteria.Add();
            item.SetFileProperty(property);
            item.SetCompareType(compare);
            item.SetText(text);
            return &item;
        };
        add(TFileProperty::sokExtension, TCompareType::cmpContainsStr, QStringLiteral("htm"));
        // The size text 4 is read in kilobytes because of the unit set on this criterion.
        add(TFileProperty::sokSize, TCompareType::cmpLessThan, QStringLiteral("4"))->SetSizeUnit(TSizeUnit::suKiloByte);
        add(TFileProperty::sokModificationDate, TCompareType::cmpGreaterThan, QStringLiteral("20200101T000000"));
        filter->FilterView()->SetFilterItemList(criteria);
        // Waits until the actions have settled and at least one file remains after filtering.
        WaitUntil([] { return Settled() && TSources::Instance()->FilteredList().size() > 0; });
        Settle(100);
    });
    // Shows the filter form and waits up to 2000 ms for the actions to settle. If the form does
    // not exist, the callback returns nullptr.
    scene.OpenPopup([]() -> QWidget* {
        auto* filter = FormAs<TFormFileFilter>(TFormId::fiFileFilter);
        if (!filter)
            return nullptr;
        filter->show();
        WaitUntil([] { return Settled(); }, 2000);
        Settle(300);
        return filter;
    });
    return window;
});

} // namespace
} // namespace pyrax::gallery
