/*
 * Tests the edit menu's enabling rules and the two QScintilla editors on a real, active window.
 * EnablingMatrix checks IsEditCommandEnabled on bare states without widgets. The Memo fixture
 * shows one TSynEditMemo and one TScintillaEditor, and most tests loop over both. The tests cover
 * menu entries and commands, CR LF handling, Tab and Return routing, line-break removal, the
 * Attach and Apply routines, selection contrast under light and dark palettes, and the line-number
 * margin width. Each menu is rebuilt before its actions are read or triggered, so the entries
 * match the editor's current state.
 */
#include "kit/edits/memo.h"

#include "kit/base/contrast.h"
#include "kit/base/dpi.h"
#include "kit/base/textcontrast.h"
#include "testing/language.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace pyrax {
namespace {

using C = TEditCommand;

TEST(EditMenu, EnablingMatrix)
{
    struct Case {
        const char* what;
        // Judging by the row names, the state fields read as selection, text, read-only, undo,
        // redo.
        TEditMenuState state;
        // undo, redo, cut, copy, paste, delete, select all, copy all
        std::array<bool, 8> enabled;
    };
    // Paste stays enabled on an empty, writable editor. Read-only disables undo even when undo is
    // available, yet keeps Copy, Select all and Copy all.
    const Case cases[] = {
        { "empty", {}, { false, false, false, false, true, false, false, false } },
        { "empty and read-only",
          { false, false, true, false, false },
          { false, false, false, false, false, false, false, false } },
        { "text", { false, true, false, false, false }, { false, false, false, false, true, false, true, true } },
        { "selection", { true, true, false, false, false }, { false, false, true, true, true, true, true, true } },
        { "read-only with selection",
          { true, true, true, false, false },
          { false, false, false, true, false, false, true, true } },
        { "undo available",
          { false, true, false, true, false },
          { true, false, false, false, true, false, true, true } },
        { "redo available",
          { false, true, false, false, true },
          { false, true, false, false, true, false, true, true } },
        { "read-only with undo",
          { false, true, true, true, true },
          { false, false, false, false, false, false, true, true } },
    };
    // This order is the order of the columns in `enabled`.
    const C commands[] = { C::ecUndo,  C::ecRedo,   C::ecCut,       C::ecCopy,
                           C::ecPaste, C::ecDelete, C::ecSelectAll, C::ecCopyAll };
    for (const Case& c : cases) {
        for (size_t i = 0; i < std::size(commands); ++i) {
            EXPECT_EQ(IsEditCommandEnabled(commands[i], c.state), c.enabled[i])
                << c.what << ": " << EditCommandCaption(commands[i]).toStdString();
        }
    }
}

class Memo : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        memo = new TSynEditMemo(&window);
        memo->setObjectName(QStringLiteral("edtText"));
        editor = new TScintillaEditor(&window);
        editor->setObjectName(QStringLiteral("memoOriginal"));
        layout->addWidget(memo);
        layout->addWidget(editor);
        // An active, shown window is needed for the focus checks and for QTest key clicks to reach
        // the editors.
        ASSERT_TRUE(testing::ShowAndWait(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The enabled entries of the menu as it opens now, by caption.
    static QStringList EnabledEntries(TCustomMemo* m)
    {
        // Rebuild first, so the enabled flags reflect the editor's state at this moment.
        m->PopupMenu()->Rebuild();
        QStringList enabled;
        for (QAction* action : m->PopupMenu()->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text();
        }
        return enabled;
    }

    QWidget window;
    TSynEditMemo* memo = nullptr;
    TScintillaEditor* editor = nullptr;
};

TEST_F(Memo, MenuEntriesFollowTheEditorsState)
{
    struct Case {
        const char* what;
        std::function<void(TCustomMemo*)> setup;
        QStringList enabled;
    };
    // In "typed", the two keys leave undo available but no selection, so Cut, Copy and Delete stay
    // off.
    const Case cases[] = {
        { "empty", [](TCustomMemo*) {}, { QStringLiteral("Einfügen") } },
        { "empty, read-only", [](TCustomMemo* m) { m->setReadOnly(true); }, {} },
        { "selection, read-only",
          [](TCustomMemo* m) {
              m->setText(QStringLiteral("eins zwei"));
              m->setSelection(0, 0, 0, 4);
              m->setReadOnly(true);
          },
          { QStringLiteral("Kopieren"), QStringLiteral("Alles auswählen"), QStringLiteral("Alles kopieren") } },
        { "typed: undo available",
          [](TCustomMemo* m) {
              m->setFocus();
              QTest::keyClicks(m, "ab");
          },
          { QStringLiteral("Rückgängig"), QStringLiteral("Einfügen"), QStringLiteral("Alles auswählen"),
            QStringLiteral("Alles kopieren") } },
        { "selection",
          [](TCustomMemo* m) {
              m->setText(QStringLiteral("eins"));
              m->selectAll(true);
          },
          { QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"), QStringLiteral("Einfügen"),
            QStringLiteral("Löschen"), QStringLiteral("Alles auswählen"), QStringLiteral("Alles kopieren") } },
    };
    for (TCustomMemo* m : { static_cast<TCustomMemo*>(memo), static_cast<TCustomMemo*>(editor) }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << m->objectName().toStdString() << ": " << c.what);
            // Every row starts writable and empty.
            m->setReadOnly(false);
            m->setText(QString());
            // Clearing the undo buffer keeps earlier rows from leaving Rückgängig enabled.
            m->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            c.setup(m);
            EXPECT_EQ(EnabledEntries(m), c.enabled);
        }
        // Leaves each editor writable after its rows, whatever the last row set.
        m->setReadOnly(false);
    }
}

