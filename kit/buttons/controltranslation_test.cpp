/*
 * Tests for the translation walker, which registers a window's shown texts with a TLanguageManager
 * (AddControlProperties), records each control's German text (ReadControlNames) and writes back
 * the text for the manager's current language (UpdateControlProperties). MakeWindow builds a fixed
 * German window of plain Qt and kit controls, nested menus, a group box and a tab page; ShownTexts
 * reads 24 of its texts in a fixed order, which the tests compare with kGerman and kEnglish. The
 * usual order is Load, MakeWindow, ReadControlNames, SetLanguage, then UpdateControlProperties;
 * switching back needs only SetLanguage and another update. Further tests cover a translation
 * context set through kTranslationContextProperty on a control or an ancestor, and the
 * application-wide LoadLanguageFile and SetApplicationLanguage.
 */
#include "kit/base/accessibility.h"
#include "kit/base/controltranslation.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace pyrax::walkertest {

// Inherits the drop-down button, but is not one for the walker.
class TDerivedDropDownButton : public TVYXDropDownButton {
    Q_OBJECT

public:
    using TVYXDropDownButton::TVYXDropDownButton;
};

} // namespace pyrax::walkertest

namespace pyrax {
namespace {

using testing::FindChildByName;
using walkertest::TDerivedDropDownButton;

// Each pair is the German text and then its English one; "Name" maps to itself, so that text looks
// the same in both languages.
const char* const kPairs[][2] = {
    { "Einstellungen", "Settings" },
    { "Dateien", "Files" },
    { "Hinweis zur Liste", "About the list" },
    { "Profil", "Profile" },
    { "Abbrechen", "Cancel" },
    { "Schließt das Fenster", "Closes the window" },
    { "Suchbegriff", "Search term" },
    { "Ersetzen", "Replace" },
    { "Einfügen", "Insert" },
    { "Name", "Name" },
    { "Pfad", "Path" },
    { "Auswahl", "Choice" },
    { "Hinweis", "Hint" },
    { "Innen", "Inside" },
    { "Öffnen", "Open" },
    { "Mehr", "More" },
    { "Speichern", "Save" },
    { "Optionen", "Options" },
    { "Sicherung anlegen", "Make a backup" },
    { "Seite", "Page" },
};

// Builds one Item with lngDe and lngEn per pair, inserting the texts unescaped, so a pair may not
// hold XML special characters; it returns what writeFile gives back, which the tests pass to Load
// as the file path.
QString LanguageFile(const pyrax::testing::TTempDir& dir)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Translation>\n";
    for (const auto& pair : kPairs)
        xml += QByteArray("<Item><lngDe>") + pair[0] + "</lngDe><lngEn>" + pair[1] + "</lngEn></Item>\n";
    xml += "</Translation>\n";
    return dir.writeFile(QStringLiteral("languages.xml"), xml);
}

// A small window of named controls, German.
std::unique_ptr<QWidget> MakeWindow()
{
    // The unique_ptr owns the top window; every control below is owned through its Qt parent and
    // goes with it.
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("frmTest"));
    window->setWindowTitle(QStringLiteral("Einstellungen"));

