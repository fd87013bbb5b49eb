// Scenes of the search in files: each page of the wizard (where, what, the
// result with hits and without), its menu for the found files, and the
// progress window.

#include "engine/config/options.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/memo.h"
#include "tools/gallery/gallery.h"
#include "tools/gallery/programscene.h"
#include "ui/search/filesearch.h"
#include "ui/search/searchprogress.h"
#include "ui/search/searchresultview.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

namespace pyrax::gallery {
namespace {

// Starts the whole program in the scene's language and hands over window
// `id`; the rest of the program goes once that window is gone.
template <class T>
std::unique_ptr<T> SearchProgramWindow(TSceneContext& scene, TFormId id)
{
    // Builds gallery scenes of the file-search wizard from a real program window. SearchAtStart
    // writes a small sample site to disk and fills page 0. The Step helpers then queue more
    // AfterShown callbacks that press Next and fill in or select controls. Callbacks are queued in
    // call order: page 0, then the term page, then the result page, then any scene-specific step.
    // Each scene returns the window it owns, while the callbacks hold only a raw pointer to it.
    // Controls are looked up by object name, and a step is skipped when its control is not found.
    return std::unique_ptr<T>(ProgramForm<T>(scene, id));
}

// A small web site with a term in some of its files.
QString SampleSite(TSceneContext& scene)
{
    // The folder sits under the home directory, and its last part is in the scene's language, so
    // the path typed into the wizard matches that language.
    const QString folder =
        QDir::homePath() + scene.Text(QStringLiteral("/Dokumente/Suche"), QStringLiteral("/Documents/Search"));
    struct TSample {
        const char* Name;
        QByteArray Text;
    };
    QByteArray longPage;
    for (int i = 1; i <= 120; ++i)
        longPage += i == 7 || i == 64 || i == 118 ? "<footer>Copyright 2023 Beispiel GmbH</footer>\r\n"
                                                  : "<p>Absatz mit etwas Text</p>\r\n";
    const TSample samples[] = {
        { "index.html", "<html>\r\n<body>\r\n<h1>Willkommen</h1>\r\n<p>Copyright 2023</p>\r\n"
                        "<p>Beispiel GmbH</p>\r\n</body>\r\n</html>\r\n" },
        { "kontakt.html", "<h1>Kontakt</h1>\r\n<p>Telefon 0123</p>\r\n" },
        { "impressum.html", longPage },
        { "css/layout.css", "body { margin: 0; }\r\n/* Copyright 2023 */\r\n" },
        { "blog/eintrag-1.html", "<p>Neu seit 2023</p>\r\n<footer>Copyright 2023</footer>\r\n" },
        { "blog/eintrag-2.html", "<p>Noch ohne Jahr</p>\r\n" },
    };
    // The files are written again on every call. mkpath creates the css and blog subfolders first,
    // because QFile does not create missing directories. A file that cannot be opened is skipped
    // silently, which leaves the search with fewer files.
    for (const TSample& sample : samples) {
        const QString path = folder + u'/' + QString::fromLatin1(sample.Name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(sample.Text);
    }
    return folder;
}

// The wizard with the site chosen (page 0).
std::unique_ptr<TFormFileSearch> SearchAtStart(TSceneContext& scene)
{
    auto window = SearchProgramWindow<TFormFileSearch>(scene, TFormId::fiFileSearch);
    window->SetFileListIsEmpty(true);
    // The window keeps the size it opens with, scaled for the DPI as the
    // program shows it.
    const QString folder = SampleSite(scene);
    TFormFileSearch* search = window.get();
    // The fields are filled only once the window is shown. The filters match both the .html and
    // the .css samples, and subfolders are switched on so the files under blog and css are
    // searched too.
    scene.AfterShown([search, folder] {
        if (auto* paths = search->findChild<QComboBox*>(QStringLiteral("cbPaths")))
            paths->setEditText(folder);
        if (auto* filters = search->findChild<QComboBox*>(QStringLiteral("cbFilters")))
            filters->setEditText(QStringLiteral("*.html;*.css"));
        if (auto* sub = search->findChild<QCheckBox*>(QStringLiteral("chkSubFolders")))
            sub->setChecked(true);
        Settle(50);
    });
    return window;
}

// Page 1 with the term typed.
void StepToTerm(TSceneContext& scene, TFormFileSearch* search)
{
    // Next leaves page 0 first, and the term and whole-word option are set afterwards, so they go
    // into the controls of the term page.
    scene.AfterShown([search] {
        search->Next();
        if (auto* term = search->findChild<TSynEditMemo*>(QStringLiteral("edtSearchTerm")))
            term->setText(QStringLiteral("Copyright 2023"));
        if (auto* words = search->findChild<QCheckBox*>(QStringLiteral("chkWholeWords")))
            words->setChecked(true);
        Settle(50);
    });
}

// Page 2: the pass has run; the third file is expanded and a block chosen.
void StepToResult(TSceneContext& scene, TFormFileSearch* search)
{
    // The term step is queued ahead of this callback, so the term is already typed when this Next
    // starts the pass.
    StepToTerm(scene, search);
    scene.AfterShown([search] {
        search->Next();
        Settle(100);
        if (auto* tree = search->findChild<TSearchResultTree*>(QStringLiteral("tvMatchedFiles"))) {
            // Row 2 is the third top-level file in the tree, and row 1 beneath it is its second
            // hit. The parent is expanded first so that the chosen child row can be seen.
            const QModelIndex file = tree->ResultModel()->index(2, 0);
            tree->expand(file);
            tree->setCurrentIndex(tree->ResultModel()->index(1, 0, file));
        }
        Settle(100);
    });
}

const TScene kStart("ui-search-start", [](TSceneContext& scene) { return SearchAtStart(scene); });

const TScene kParams("ui-search-term", [](TSceneContext& scene) {
    auto window = SearchAtStart(scene);
    StepToTerm(scene, window.get());
    return window;
});

const TScene kResult("ui-search-result", [](TSceneContext& scene) {
    auto window = SearchAtStart(scene);
    StepToResult(scene, window.get());
    return window;
});

const TScene kResultUnmatched("ui-search-result-unmatched", [](TSceneContext& scene) {
    auto window = SearchAtStart(scene);
    TFormFileSearch* search = window.get();
    StepToResult(scene, search);
    scene.AfterShown([search] {
        // Tab 1 of the file pages holds the unmatched list; its first row is selected so the
        // selection is visible.
        if (auto* pages = search->findChild<QTabWidget*>(QStringLiteral("pcFiles")))
            pages->setCurrentIndex(1);
        if (auto* tree = search->findChild<TSearchResultTree*>(QStringLiteral("tvUnmatchedFiles")))
            tree->setCurrentIndex(tree->ResultModel()->index(0, 0));
        Settle(100);
    });
    return window;
});

const TScene kSecondPass("ui-search-second-pass", [](TSceneContext& scene) {
    auto window = SearchAtStart(scene);
    TFormFileSearch* search = window.get();
    StepToResult(scene, search);
    scene.AfterShown([search] {
        // This runs after the result step, so this Next leaves the result page, and the term edit
        // then gets a different term for a further pass.
        search->Next();
        if (auto* term = search->findChild<TSynEditMemo*>(QStringLiteral("edtSearchTerm")))
            term->setText(QStringLiteral("footer"));
        Settle(50);
    });
    return window;
});

const TScene kListMenu("ui-search-list-menu", [](TSceneContext& scene) {
    auto window = SearchAtStart(scene);
    TFormFileSearch* search = window.get();
    StepToResult(scene, search);
    // The popup callback returns nullptr when the type button is not found; otherwise it opens the
    // menu and returns it.
    scene.OpenPopup([search]() -> QWidget* {
        auto* type = search->findChild<TVYXDropDownButton*>(QStringLiteral("dbtnType"));
        if (!type)
            return nullptr;
        type->OpenMenu();
        return type->PopupMenu();
    });
    return window;
});

const TScene kProgress("ui-search-progress", [](TSceneContext& scene) {
    // The progress window is shown on its own, with no search running behind it.
    auto window = SearchProgramWindow<TFormSearchProgress>(scene, TFormId::fiSearchProgress);
    return window;
});

} // namespace
} // namespace pyrax::gallery