TEST_F(Memo, ScintillaMenuHasASeparatorBeforeSelectAll)
{
    auto layout = [](TCustomMemo* m) {
        m->PopupMenu()->Rebuild();
        QStringList entries;
        for (QAction* action : m->PopupMenu()->actions())
            entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return entries.join(u',');
    };
    // The SynEdit kind has one separator, after Wiederherstellen.
    EXPECT_EQ(layout(memo), QStringLiteral("Rückgängig,Wiederherstellen,|,Ausschneiden,Kopieren,Einfügen,Löschen,"
                                           "Alles auswählen,Alles kopieren"));
    // The Scintilla kind adds a second separator, before Alles auswählen.
    EXPECT_EQ(layout(editor), QStringLiteral("Rückgängig,Wiederherstellen,|,Ausschneiden,Kopieren,Einfügen,Löschen,|,"
                                             "Alles auswählen,Alles kopieren"));
}

#ifdef PYRAX_LANGUAGE_FILE
// "Einfügen" is the operation "Insert" elsewhere; on the editors' menu it is
// the clipboard's "Paste".
TEST_F(Memo, EnglishMenuPastesFromTheClipboard)
{
    // Entries and the plain translation are read inside the block, while the English language
    // object is alive.
    QStringList entries;
    QString plain;
    {
        const testing::TEnglishLanguage english;
        memo->PopupMenu()->Rebuild();
        for (QAction* action : memo->PopupMenu()->actions()) {
            if (!action->isSeparator())
                entries << action->text();
        }
        // Without a context the word translates as "Insert". The menu's "Paste" therefore comes
        // from the clipboard context the paste entry registers in.
        plain = Tr(QStringLiteral("Einfügen"));
    }
    EXPECT_EQ(entries, (QStringList{ "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select all", "Copy all" }));
    EXPECT_EQ(memo->PopupMenu()->ActionOf(C::ecPaste)->text(), QStringLiteral("Paste"));
    EXPECT_EQ(plain, QStringLiteral("Insert"));
}
#endif

TEST_F(Memo, MenuCommandsAct)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (TCustomMemo* m : { static_cast<TCustomMemo*>(memo), static_cast<TCustomMemo*>(editor) }) {
        SCOPED_TRACE(m->objectName().toStdString());
        m->setText(QStringLiteral("eins zwei"));
        // Columns 0 to 5 cover "eins " with its blank, so deleting leaves "zwei".
        m->setSelection(0, 0, 0, 5);
        // Filling the clipboard first proves that Delete does not copy.
        clipboard->setText(QStringLiteral("Ablage"));
        m->PopupMenu()->Rebuild();
        m->PopupMenu()->ActionOf(C::ecDelete)->trigger();
        EXPECT_EQ(m->text(), QStringLiteral("zwei"));
        EXPECT_EQ(clipboard->text(), QStringLiteral("Ablage")) << "delete leaves the clipboard";
        m->PopupMenu()->Rebuild();
        m->PopupMenu()->ActionOf(C::ecCopyAll)->trigger();
        EXPECT_EQ(clipboard->text(), QStringLiteral("zwei"));
        // Copy all selects everything before copying, and the selection stays.
        EXPECT_TRUE(m->hasSelectedText());
        m->PopupMenu()->Rebuild();
        // Copy all changes no text, so this undo reverts the delete in one step.
        m->PopupMenu()->ActionOf(C::ecUndo)->trigger();
        EXPECT_EQ(m->text(), QStringLiteral("eins zwei"));
        m->PopupMenu()->Rebuild();
        m->PopupMenu()->ActionOf(C::ecRedo)->trigger();
        EXPECT_EQ(m->text(), QStringLiteral("zwei"));
    }
}