    auto* panel = new TVYXPanel(window.get());
    panel->setObjectName(QStringLiteral("pnlTop"));
    auto* label = new TVYXLabel(panel);
    label->setObjectName(QStringLiteral("lblInfo"));
    label->SetCaption(QStringLiteral("Dateien"));
    label->SetAutoHint(false);
    label->SetHint(QStringLiteral("Hinweis zur Liste"));
    auto* plain = new QLabel(QStringLiteral("Profil"), panel);
    plain->setObjectName(QStringLiteral("lblPlain"));
    auto* button = new QPushButton(QStringLiteral("Abbrechen"), panel);
    button->setObjectName(QStringLiteral("btnCancel"));
    button->setToolTip(QStringLiteral("Schließt das Fenster"));
    // The caption equals the object name; registration skips such a text, as the last registration
    // test checks.
    auto* named = new QPushButton(QStringLiteral("btnNamed"), panel);
    named->setObjectName(QStringLiteral("btnNamed"));
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QStringLiteral("edtSearch"));
    edit->setPlaceholderText(QStringLiteral("Suchbegriff"));
    edit->setText(QStringLiteral("Dateien")); // the user's text is never touched
    auto* combo = new QComboBox(panel);
    combo->setObjectName(QStringLiteral("cbxMode"));
    combo->addItems({ QStringLiteral("Ersetzen"), QStringLiteral("Einfügen") });
    // Index 1 is selected so the test can check that translating the item texts keeps the
    // selection.
    combo->setCurrentIndex(1);
    auto* tree = new QTreeWidget(panel);
    tree->setObjectName(QStringLiteral("lvFiles"));
    tree->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Pfad") });

    // An exact TVYXDropDownButton is handled as one control: only its caption follows the
    // language, while its tooltip and the label inside it keep German (entries 13 and 14 of
    // kEnglish).
    auto* dropDown = new TVYXDropDownButton(window.get());
    dropDown->setObjectName(QStringLiteral("ddbKind"));
    dropDown->SetCaption(QStringLiteral("Auswahl"));
    dropDown->setToolTip(QStringLiteral("Hinweis"));
    auto* hidden = new QLabel(QStringLiteral("Innen"), dropDown);
    hidden->setObjectName(QStringLiteral("lblInside"));

    // A subclass is walked like any other container: its tooltip and inner label are translated
    // (entries 16 and 17), while, holding a control, its own tooltip is not registered.
    auto* derived = new TDerivedDropDownButton(window.get());
    derived->setObjectName(QStringLiteral("ddbDerived"));
    derived->SetCaption(QStringLiteral("Auswahl"));
    derived->setToolTip(QStringLiteral("Hinweis"));
    auto* inner = new QLabel(QStringLiteral("Innen"), derived);
    inner->setObjectName(QStringLiteral("lblDerivedInside"));

    // The separator takes action index 1, so the submenu's action sits at index 2 in ShownTexts.
    auto* menu = new QMenu(window.get());
    menu->setObjectName(QStringLiteral("pmMain"));
    menu->addAction(QStringLiteral("Öffnen"))->setObjectName(QStringLiteral("miOpen"));
    menu->addSeparator();
    QMenu* more = menu->addMenu(QStringLiteral("Mehr"));
    more->addAction(QStringLiteral("Speichern"))->setObjectName(QStringLiteral("miSave"));

    // The group title is translated on update, yet it is never registered, because the box holds a
    // control.
    auto* group = new QGroupBox(QStringLiteral("Optionen"), window.get());
    group->setObjectName(QStringLiteral("grpOptions"));
    auto* check = new QCheckBox(QStringLiteral("Sicherung anlegen"), group);
    check->setObjectName(QStringLiteral("chkBackup"));

    auto* tabs = new QTabWidget(window.get());
    tabs->setObjectName(QStringLiteral("pgcPages"));
    // Created without a parent; addTab makes it a child of the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabFiles"));
    tabs->addTab(page, QStringLiteral("Seite"));
    return window;
}

// The texts the window shows, in a fixed order.
QStringList ShownTexts(QWidget* w)
{
    // FindChildByName finds these below the window, so one call reaches controls nested in the
    // panel or in the drop-down buttons.
    auto* tree = FindChildByName<QTreeWidget>(w, QStringLiteral("lvFiles"));
    auto* menu = FindChildByName<QMenu>(w, QStringLiteral("pmMain"));
    // Action 0 is "Öffnen", 1 the separator and 2 the submenu action whose menu holds "Speichern".
    QMenu* more = menu->actions().at(2)->menu();
    auto* tabs = FindChildByName<QTabWidget>(w, QStringLiteral("pgcPages"));
    return {
        w->windowTitle(),
        FindChildByName<TVYXLabel>(w, QStringLiteral("lblInfo"))->Caption(),
        FindChildByName<TVYXLabel>(w, QStringLiteral("lblInfo"))->Hint(),
        FindChildByName<QLabel>(w, QStringLiteral("lblPlain"))->text(),
        FindChildByName<QPushButton>(w, QStringLiteral("btnCancel"))->text(),
        FindChildByName<QPushButton>(w, QStringLiteral("btnCancel"))->toolTip(),
        FindChildByName<QLineEdit>(w, QStringLiteral("edtSearch"))->placeholderText(),
        FindChildByName<QLineEdit>(w, QStringLiteral("edtSearch"))->text(),
        FindChildByName<QComboBox>(w, QStringLiteral("cbxMode"))->itemText(0),
        FindChildByName<QComboBox>(w, QStringLiteral("cbxMode"))->itemText(1),
        tree->headerItem()->text(0),
        tree->headerItem()->text(1),
        FindChildByName<TVYXDropDownButton>(w, QStringLiteral("ddbKind"))->Caption(),
        FindChildByName<TVYXDropDownButton>(w, QStringLiteral("ddbKind"))->toolTip(),
        FindChildByName<QLabel>(w, QStringLiteral("lblInside"))->text(),
        FindChildByName<TDerivedDropDownButton>(w, QStringLiteral("ddbDerived"))->Caption(),
        FindChildByName<TDerivedDropDownButton>(w, QStringLiteral("ddbDerived"))->toolTip(),
        FindChildByName<QLabel>(w, QStringLiteral("lblDerivedInside"))->text(),
        menu->actions().at(0)->text(),
        menu->actions().at(2)->text(),
        more->actions().at(0)->text(),
        FindChildByName<QGroupBox>(w, QStringLiteral("grpOptions"))->title(),
        FindChildByName<QCheckBox>(w, QStringLiteral("chkBackup"))->text(),
        tabs->tabText(0),
    };
}

