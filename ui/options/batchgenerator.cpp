/*
 * Builds a two-page wizard that writes a shell script running the program on chosen sources with
 * one profile. Page 0 collects source lines, typed or picked through folder and file dialogs, plus
 * a subfolder switch. Page 1 shows the profile tree, grouped by category with an optional shared
 * group, and a read-only view of the script. ScriptText combines the usable source lines, the
 * selected profile's file and the subfolder switch through BuildBatchScript, and is empty until
 * both sources and a profile exist; the buttons, the preview and saving all rest on it. The tree
 * is filled only in Prepare and emptied in done, so Prepare is needed before each opening for
 * profiles to show.
 */
#include "ui/options/batchgenerator.h"

#include "engine/actions/profileio.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/config/settings.h"
#include "kit/base/accessibility.h"
#include "kit/base/contrast.h"
#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "runtime/gui/fonts.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/options/batchscript.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/texteditor.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// These are German source texts for the translation. The %s1 and %s2 placeholders are filled by
// GetWithParam.
constexpr const char16_t* kCaption = u"Batch-Skript-Wizard";
constexpr const char16_t* kTitle = u"Batch-Skript erstellen ...";
constexpr const char16_t* kSourcesLabel = u"Einzulesende Ordner/Dateien festlegen:";
constexpr const char16_t* kChooseFolder = u"Ordner wählen...";
constexpr const char16_t* kChooseFiles = u"Dateien wählen...";
constexpr const char16_t* kSubFolders = u"Enthaltene Unterordner bei Ausführung mit einlesen";
constexpr const char16_t* kProfileLabel = u"Zu verwendendes Profil festlegen:";
constexpr const char16_t* kScriptLabel = u"Skript:";
constexpr const char16_t* kPrev = u"Zurück";
constexpr const char16_t* kNext = u"Weiter";
constexpr const char16_t* kSaveAs = u"Speichern unter...";
constexpr const char16_t* kPreview = u"Vorschau";
constexpr const char16_t* kSharedProfiles = u"[Gemeinsame Profile]";
constexpr const char16_t* kShellScript = u"Shell-Skript";
constexpr const char16_t* kCannotSave = u"Das Skript %s1 konnte nicht gespeichert werden: %s2";
constexpr const char16_t* kCannotPreview = u"Die Vorschau konnte nicht angelegt werden: %s1";

// The tree's node heights are design sizes for 96 pixels per inch.
constexpr int kNodeHeight = 20;
// The tree's minimum width and text indent, also at 96 DPI.
constexpr int kTreeWidth = 500;
constexpr int kTextIndent = 10;
// Background of category nodes. Their text colour is chosen to be readable on it.
const QColor kCategoryColor(242, 242, 242);
// The profile's full file name; empty on category nodes.
constexpr int kFileNameRole = Qt::UserRole + 1;

// Scales a 96-DPI length by the screen's pixels per inch, rounded to the nearest pixel: 20 at 144
// ppi gives 30.
int ScaleFor96Dpi(int length)
{
    return static_cast<int>(std::lround(length * ScreenPixelsPerInch() / 96.0));
}

// Translates a German source text into the current language.
QString T(const char16_t* text)
{
    return Tr(QString::fromUtf16(text));
}

} // namespace

void RegisterBatchGeneratorTexts()
{
    // Registered once, on the first call, through a function-local static.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kSourcesLabel, kChooseFolder, kChooseFiles, kSubFolders, kProfileLabel,
                        kScriptLabel, kPrev, kNext, kSaveAs, kPreview, kSharedProfiles, kShellScript, kCannotSave,
                        kCannotPreview });
        return true;
    }();
    (void)done;
}