TEST_F(Memo, ScintillaMenuGivesTheFocusBack)
{
    // Focus starts in the other editor, so the check shows the action moved focus into this one.
    memo->setFocus();
    editor->setText(QStringLiteral("Text"));
    editor->PopupMenu()->Rebuild();
    editor->PopupMenu()->ActionOf(C::ecCopyAll)->trigger();
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(Memo, RightClickOpensTheMenu)
{
    memo->setText(QStringLiteral("abc"));
    QWidget* viewport = memo->viewport();
    const QPoint at(10, 10);
    // A mouse-reason event, so the menu opens at the global position rather than below the caret.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_EQ(popup, memo->PopupMenu());
    EXPECT_TRUE(memo->PopupMenu()->ActionOf(C::ecSelectAll)->isEnabled());
    // Closed so no open popup leaks into later tests.
    popup->close();
}

TEST_F(Memo, TypedAndPastedTextHoldsCrLf)
{
    for (TCustomMemo* m : { static_cast<TCustomMemo*>(memo), static_cast<TCustomMemo*>(editor) }) {
        SCOPED_TRACE(m->objectName().toStdString());
        m->setText(QString());
        m->setFocus();
        QTest::keyClicks(m, "eins");
        QTest::keyClick(m, Qt::Key_Return);
        QTest::keyClicks(m, "zwei");
        // Enter and Return both type CR LF.
        QTest::keyClick(m, Qt::Key_Enter);
        EXPECT_EQ(m->text(), QStringLiteral("eins\r\nzwei\r\n"));
        QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\rc\r\nd"));
        m->paste();
        // LF, CR and CR LF in pasted text all become CR LF: "a\nb\rc\r\nd" turns into
        // "a\r\nb\r\nc\r\nd".
        EXPECT_EQ(m->text(), QStringLiteral("eins\r\nzwei\r\na\r\nb\r\nc\r\nd"));
    }
}

TEST_F(Memo, ProgramTextKeepsItsBreaks)
{
    // Text set by the program bypasses the paste conversion.
    editor->setText(QStringLiteral("a\nb\rc"));
    EXPECT_EQ(editor->text(), QStringLiteral("a\nb\rc"));
}

TEST_F(Memo, ReturnAndTabCanBeLeftToTheWindow)
{
    memo->setFocus();
    memo->SetWantReturns(false);
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    // With WantReturns off, the key is ignored and the text keeps one line.
    EXPECT_EQ(memo->text(), QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_FALSE(memo->hasFocus()) << "Tab moves on in a frame's memo";
    EXPECT_EQ(memo->text(), QStringLiteral("a"));
    memo->SetWantTabs(true);
    // Focus left on the Tab above, so it is given back before the next key.
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->text(), QStringLiteral("a\t"));
}

// No editor keeps the keyboard: a read-only one that would take tabs lets
// Tab and Shift+Tab go on, and Control+Tab leaves any.
TEST_F(Memo, NoEditorTrapsTheKeyboard)
{
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(editor->hasFocus()) << "Control+Tab leaves an editor that takes tabs";
    EXPECT_EQ(editor->text(), QString());
    editor->setReadOnly(true);
    editor->setFocus();
    // Read-only makes KeepsTab false, so Tab moves on despite WantTabs.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_FALSE(editor->hasFocus()) << "a read-only editor inserts no tab";
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    // The memo precedes the editor in the focus chain, being created first, so Shift+Tab lands in
    // it.
    EXPECT_TRUE(memo->hasFocus()) << "Shift+Tab goes back";
}

TEST_F(Memo, RemoveLineBreaksJoinsTheLinesInOneUndoStep)
{
    memo->setText(QStringLiteral("eins\r\nzwei\r\ndrei"));
    RemoveSynEditLineBreaks(memo, false);
    EXPECT_EQ(memo->text(), QStringLiteral("eins\r\nzwei\r\ndrei")) << "switch off: unchanged";
    RemoveSynEditLineBreaks(memo, true);
    EXPECT_EQ(memo->text(), QStringLiteral("einszweidrei"));
    int line = -1, index = -1;
    memo->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    // "einszweidrei" has 12 characters, and the caret ends after the last one.
    EXPECT_EQ(index, 12);
    memo->undo();
    // One undo restores both breaks, because the replacement ran as a single undo action.
    EXPECT_EQ(memo->text(), QStringLiteral("eins\r\nzwei\r\ndrei"));
    memo->setText(QStringLiteral("a\nb"));
    RemoveSynEditLineBreaks(memo, true);
    EXPECT_EQ(memo->text(), QStringLiteral("a\nb")) << "only CR LF counts as a break";
}

TEST_F(Memo, PreparesEveryMemoBelowAWidget)
{
    TMemoPopupMenu* memoMenu = memo->PopupMenu();
    TMemoPopupMenu* editorMenu = editor->PopupMenu();
    // Walking from the window reaches the memo but skips the editor, which is of another kind.
    AttachSynEditPopupMenu(&window);
    EXPECT_NE(memo->PopupMenu(), memoMenu) << "a new menu";
    EXPECT_EQ(editor->PopupMenu(), editorMenu) << "not of the kind sought";
    // The root itself is visited, so passing the editor directly replaces its menu.
    AttachScintillaPopupMenu(editor);
    EXPECT_NE(editor->PopupMenu(), editorMenu);
    EXPECT_EQ(editor->PopupMenu()->Kind(), TMemoMenuKind::mkScintilla);

    memo->SetEditorFont(QFont(QStringLiteral("DejaVu Serif"), 20));
    editor->SetEditorFont(QFont(QStringLiteral("DejaVu Serif"), 20));
    // The serif font is set on both editors first, so the memo's switch back to a fixed-pitch font
    // shows, while the editor keeps serif.
    ApplySynEditOptions(&window);
    ApplyScintillaOptions(&window);
    const QFont memoFont = memo->font();
    EXPECT_TRUE(QFontInfo(memoFont).fixedPitch()) << memoFont.family().toStdString();
    EXPECT_EQ(memo->SendScintilla(QsciScintillaBase::SCI_GETMOUSESELECTIONRECTANGULARSWITCH), 1);
    EXPECT_EQ(editor->font().family(), QStringLiteral("DejaVu Serif")) << "left as its window set it";
}

// A light palette whose selection pair reads, as the program's start makes it.
QPalette LightSchemePalette()
{
    QPalette palette = QApplication::palette();
    // Both the active and the inactive group are set, so focused and unfocused selections are both
    // judged.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
        palette.setColor(group, QPalette::Text, QColor(0, 0, 0));
        palette.setColor(group, QPalette::Highlight, QColor(30, 90, 160));
        palette.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
    }
    return palette;
}