// Entry 7 is the line edit's own text; it equals the label caption "Dateien" but must never be
// translated.
const QStringList kGerman = {
    "Einstellungen",
    "Dateien",
    "Hinweis zur Liste",
    "Profil",
    "Abbrechen",
    "Schließt das Fenster",
    "Suchbegriff",
    "Dateien",
    "Ersetzen",
    "Einfügen",
    "Name",
    "Pfad",
    "Auswahl",
    "Hinweis",
    "Innen",
    "Auswahl",
    "Hinweis",
    "Innen",
    "Öffnen",
    "Mehr",
    "Speichern",
    "Optionen",
    "Sicherung anlegen",
    "Seite",
};

// Entries 7, 13 and 14 stay German: the user's text, and the tooltip and inner label of the exact
// drop-down; "Name" is unchanged because its pair maps it to itself.
const QStringList kEnglish = {
    "Settings", "Files",  "About the list", "Profile", "Cancel", "Closes the window", "Search term",   "Dateien",
    "Replace",  "Insert", "Name",           "Path",    "Choice", "Hinweis",           "Innen",         "Choice",
    "Hint",     "Inside", "Open",           "More",    "Save",   "Options",           "Make a backup", "Page",
};

// Going back to German needs no second ReadControlNames: the texts recorded at the first read are
// written again.
TEST(ControlTranslation, TranslatesAWindowToEnglishAndBack)
{
    pyrax::testing::TTempDir dir;
    TLanguageManager manager;
    ASSERT_TRUE(manager.Load(LanguageFile(dir)));
    auto window = MakeWindow();
    ASSERT_EQ(ShownTexts(window.get()), kGerman);

    ReadControlNames(window.get(), manager);
    manager.SetLanguage(TLanguageType::lngEn);
    UpdateControlProperties(window.get(), manager);
    EXPECT_EQ(ShownTexts(window.get()), kEnglish);
    // Replacing the combo item texts keeps the selected index 1.
    EXPECT_EQ(FindChildByName<QComboBox>(window.get(), QStringLiteral("cbxMode"))->currentIndex(), 1);

    manager.SetLanguage(TLanguageType::lngDe);
    UpdateControlProperties(window.get(), manager);
    EXPECT_EQ(ShownTexts(window.get()), kGerman);
}

TEST(ControlTranslation, ReadingAgainWhileEnglishKeepsTheGermanTexts)
{
    pyrax::testing::TTempDir dir;
    TLanguageManager manager;
    ASSERT_TRUE(manager.Load(LanguageFile(dir)));
    auto window = MakeWindow();
    ReadControlNames(window.get(), manager);
    manager.SetLanguage(TLanguageType::lngEn);
    UpdateControlProperties(window.get(), manager);

    // The program shows a new German text in one control meanwhile.
    FindChildByName<QPushButton>(window.get(), QStringLiteral("btnCancel"))->setText(QStringLiteral("Profil"));
    // Reading again while English picks up the control whose text is now German ("Profil" on
    // btnCancel) and keeps the German already recorded for the others, whose shown texts are
    // English.
    ReadControlNames(window.get(), manager);
    UpdateControlProperties(window.get(), manager);
    EXPECT_EQ(FindChildByName<QPushButton>(window.get(), QStringLiteral("btnCancel"))->text(),
              QStringLiteral("Profile"));

    manager.SetLanguage(TLanguageType::lngDe);
    UpdateControlProperties(window.get(), manager);
    QStringList expected = kGerman;
    // Index 4 is btnCancel's text in ShownTexts; every other entry is back to its first German
    // text.
    expected[4] = QStringLiteral("Profil");
    EXPECT_EQ(ShownTexts(window.get()), expected);
}

