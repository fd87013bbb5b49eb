// Scenes of the preview window inside the main window: a file with several
// changes, the find bars with hits, and the free text being edited.

#include "engine/config/options.h"
#include "engine/events/actionhandler.h"
#include "engine/processing/preview.h"
#include "engine/processing/processingmanager.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/sources.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "runtime/text/lines.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/programscene.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/preview/findbar.h"
#include "ui/preview/preview.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

using namespace Qt::StringLiterals;

namespace pyrax::gallery {
namespace {

// The start's work ends; then the scene hands the texts to the window itself.
void HoldScheduler()
{
    // Polls every 20 ms for at most 5 s until no action of the program's start still runs. After 5
    // s the scene goes on even if one does. Only then are the handler's timer stopped, the
    // preview's threads awaited and the cancel flag lowered, so the texts the scene sets next are
    // the ones pictured.
    QElapsedTimer timer;
    timer.start();
    while (TActionStates::Instance().IsAnyRunning() && timer.elapsed() < 5000)
        Settle(20);
    TActionHandler::Instance().StopTimer();
    if (TPreview* preview = TPreview::Instance())
        preview->WaitForThreads();
    TActionStates::Instance().LowerCancel();
}

// Both displayed counts equal the full counts, so the counts describe the whole of each text and
// none of it as left out.
TDiffInfo CountsOf(const QString& original, const QString& edited)
{
    TDiffInfo counts;
    counts.SetOriginalLinesCount(static_cast<int>(TLines::CountLines(original)));
    counts.SetNewLinesCount(static_cast<int>(TLines::CountLines(edited)));
    counts.SetDisplayedOriginalLinesCount(counts.OriginalLinesCount());
    counts.SetDisplayedNewLinesCount(counts.NewLinesCount());
    return counts;
}

// A small configuration file and the same with a few settings changed.
struct TSample {
    // Both hold the same lines joined by CRLF, with no line end after the last.
    QString Original;
    QString Edited;
};

// Only the heading comment depends on the scene's language. Every other line is the same in German
// and English.
TSample ConfigSample(TSceneContext& scene)
{
    const QStringList lines = {
        scene.Text(u"# Einstellungen des Servers"_s, u"# Server settings"_s),
        u"[server]"_s,
        u"host = alt.example.org"_s,
        u"port = 8080"_s,
        u"timeout = 30"_s,
        QString(),
        u"[logging]"_s,
        u"level = debug"_s,
        u"file = /var/log/server.log"_s,
        u"rotate = daily"_s,
        QString(),
        u"[cache]"_s,
        u"size = 256"_s,
        u"ttl = 600"_s,
        QString(),
        u"[users]"_s,
        u"admin = anna"_s,
        u"guest = disabled"_s,
    };
    QStringList edited = lines;
    // Indices 13 and 17 count after the insertion at 10. "keep = 14" goes into the empty line's
    // slot after "rotate = daily" and shifts the rest by one. So 13 is the former "size = 256" at
    // 12, and removeAt(17) drops "admin = anna", formerly at 16.
    edited[2] = u"host = neu.example.org"_s;
    edited[7] = u"level = info"_s;
    edited.insert(10, u"keep = 14"_s);
    edited[13] = u"size = 512"_s;
    edited.removeAt(17);
    return { lines.join(u"\r\n"_s), edited.join(u"\r\n"_s) };
}

// May be null; every caller checks before use.
TFormPreview* PreviewWindow()
{
    return FormAs<TFormPreview>(TFormId::fiPreview);
}

// Puts a sample file into the list, selects it and shows `sample` as its texts.
void ShowFile(const TSample& sample)
{
    // The home folder is the gallery's temporary one, so the file never lands in a real user's
    // documents. If it cannot be opened, nothing is written and the scene goes on.
    const QString folder = QDir::homePath() + u"/Dokumente/Projekt"_s;
    QDir().mkpath(folder);
    const QString path = folder + u"/server.ini"_s;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(sample.Original.toUtf8());
    file.close();
    TSources* sources = TSources::Instance();
    TSourceInfo* item = nullptr;
    // If selecting the path yields no item, the file is not in the list yet. It is added to the
    // source root and the lists are rebuilt before asking again; if that also fails, nothing is
    // shown.
    sources->SetSelPath(path);
    if (!sources->GetSelectedItemInfo(item)) {
        TFileInfoReader reader;
        TSourceInfoRoot::Instance()->AddFile(path, TAddSettings(), reader);
        sources->RebuildLists();
        sources->GetSelectedItemInfo(item);
    }
    if (!item)
        return;
    // The evaluation of the mode and ShowTexts follow the result so that the preview paints the
    // texts just set.
    item->SetProcessingResult(sample.Original, sample.Edited, true, CountsOf(sample.Original, sample.Edited));
    if (TProcessingManager* manager = TProcessingManager::Instance())
        manager->EvaluateMode();
    if (TFormPreview* preview = PreviewWindow())
        preview->ShowTexts();
}

// The sample is built while the context, and with it the language, is at hand. It is copied into
// the step, which runs only after the window is exposed and activated.
const TScene kPreviewChanges("ui-preview-changes", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    const TSample sample = ConfigSample(scene);
    scene.AfterShown([sample] {
        HoldScheduler();
        ShowFile(sample);
        Settle(100);
    });
    return window;
});

const TScene kPreviewFindBar("ui-preview-findbar", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    const TSample sample = ConfigSample(scene);
    scene.AfterShown([sample] {
        HoldScheduler();
        ShowFile(sample);
        TFormPreview* preview = PreviewWindow();
        if (!preview)
            return;
        // Besides the checked state, Click is emitted so that what is connected to the box's click
        // runs, as when a user ticks it.
        auto* show = preview->findChild<TjqCheckBox*>(u"chkShowSearchOriginal"_s);
        if (show) {
            show->SetChecked(true);
            emit show->Click();
        }
        Settle(50);
        // "= " hits every key line of the original; "size" hits the changed cache line in the
        // preview. Next moves the original's finder to its first hit so a hit is marked in the
        // picture.
        preview->OriginalFindBar()->FindTermEdit()->Edit()->setText(u"= "_s);
        preview->PreviewFindBar()->FindTermEdit()->Edit()->setText(u"size"_s);
        preview->OriginalFindBar()->TextFinder().Next();
        Settle(100);
    });
    return window;
});