TFormBatchGenerator::TFormBatchGenerator(QWidget* parent) : QDialog(parent)
{
    RegisterBatchGeneratorTexts();
    setObjectName(FormName(TFormId::fiBatchGenerator));
    PrepareDialogWindow(this, QString::fromUtf16(kCaption));
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    // The two pages are tabs with no text. ShowPageWithoutTabs switches between them, driven by
    // Back and Next.
    FPages = new QTabWidget(frame.Center);
    FPages->setObjectName(u"pcMain"_s);
    FPages->setDocumentMode(true);
    frame.CenterLayout->addWidget(FPages, 1);

    // Page 0: the sources.
    auto* start = new QWidget;
    start->setObjectName(u"tbsStart"_s);
    auto* startLayout = new QVBoxLayout(start);
    startLayout->setContentsMargins(0, 0, 0, 0);
    auto* sourcesLabel = new QLabel(QString::fromUtf16(kSourcesLabel), start);
    sourcesLabel->setObjectName(u"lblSources"_s);
    startLayout->addWidget(sourcesLabel);
    FMmoSource = new QPlainTextEdit(start);
    FMmoSource->setObjectName(u"mmoSource"_s);
    // Each line is one source, so lines never wrap. Tab moves the focus instead of typing a tab.
    FMmoSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMmoSource->setTabChangesFocus(true);
    sourcesLabel->setBuddy(FMmoSource);
    SetTranslatedAccessibleName(FMmoSource, QString::fromUtf16(kSourcesLabel));
    startLayout->addWidget(FMmoSource, 1);
    auto* chooseRow = new QHBoxLayout;
    auto* chooseFolder = NewDialogButton(start, "btnChooseFolder", QString::fromUtf16(kChooseFolder));
    auto* chooseFiles = NewDialogButton(start, "btnChooseFiles", QString::fromUtf16(kChooseFiles));
    chooseRow->addWidget(chooseFolder);
    chooseRow->addWidget(chooseFiles);
    chooseRow->addStretch(1);
    startLayout->addLayout(chooseRow);
    FChkSubFolders = new QCheckBox(QString::fromUtf16(kSubFolders), start);
    FChkSubFolders->setObjectName(u"chkSubFolders"_s);
    startLayout->addWidget(FChkSubFolders);
    FPages->addTab(start, QString());

    // Page 1: the profile, and the script it gives.
    auto* profiles = new QWidget;
    profiles->setObjectName(u"tbsProfiles"_s);
    auto* profilesLayout = new QVBoxLayout(profiles);
    profilesLayout->setContentsMargins(0, 0, 0, 0);
    auto* profileLabel = new QLabel(QString::fromUtf16(kProfileLabel), profiles);
    profileLabel->setObjectName(u"lblProfile"_s);
    profilesLayout->addWidget(profileLabel);
    FTvProfiles = new QTreeWidget(profiles);
    FTvProfiles->setObjectName(u"tvProfiles"_s);
    FTvProfiles->setColumnCount(1);
    FTvProfiles->setHeaderHidden(true);
    // The hidden header holds no text the translation walk would take up.
    FTvProfiles->setHeaderLabels({ QString() });
    FTvProfiles->setUniformRowHeights(true);
    // The minimum width takes the smaller of the two scalings of 500.
    FTvProfiles->setMinimumWidth(qMin(ScaleFor96Dpi(kTreeWidth), ScaleForDpi(kTreeWidth)));
    SetTranslatedAccessibleName(FTvProfiles, QString::fromUtf16(kProfileLabel));
    // The indent is the text indent plus 6, scaled.
    FTvProfiles->setIndentation(ScaleFor96Dpi(kTextIndent + 6));
    // The nodes have fixed colours (white profiles, grey categories): the
    // tree's paper beside them, under a dark colour scheme too, is white
    // with black branch marks.
    QPalette paper = FTvProfiles->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        paper.setColor(group, QPalette::Base, QColor(Qt::white));
        paper.setColor(group, QPalette::Text, QColor(0, 0, 0));
    }
    FTvProfiles->setPalette(paper);
    profileLabel->setBuddy(FTvProfiles);
    profilesLayout->addWidget(FTvProfiles, 1);
    auto* scriptLabel = new QLabel(QString::fromUtf16(kScriptLabel), profiles);
    scriptLabel->setObjectName(u"lblScript"_s);
    profilesLayout->addWidget(scriptLabel);
    FMmoScript = new QPlainTextEdit(profiles);
    FMmoScript->setObjectName(u"mmoScript"_s);
    FMmoScript->setReadOnly(true);
    FMmoScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMmoScript->setTabChangesFocus(true);
    FMmoScript->setFont(GetFixedPitchFont());
    SetTranslatedAccessibleName(FMmoScript, QString::fromUtf16(kScriptLabel));
    scriptLabel->setBuddy(FMmoScript);
    profilesLayout->addWidget(FMmoScript, 1);
    FPages->addTab(profiles, QString());

    FBtnPrev = NewDialogButton(frame.Bottom, "btnPrev", QString::fromUtf16(kPrev));
    FBtnNext = NewDialogButton(frame.Bottom, "btnNext", QString::fromUtf16(kNext));
    FBtnPreview = NewDialogButton(frame.Bottom, "btnPreview", QString::fromUtf16(kPreview));
    frame.ButtonLayout->addWidget(FBtnPrev);
    frame.ButtonLayout->addWidget(FBtnNext);
    frame.ButtonLayout->addWidget(FBtnPreview);
    // Next is the default button, so Enter advances on page 0 and saves on page 1.
    FBtnNext->SetDefault(true);

    connect(chooseFolder, &TMouseEventPanel::Click, this, [this] { AddFolder(); });
    connect(chooseFiles, &TMouseEventPanel::Click, this, [this] { AddFiles(); });
    connect(FBtnPrev, &TMouseEventPanel::Click, this, [this] { GoBack(); });
    // On page 1, Next carries the "Save as" caption and saves.
    connect(FBtnNext, &TMouseEventPanel::Click, this, [this] {
        if (Page() == 0)
            GoNext();
        else
            SaveScript();
    });
    connect(FBtnPreview, &TMouseEventPanel::Click, this, [this] { PreviewScript(); });
    // Typing in the sources only rechecks the buttons. The script view is rebuilt when the page,
    // the profile selection or the subfolder switch changes.
    connect(FMmoSource, &QPlainTextEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(FChkSubFolders, &QCheckBox::toggled, this, [this] { UpdateScriptView(); });
    connect(FTvProfiles, &QTreeWidget::itemSelectionChanged, this, [this] {
        UpdateButtons();
        UpdateScriptView();
    });
    // Activating a profile saves. Category nodes carry no file name and are ignored.
    connect(FTvProfiles, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item && !item->data(0, kFileNameRole).toString().isEmpty())
            SaveScript();
    });

    // Tab runs from the sources through both choose buttons to the subfolder switch.
    setTabOrder(FMmoSource, chooseFolder);
    setTabOrder(chooseFolder, chooseFiles);
    setTabOrder(chooseFiles, FChkSubFolders);
    resize(ScaleForDpi(620), ScaleForDpi(560));
    // The profile tree is read when the window opens, not at program start.
    ShowPageWithoutTabs(FPages, 0);
    // Page 0 with empty sources leaves Next disabled from the start.
    UpdateButtons();
}