TEST_F(Memo, SelectedTextReadsFocusedOrNotAndWhileAnotherProgramOwnsThePrimarySelection)
{
    struct State {
        const char* what;
        std::function<void(TScintillaEditor*, TSynEditMemo*)> enter;
    };
    const State states[] = {
        { "focused", [](TScintillaEditor* e, TSynEditMemo*) { e->setFocus(); } },
        { "focus elsewhere", [](TScintillaEditor*, TSynEditMemo* m) { m->setFocus(); } },
        // What the clipboard tells when another program takes the X primary
        // selection (this process owns no selection).
        { "another program's primary selection",
          [](TScintillaEditor*, TSynEditMemo*) { emit QGuiApplication::clipboard()->selectionChanged(); } },
    };
    for (const bool dark : { false, true }) {
        // No paper colour is set, so the palette change reaches ApplyColors through changeEvent.
        window.setPalette(dark ? DarkSchemePalette() : LightSchemePalette());
        QString text;
        for (int line = 1; line <= 6; ++line)
            text += QStringLiteral("Zeile %1 der Vorschau\r\n").arg(line);
        editor->setText(text);
        editor->setReadOnly(true);
        for (const State& state : states) {
            editor->setSelection(1, 0, 1, 5);
            state.enter(editor, memo);
            // Lets focus and palette changes repaint before the painted texts are read.
            testing::RunPendingEvents();
            const std::vector<TPaintedText> texts = PaintedTexts(editor);
            const auto selected = std::find_if(texts.begin(), texts.end(),
                                               [](const TPaintedText& t) { return t.Text == QStringLiteral("Zeile"); });
            ASSERT_NE(selected, texts.end()) << state.what;
            EXPECT_GE(selected->Contrast, kMinTextContrast)
                << (dark ? "dark, " : "light, ") << state.what << ": " << selected->Color.name().toStdString() << " on "
                << selected->Background.name().toStdString();
        }
    }
}