const TScene kPreviewFreeText("ui-preview-freetext", [](TSceneContext& scene) {
    auto window = ProgramMainWindow(scene);
    const QString original = scene.Text(u"Sehr geehrte Damen und Herren,\r\n\r\nanbei die Liste:\r\n"
                                        u"- Äpfel\r\n- Birnen\r\n- Kirschen\r\n\r\nMit freundlichen Grüßen"_s,
                                        u"Dear Sir or Madam,\r\n\r\nplease find the list:\r\n"
                                        u"- apples\r\n- pears\r\n- cherries\r\n\r\nKind regards"_s);
    // The free-text mode is set before the result so that the result belongs to that mode.
    // Replacing "- " by "* " changes the three list lines only.
    scene.AfterShown([original] {
        HoldScheduler();
        if (TProcessingManager* manager = TProcessingManager::Instance()) {
            manager->SetUserDefinedMode(TProcessingMode::procFreeText);
            QString edited = original;
            edited.replace(u"- "_s, u"* "_s);
            manager->SourceInfo().SetProcessingResult(original, edited, true, CountsOf(original, edited));
        }
        if (TFormPreview* preview = PreviewWindow()) {
            preview->ShowTexts();
            // Focus first, then the caret moves to the document's end, so the picture shows the
            // editor as being typed in.
            preview->OriginalEditor()->setFocus();
            preview->OriginalEditor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        }
        Settle(100);
    });
    return window;
});

} // namespace
} // namespace pyrax::gallery