// A name for screen readers given as a German text is registered and follows
// the language; a name set as it is stays.
TEST(ControlTranslation, AccessibleNamesGivenAsGermanTextsFollowTheLanguage)
{
    pyrax::testing::TTempDir dir;
    TLanguageManager manager;
    ASSERT_TRUE(manager.Load(LanguageFile(dir)));
    auto window = MakeWindow();
    auto* edit = FindChildByName<QLineEdit>(window.get(), QStringLiteral("edtSearch"));
    // A name set this way is registered and translated; the combo's name "Auswahl", set directly,
    // keeps German even though its pair exists.
    SetTranslatedAccessibleName(edit, QStringLiteral("Suchbegriff"));
    auto* combo = FindChildByName<QComboBox>(window.get(), QStringLiteral("cbxMode"));
    combo->setAccessibleName(QStringLiteral("Auswahl"));
    // A second manager with no file, used only to see what AddControlProperties registers.
    TLanguageManager registry;
    AddControlProperties(window.get(), registry);
    EXPECT_TRUE(registry.IsRegistered(QStringLiteral("Suchbegriff")));

    ReadControlNames(window.get(), manager);
    manager.SetLanguage(TLanguageType::lngEn);
    UpdateControlProperties(window.get(), manager);
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Search term"));
    EXPECT_EQ(combo->accessibleName(), QStringLiteral("Auswahl"));
    manager.SetLanguage(TLanguageType::lngDe);
    UpdateControlProperties(window.get(), manager);
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Suchbegriff"));
}

TEST(ControlTranslation, RegistersTextsExceptThoseOfContainersAndNames)
{
    TLanguageManager manager;
    auto window = MakeWindow();
    AddControlProperties(window.get(), manager);
    // Among these, "Innen" comes from the label inside the derived drop-down, which is walked like
    // a container.
    for (const char* text : { "Einstellungen", "Dateien", "Hinweis zur Liste", "Profil", "Abbrechen",
                              "Schließt das Fenster", "Suchbegriff", "Ersetzen", "Einfügen", "Name", "Pfad", "Auswahl",
                              "Öffnen", "Mehr", "Speichern", "Sicherung anlegen", "Seite", "Innen" })
        EXPECT_TRUE(manager.IsRegistered(QString::fromUtf8(text))) << text;
    // The title is translated on update, yet registering skips it because the box holds a check
    // box.
    EXPECT_FALSE(manager.IsRegistered(QStringLiteral("Optionen"))) << "a group box holding controls";
    EXPECT_FALSE(manager.IsRegistered(QStringLiteral("Hinweis")))
        << "the drop-down gives only its caption; the derived one holds a control";
    EXPECT_FALSE(manager.IsRegistered(QStringLiteral("btnNamed"))) << "a text equal to the name";
}

TEST(ControlTranslation, RegistersNothingWhileAnotherLanguageIsShown)
{
    // A window made while English is shown may carry English captions; they
    // must not be taken for German texts.
    TLanguageManager manager;
    // Set before registering, so AddControlProperties takes no text from this window at all.
    manager.SetLanguage(TLanguageType::lngEn);
    auto window = MakeWindow();
    FindChildByName<QPushButton>(window.get(), QStringLiteral("btnCancel"))->setText(QStringLiteral("Cancel"));
    AddControlProperties(window.get(), manager);
    EXPECT_FALSE(manager.IsRegistered(QStringLiteral("Cancel")));
    EXPECT_TRUE(manager.RegisteredTexts().isEmpty());
}

// The manager holds no loaded file, so English has no entries and every text, in the same order,
// stays German.
TEST(ControlTranslation, TextsWithoutTranslationStay)
{
    TLanguageManager manager;
    auto window = MakeWindow();
    AddControlProperties(window.get(), manager);
    ReadControlNames(window.get(), manager);
    manager.SetLanguage(TLanguageType::lngEn);
    UpdateControlProperties(window.get(), manager);
    EXPECT_EQ(ShownTexts(window.get()), kGerman);
}