TEST_F(Memo, LineNumbersOnRequest)
{
    EXPECT_EQ(editor->marginWidth(0), 0);
    EXPECT_EQ(memo->marginWidth(0), 0);
    // The memo gets no margin at all, neither numbers nor a symbol gutter.
    EXPECT_EQ(memo->marginWidth(1), 0) << "no gutter in a frame's memo";
    editor->SetLineNumbers(true);
    const int narrow = editor->marginWidth(0);
    EXPECT_GT(narrow, 0);
    // Up to four digits fit the margin's design width; six need more room.
    editor->setText(QStringLiteral("x\r\n").repeated(120000));
    EXPECT_GT(editor->marginWidth(0), narrow) << "six digits need more room";
    editor->SetLineNumbers(false);
    // Turning numbers off sets the width to zero rather than leaving the last measure.
    EXPECT_EQ(editor->marginWidth(0), 0);
}

// The width a line number takes in the margin's font, as Scintilla draws it.
int NumberWidth(const TScintillaEditor* editor, int number)
{
    // Measures only the digits. The margin's own extra '9' must cover kNumberRoom.
    const QByteArray digits = QByteArray::number(number);
    return static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                  static_cast<uintptr_t>(QsciScintillaBase::STYLE_LINENUMBER),
                                                  digits.constData()));
}

// Scintilla keeps 3 pixels right of a number; a number also needs a little
// room at its left, or its first digit touches the editor's edge.
constexpr int kNumberRoom = 3 + 2;

TEST_F(Memo, TheLineNumberMarginHoldsTheLastNumberWhateverTheTextFontOrZoom)
{
    // Pinning the DPI keeps ScaleForDpi at one value for the whole test.
    const testing::TPinnedDpi dpi(96);
    editor->SetLineNumbers(true);
    const int designWidth = ScaleForDpi(50);
    const auto fitsLastLine = [this](const char* what) {
        const int last = editor->lines();
        EXPECT_GE(editor->marginWidth(0), NumberWidth(editor, last) + kNumberRoom) << what << ", " << last << " lines";
    };
    int previous = 0;
    // The counts end the texts without a break, so the line count equals the count. They run
    // through one to six digits: 1, 99, 119, 1200, 54321, 250000.
    for (const int count : { 1, 99, 119, 1200, 54321, 250000 }) {
        editor->setText(QStringLiteral("x\r\n").repeated(count - 1) + QStringLiteral("x"));
        ASSERT_EQ(editor->lines(), count);
        fitsLastLine("typed");
        EXPECT_GE(editor->marginWidth(0), designWidth) << count;
        // The margin never narrows as the count grows.
        EXPECT_GE(editor->marginWidth(0), previous) << count;
        previous = editor->marginWidth(0);
    }

    // A window that puts a text in without change notices, and tells so.
    editor->setText(QStringLiteral("x"));
    const QByteArray many = QByteArray("y\r\n").repeated(119999) + "y";
    // With the event mask at zero, Scintilla sends no modification notices, so linesChanged stays
    // silent while 120000 lines go in.
    editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, many.constData());
    editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                          static_cast<unsigned long>(QsciScintillaBase::SC_MODEVENTMASKALL));
    // The constructor connects textChanged to UpdateLineNumberWidth, so this emission alone must
    // widen the margin.
    emit editor->textChanged();
    fitsLastLine("put in silently");

    // SetEditorFont calls EditorFontChanged, which measures again in the new font.
    editor->SetEditorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 24));
    fitsLastLine("a larger font");
    const int large = editor->marginWidth(0);
    // Zooming sends SCN_ZOOM, which remeasures, so the margin must grow past the width measured
    // for the font alone.
    editor->zoomIn(6);
    fitsLastLine("zoomed in");
    EXPECT_GT(editor->marginWidth(0), large);
}

} // namespace
} // namespace pyrax