TFormBatchGenerator::~TFormBatchGenerator() = default;

// Resets the wizard for a new opening in this order: empty sources, switch off, page 0, a freshly
// read profile tree, then buttons and script view computed from that state.
void TFormBatchGenerator::Prepare()
{
    FMmoSource->clear();
    FChkSubFolders->setChecked(false);
    ShowPageWithoutTabs(FPages, 0);
    FillProfileTree();
    UpdateButtons();
    UpdateScriptView();
    FMmoSource->setFocus();
    CentreOnMainWindow(this);
}

int TFormBatchGenerator::Page() const
{
    return FPages->currentIndex();
}

void TFormBatchGenerator::SetSources(const QStringList& lines)
{
    FMmoSource->setPlainText(lines.join(u'\n'));
}

QString TFormBatchGenerator::SelectedProfile() const
{
    const QList<QTreeWidgetItem*> selected = FTvProfiles->selectedItems();
    // Only a single selected item counts. A category node gives an empty name, since it holds no
    // file name.
    return selected.size() == 1 ? selected.first()->data(0, kFileNameRole).toString() : QString();
}

bool TFormBatchGenerator::SelectProfile(const QString& fileName)
{
    // Walks every node in tree order and selects the first whose stored file name matches. Returns
    // false if none does.
    for (QTreeWidgetItemIterator it(FTvProfiles); *it; ++it) {
        if ((*it)->data(0, kFileNameRole).toString() == fileName) {
            FTvProfiles->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

QString TFormBatchGenerator::ScriptText() const
{
    // UsableSourceLines drops the lines it does not accept before the script is built.
    const QStringList sources = UsableSourceLines(FMmoSource->toPlainText().split(u'\n'));
    const QString profile = SelectedProfile();
    if (sources.isEmpty() || profile.isEmpty())
        return QString();
    return BuildBatchScript({ GetProgramCommand(), sources, FChkSubFolders->isChecked(), profile });
}

void TFormBatchGenerator::FillProfileTree()
{
    // Clearing first drops the old nodes and their selection, so reading the tree again never
    // doubles it.
    FTvProfiles->clear();
    // Each row is at least the scaled 20 pixels and grows with the font: a font 17 high at 96 DPI
    // gives max(20, 21) = 21.
    const int height = qMax(ScaleFor96Dpi(kNodeHeight), fontMetrics().height() + ScaleFor96Dpi(4));
    const auto addTop = [this, height](const QString& text) {
        auto* item = new QTreeWidgetItem(FTvProfiles, { text });
        item->setBackground(0, kCategoryColor);
        item->setForeground(0, ReadableTextColor(QColor(0, 0, 0), { kCategoryColor }));
        item->setSizeHint(0, QSize(-1, height));
        return item;
    };
    const auto addProfile = [height](QTreeWidgetItem* top, const QString& name, const QString& fileName) {
        auto* item = new QTreeWidgetItem(top, { name });
        // The file name is stored in its own role. SelectedProfile, SelectProfile and the
        // activation handler all find profiles by it.
        item->setData(0, kFileNameRole, fileName);
        item->setBackground(0, QColor(Qt::white));
        item->setForeground(0, QColor(0, 0, 0));
        item->setSizeHint(0, QSize(-1, height));
    };
    // Every top node comes from addTop and holds no file name. So the first node selected at the
    // end is never a profile, and Next stays off on page 1 until one is picked.
    for (const QString& category : GetCategories()) {
        QTreeWidgetItem* top = addTop(category);
        for (const QString& name : GetCategoryProfiles(category))
            addProfile(top, name, GetProfileFileName(category, name));
        top->setExpanded(true);
    }
    const TOptions* options = TOptions::Instance();
    // The shared group appears only when the option names a path that exists as a folder.
    if (options && !options->FSecondaryProfilePath.isEmpty() && QFileInfo(options->FSecondaryProfilePath).isDir()) {
        QTreeWidgetItem* top = addTop(T(kSharedProfiles));
        // Marked so that AfterLanguageChanged can recognise it as the last top node and
        // retranslate its caption.
        top->setData(0, Qt::UserRole, u"shared"_s);
        for (const QString& name : GetSecondaryProfiles())
            addProfile(top, name, GetSecondaryProfileFileName(name));
        top->setExpanded(true);
    }
    // One node is always selected.
    if (QTreeWidgetItem* first = FTvProfiles->topLevelItem(0))
        FTvProfiles->setCurrentItem(first);
}

void TFormBatchGenerator::UpdateButtons()
{
    // Back is off on page 0. Next needs a usable source line on page 0 and a selected profile on
    // page 1, and Preview needs page 1 with a profile.
    const bool onStart = Page() == 0;
    FBtnPrev->setEnabled(!onStart);
    if (onStart)
        FBtnNext->setEnabled(!UsableSourceLines(FMmoSource->toPlainText().split(u'\n')).isEmpty());
    else
        FBtnNext->setEnabled(!SelectedProfile().isEmpty());
    FBtnNext->SetCaption(T(onStart ? kNext : kSaveAs));
    FBtnPreview->setEnabled(!onStart && !SelectedProfile().isEmpty());
}

void TFormBatchGenerator::UpdateScriptView()
{
    FMmoScript->setPlainText(ScriptText());
}

void TFormBatchGenerator::GoNext()
{
    // The check on Next's enabled state keeps a direct call with no usable sources on page 0.
    if (Page() != 0 || !FBtnNext->isEnabled())
        return;
    ShowPageWithoutTabs(FPages, 1);
    UpdateButtons();
    UpdateScriptView();
    FTvProfiles->setFocus();
}

void TFormBatchGenerator::GoBack()
{
    if (Page() != 1)
        return;
    ShowPageWithoutTabs(FPages, 0);
    UpdateButtons();
    FMmoSource->setFocus();
}

void TFormBatchGenerator::AppendSources(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // Trailing blank lines are cut before the new paths go on, so "a", "", "" plus "b" becomes "a"
    // then "b" with no gap.
    QStringList lines = FMmoSource->toPlainText().split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    lines += paths;
    SetSources(lines);
}

void TFormBatchGenerator::AddFolder()
{
    const TSettings* settings = TSettings::Instance();
    // One line per chosen folder: the dialog takes several at once.
    const QStringList folders = UiServices().GetExistingFolders(this, T(kChooseFolder).remove(u"..."_s),
                                                                settings ? settings->FLastPath : QString());
    if (!folders.isEmpty())
        AppendSources(folders);
}

void TFormBatchGenerator::AddFiles()
{
    const TSettings* settings = TSettings::Instance();
    // An empty choice returns early in AppendSources without touching the text.
    AppendSources(UiServices().GetOpenFileNames(this, T(kChooseFiles).remove(u"..."_s),
                                                settings ? settings->FLastPath : QString(), {}));
}

bool TFormBatchGenerator::PreviewScript()
{
    // Without sources and a profile there is nothing to preview, so the caller gets false and
    // nothing is written.
    const QString script = ScriptText();
    if (script.isEmpty())
        return false;
    // A ".txt" name: the desktop opens it in an editor, never runs it. The
    // file is readable by its owner only (QTemporaryFile's default).
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/pyrax-script-XXXXXX.txt"_s);
    const QByteArray bytes = script.toUtf8();
    // Failing to open, a short write and a failed flush all count as failure, and the message
    // shows the file's error text.
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        MessageDlgResult(
            TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kCannotPreview), file->errorString()),
            TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
        return false;
    }
    file->close();
    const QString path = file->fileName();
    // QTemporaryFile removes its file when destroyed, so the object is kept in FPreviewFiles for
    // the editor to read. The list is cleared in done.
    FPreviewFiles.push_back(std::move(file));
    const TOptions* options = TOptions::Instance();
    const QString editor = TextEditorProgram(options ? options->FDefaultTextEditor : QString());
    // The configured editor is tried first. If none is set, or it cannot start, the desktop's
    // default program opens the file.
    if (editor.isEmpty() || !UiServices().StartProgram(editor, { path }))
        UiServices().OpenWithDefaultProgram(path);
    return true;
}

// The names of the preview files kept so far, in the order they were made.
QStringList TFormBatchGenerator::PreviewFiles() const
{
    QStringList files;
    for (const auto& file : FPreviewFiles)
        files.append(file->fileName());
    return files;
}

bool TFormBatchGenerator::SaveScript()
{
    const QString script = ScriptText();
    if (script.isEmpty())
        return false;
    const TSettings* settings = TSettings::Instance();
    // The save dialog offers only *.sh files, with sh as the default suffix.
    const QString chosen =
        UiServices().GetSaveFileName(this, T(kSaveAs).remove(u"..."_s), settings ? settings->FLastPath : QString(),
                                     { T(kShellScript) + u" (*.sh)"_s }, u"sh"_s);
    // An empty name means the dialog was cancelled, so nothing is written and the wizard stays
    // open.
    if (chosen.isEmpty())
        return false;
    // The script is written as UTF-8. On failure the message names the chosen path and the error,
    // and the wizard stays open for another try.
    const TResult<void, TFileFailure> written = WriteBatchScript(chosen, script.toUtf8());
    if (!written) {
        MessageDlgResult(
            TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kCannotSave), chosen, written.ErrorText()),
            TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
        return false;
    }
    // Only a written script closes the wizard, through accept and so through done.
    accept();
    return true;
}

void TFormBatchGenerator::AfterLanguageChanged()
{
    UpdateButtons();
    // Category captions are left as they are. The shared group, always added after all categories,
    // is the only caption retranslated.
    if (FTvProfiles->topLevelItemCount() > 0) {
        QTreeWidgetItem* last = FTvProfiles->topLevelItem(FTvProfiles->topLevelItemCount() - 1);
        if (last->data(0, Qt::UserRole).toString() == u"shared"_s)
            last->setText(0, T(kSharedProfiles));
    }
}

void TFormBatchGenerator::done(int result)
{
    // The editor has read the preview by now; nothing of it stays behind.
    FPreviewFiles.clear();
    // The rest returns the wizard to an empty first page with no profile tree, so the next Prepare
    // starts from that state.
    FMmoSource->clear();
    FTvProfiles->clear();
    ShowPageWithoutTabs(FPages, 0);
    UpdateButtons();
    // The base done is called last, after the cleanup.
    QDialog::done(result);
}

namespace {
// Registers the form's factory under fiBatchGenerator during static initialisation.
const TFormRegistration kRegistration(TFormId::fiBatchGenerator, NewForm<TFormBatchGenerator>);
} // namespace

} // namespace pyrax