TEST(ControlTranslation, LoadingAFileAndSettingTheLanguageCoverEveryWindow)
{
    pyrax::testing::TTempDir dir;
    TLanguageManager manager;
    // No parent is set, so SetApplicationLanguage must reach top-level windows as well.
    auto window = MakeWindow(); // a parentless window
    // A path to a file that does not exist makes LoadLanguageFile return false.
    EXPECT_FALSE(LoadLanguageFile(dir.filePath(QStringLiteral("missing.xml")), manager));
    ASSERT_TRUE(LoadLanguageFile(LanguageFile(dir), manager));
    SetApplicationLanguage(TLanguageType::lngEn, manager);
    EXPECT_EQ(manager.Language(), TLanguageType::lngEn);
    EXPECT_EQ(ShownTexts(window.get()), kEnglish);
    SetApplicationLanguage(TLanguageType::lngDe, manager);
    EXPECT_EQ(ShownTexts(window.get()), kGerman);
}

// A clipboard panel and a repeater button show the same German words as plain
// controls, in other meanings.
std::unique_ptr<QWidget> MakeContextWindow()
{
    // The same word "Einfügen" appears here with and without a context, so only the context tells
    // which English text applies.
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("frmContext"));
    auto* insert = new QPushButton(QStringLiteral("Einfügen"), window.get());
    insert->setObjectName(QStringLiteral("btnInsert"));
    auto* retry = new QPushButton(QStringLiteral("Wiederholen"), window.get());
    retry->setObjectName(QStringLiteral("btnRetry"));
    auto* repeat = new QPushButton(QStringLiteral("Wiederholen"), window.get());
    repeat->setObjectName(QStringLiteral("btnRepeat"));
    // The context is set on the control itself rather than on an ancestor.
    repeat->setProperty(kTranslationContextProperty, QStringLiteral("Operation"));

    auto* panel = new TVYXPanel(window.get());
    panel->setObjectName(QStringLiteral("pnlClipboard"));
    // Every descendant below the panel, also through pnlInner, takes this context unless it sets
    // its own.
    panel->setProperty(kTranslationContextProperty, QStringLiteral("Zwischenablage"));
    auto* inner = new QWidget(panel);
    inner->setObjectName(QStringLiteral("pnlInner"));
    auto* paste = new QPushButton(QStringLiteral("Einfügen"), inner);
    paste->setObjectName(QStringLiteral("btnPaste"));
    auto* label = new QLabel(QStringLiteral("Einfügen"), inner);
    label->setObjectName(QStringLiteral("lblPaste"));
    auto* files = new QPushButton(QStringLiteral("Dateien"), inner); // no item in the context
    files->setObjectName(QStringLiteral("btnFiles"));
    auto* plain = new QPushButton(QStringLiteral("Einfügen"), inner); // opts out again
    plain->setObjectName(QStringLiteral("btnPlain"));
    // An empty context string on the control opts it out of the panel's context, so it uses the
    // plain items.
    plain->setProperty(kTranslationContextProperty, QString());

    auto* menu = new QMenu(window.get());
    menu->setObjectName(QStringLiteral("pmEdit"));
    // Only the first action carries the context; the second one below it has none.
    menu->addAction(QStringLiteral("Einfügen"))
        ->setProperty(kTranslationContextProperty, QStringLiteral("Zwischenablage"));
    menu->addAction(QStringLiteral("Einfügen"));
    return window;
}

QStringList ShownContextTexts(QWidget* w)
{
    const QList<QAction*> actions = FindChildByName<QMenu>(w, QStringLiteral("pmEdit"))->actions();
    QStringList texts;
    // The buttons are read in the order of the names listed here, then the label, then both menu
    // actions.
    for (const char* name : { "btnInsert", "btnRetry", "btnRepeat", "btnPaste", "btnFiles", "btnPlain" })
        texts << FindChildByName<QPushButton>(w, QString::fromLatin1(name))->text();
    texts << FindChildByName<QLabel>(w, QStringLiteral("lblPaste"))->text() << actions.at(0)->text()
          << actions.at(1)->text();
    return texts;
}

// Items with a Context give a second meaning to a German word; "Dateien" has no clipboard item, so
// in that context it falls back to the plain one.
QString ContextLanguageFile(const pyrax::testing::TTempDir& dir)
{
    return dir.writeFile(QStringLiteral("context.xml"),
                         "<Translation>"
                         "<Item><lngDe>Dateien</lngDe><lngEn>Files</lngEn></Item>"
                         "<Item><lngDe>Einfügen</lngDe><lngEn>Insert</lngEn></Item>"
                         "<Item><Context>Zwischenablage</Context><lngDe>Einfügen</lngDe><lngEn>Paste</lngEn></Item>"
                         "<Item><lngDe>Wiederholen</lngDe><lngEn>Retry</lngEn></Item>"
                         "<Item><Context>Operation</Context><lngDe>Wiederholen</lngDe><lngEn>Repeat</lngEn></Item>"
                         "</Translation>");
}

TEST(ControlTranslation, AControlTranslatesInTheContextOfItselfOrItsNearestAncestor)
{
    pyrax::testing::TTempDir dir;
    TLanguageManager manager;
    ASSERT_TRUE(manager.Load(ContextLanguageFile(dir)));
    auto window = MakeContextWindow();
    const QStringList german = ShownContextTexts(window.get());

    ReadControlNames(window.get(), manager);
    manager.SetLanguage(TLanguageType::lngEn);
    UpdateControlProperties(window.get(), manager);
    // Traced by control: Insert (no context), Retry, Repeat (own context), Paste (inherited),
    // Files (fallback), Insert (opted out), then the label Paste, and the actions Paste and
    // Insert.
    EXPECT_EQ(ShownContextTexts(window.get()),
              (QStringList{ "Insert", "Retry", "Repeat", "Paste", "Files", "Insert", "Paste", "Paste", "Insert" }));

    // Reading again while English keeps the German texts of the context.
    ReadControlNames(window.get(), manager);
    manager.SetLanguage(TLanguageType::lngDe);
    UpdateControlProperties(window.get(), manager);
    EXPECT_EQ(ShownContextTexts(window.get()), german);
}

// The walk starts at pnlInner, yet the context set on pnlClipboard above it still applies;
// controls outside the walk keep German.
TEST(ControlTranslation, AWalkBelowTheContextsHolderStillUsesIt)
{
    pyrax::testing::TTempDir dir;
    TLanguageManager manager;
    ASSERT_TRUE(manager.Load(ContextLanguageFile(dir)));
    auto window = MakeContextWindow();
    auto* inner = FindChildByName<QWidget>(window.get(), QStringLiteral("pnlInner"));
    ReadControlNames(inner, manager);
    manager.SetLanguage(TLanguageType::lngEn);
    UpdateControlProperties(inner, manager);
    EXPECT_EQ(FindChildByName<QPushButton>(window.get(), QStringLiteral("btnPaste"))->text(), QStringLiteral("Paste"));
    EXPECT_EQ(FindChildByName<QPushButton>(window.get(), QStringLiteral("btnPlain"))->text(), QStringLiteral("Insert"));
    EXPECT_EQ(FindChildByName<QPushButton>(window.get(), QStringLiteral("btnInsert"))->text(),
              QStringLiteral("Einfügen")); // outside the walk
}

// With no file loaded, each text is registered under the context that applies to its control.
TEST(ControlTranslation, RegistersEachTextInItsContext)
{
    TLanguageManager manager;
    auto window = MakeContextWindow();
    AddControlProperties(window.get(), manager);
    const QString clipboard = QStringLiteral("Zwischenablage");
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Einfügen")));
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Wiederholen")));
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Wiederholen"), QStringLiteral("Operation")));
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Einfügen"), clipboard));
    EXPECT_TRUE(manager.IsRegistered(QStringLiteral("Dateien"), clipboard));
    // "Dateien" appears only inside the clipboard panel, so it is registered only in that context.
    EXPECT_FALSE(manager.IsRegistered(QStringLiteral("Dateien")));
    // Contexts lists the two contexts the window uses, in the order expected here.
    EXPECT_EQ(manager.Contexts(), (QStringList{ QStringLiteral("Operation"), clipboard }));
}

} // namespace
} // namespace pyrax

#include "controltranslation_test.moc"
