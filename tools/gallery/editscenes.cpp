// Scenes of the component kit's edits, spin edits and memo editors.

#include "kit/base/dpi.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "kit/edits/spinedit.h"
#include "kit/panels/label.h"
#include "tools/gallery/gallery.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>

namespace pyrax::gallery {
namespace {

// Makes the grid the window's layout, with margins and column gap of 12 and a row gap of 8, each
// passed through ScaleForDpi.
QGridLayout* gridOf(QWidget* window)
{
    auto* grid = new QGridLayout(window);
    const int gap = ScaleForDpi(12);
    grid->setContentsMargins(gap, gap, gap, gap);
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(ScaleForDpi(8));
    return grid;
}

// A row: a caption at the left, the control at the right.
template <class T>
T* addRow(QGridLayout* grid, QWidget* window, const QString& caption, T* control)
{
    auto* label = new TVYXLabel(window);
    label->SetCaption(caption);
    // Uses rowCount as the next row, so each call appends below the rows already filled. The
    // caption is vertically centred against the control.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0, Qt::AlignVCenter);
    grid->addWidget(control, row, 1);
    // Returns the control with its own type T, so callers can go on configuring it without a cast.
    return control;
}

// Sends the key presses and releases of typing `text` (one character a key).
void typeText(QWidget* widget, const QString& text)
{
    // Each character is sent as a press and then a release, with key code 0 and the character as
    // event text. The receiver therefore sees only text, not a key. sendEvent delivers
    // synchronously, so the events are handled before the loop continues.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

TVYXEdit* newEdit(QWidget* window, const QString& text)
{
    auto* edit = new TVYXEdit(window);
    edit->SetText(text);
    // Every edit is at least 200 scaled pixels wide, which keeps the rows aligned.
    edit->setMinimumWidth(ScaleForDpi(200));
    return edit;
}

const TScene kEditStates("kit-edit-states", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    QWidget* w = window.get();
    addRow(grid, w, scene.Text("Mit Text", "With text"), newEdit(w, scene.Text("Bericht 2024.txt", "Report 2024.txt")));
    auto* hint = addRow(grid, w, scene.Text("Leer, mit Hinweis", "Empty, with hint"), newEdit(w, QString()));
    hint->SetTextHint(scene.Text("Suchbegriff eingeben", "Enter a search term"));
    auto* focused = addRow(grid, w, scene.Text("Fokussiert", "Focused"), newEdit(w, QStringLiteral("*.txt;*.csv")));
    auto* readOnly = addRow(grid, w, scene.Text("Schreibgeschützt, farbig", "Read-only, coloured"),
                            newEdit(w, scene.Text("nur lesen", "read only")));
    readOnly->SetReadOnly(true);
    // The read-only row also gets its own background colour, so both settings are seen together.
    readOnly->SetColor(QColor(255, 248, 225));
    auto* password = addRow(grid, w, scene.Text("Kennwort", "Password"), newEdit(w, QStringLiteral("geheim")));
    password->SetPasswordChar(QStringLiteral("*"));
    auto* disabled =
        addRow(grid, w, scene.Text("Gesperrt", "Disabled"), newEdit(w, scene.Text("gesperrt", "disabled")));
    disabled->setEnabled(false);
    auto* tall =
        addRow(grid, w, scene.Text("Große Schrift", "Large font"), newEdit(w, QStringLiteral("Äpfel & Ölgut")));
    QFont font = tall->font();
    // Integer arithmetic scales the size by one and a half, rounding down: 9 points becomes 27 / 2
    // = 13 points.
    font.setPointSize(font.pointSize() * 3 / 2);
    tall->setFont(font);
    // An empty stretching row after the last one takes the spare height, so the rows stay at the
    // top.
    grid->setRowStretch(grid->rowCount(), 1);
    // Focus is set only after showing, because a hidden widget cannot take it.
    scene.AfterShown([focused] { focused->setFocus(); });
    return window;
});

// Reserves 80 scaled pixels of empty row above the edit and makes column 0 at least 600 scaled
// pixels wide.
const TScene kEditBalloon("kit-edit-balloon", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    grid->setRowMinimumHeight(0, ScaleForDpi(80));
    auto* edit = newEdit(window.get(), scene.Text("Profil", "Profile"));
    edit->SetOnlyFileNames(true);
    grid->addWidget(edit, 1, 0);
    grid->setColumnMinimumWidth(0, ScaleForDpi(600));
    scene.AfterShown([edit] {
        edit->setFocus();
        // The cursor moves to the end without selecting, so the character typed later lands after
        // the existing text.
        edit->Edit()->end(false);
    });
    scene.OpenPopup([edit]() -> QWidget* {
        // Types a colon into the inner edit of this file-names-only edit. After a 300 ms Settle,
        // the balloon hint's window is returned as the popup.
        typeText(edit->Edit(), QStringLiteral(":"));
        Settle(300);
        return edit->Edit()->BalloonHint().Window();
    });
    return window;
});

const TScene kEditLettersBalloon("kit-edit-balloon-letters", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    grid->setRowMinimumHeight(0, ScaleForDpi(60));
    auto* edit = newEdit(window.get(), QStringLiteral("ABC"));
    // Same arrangement as the balloon scene above, but a digit is typed into an edit set to
    // letters only.
    edit->SetOnlyLetters(true);
    grid->addWidget(edit, 1, 0);
    grid->setColumnMinimumWidth(0, ScaleForDpi(600));
    scene.AfterShown([edit] {
        edit->setFocus();
        edit->Edit()->end(false);
    });
    scene.OpenPopup([edit]() -> QWidget* {
        typeText(edit->Edit(), QStringLiteral("1"));
        Settle(300);
        return edit->Edit()->BalloonHint().Window();
    });
    return window;
});

TVYXSpinEdit* newSpin(QWidget* window, int min, int max, int value)
{
    // The range is set before the value, so each value, such as -250 or 2048, is given after its
    // limits exist.
    auto* spin = new TVYXSpinEdit(window);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetValue(value);
    return spin;
}

const TScene kSpinEditStates("kit-spinedit-states", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    QWidget* w = window.get();
    addRow(grid, w, scene.Text("Zahl", "Number"), newSpin(w, 1, 10000, 3));
    auto* framed = addRow(grid, w, scene.Text("Präfix und Suffix", "Prefix and suffix"), newSpin(w, 0, 100, 12));
    framed->SetPrefix(scene.Text("Spalte ", "Column "));
    framed->SetSuffix(QStringLiteral(" px"));
    // Same range, value and prefix as the row above but without the suffix. This is the spin edit
    // that gets the focus after showing.
    auto* focused =
        addRow(grid, w, scene.Text("Fokussiert (bloße Zahl)", "Focused (bare number)"), newSpin(w, 0, 100, 12));
    focused->SetPrefix(scene.Text("Spalte ", "Column "));
    addRow(grid, w, scene.Text("Negativ", "Negative"), newSpin(w, -1000, 1000, -250));
    auto* pressed = addRow(grid, w, scene.Text("Pfeil gedrückt", "Arrow held"), newSpin(w, 0, 9, 4));
    // Because addRow returns the control, the disabled spin edit is configured in the same
    // statement.
    addRow(grid, w, scene.Text("Gesperrt", "Disabled"), newSpin(w, 0, 9, 7))->setEnabled(false);
    auto* large = addRow(grid, w, scene.Text("Große Schrift", "Large font"), newSpin(w, 0, 99999, 2048));
    QFont font = large->font();
    font.setPointSize(font.pointSize() * 3 / 2);
    large->setFont(font);
    // Column 2 takes the spare width, so the caption and spin columns keep their natural widths at
    // the left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    scene.AfterShown([focused] { focused->setFocus(); });
    // A second AfterShown callback presses the mouse on the up button of the spin edit with range
    // 0..9 and value 4.
    scene.AfterShown([pressed] {
        PressMouseOn(pressed->ButtonUp());
        pressed->TimerUp()->stop(); // the picture shows the held look, not a running count
    });
    return window;
});

// Three CRLF-terminated lines, used as the first argument of scene.Text, with the second text
// passed beside it.
const QString kSample =
    QStringLiteral("Erste Zeile mit einem Suchbegriff\r\nZweite Zeile\r\n\tEingerückte dritte Zeile\r\n");

const TScene kMemoMenu("kit-memo-menu", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* memo = new TSynEditMemo(window.get());
    memo->setText(scene.Text(kSample, QStringLiteral("First line with a search term\r\nSecond line\r\n"
                                                     "\tIndented third line\r\n")));
    memo->setMinimumSize(ScaleForDpi(360), ScaleForDpi(120));
    grid->addWidget(memo, 0, 0);
    grid->setRowMinimumHeight(1, ScaleForDpi(200));
    // The memo takes the focus before the selection is set, so the selection is shown while the
    // menu opens.
    scene.AfterShown([memo] {
        memo->setFocus();
        memo->setSelection(0, 6, 0, 11);
    });
    scene.OpenPopup([memo]() -> QWidget* {
        // The point 60,30 (scaled) inside the viewport is mapped to global coordinates, because
        // popup expects a screen position.
        const QPoint at = memo->viewport()->mapToGlobal(QPoint(ScaleForDpi(60), ScaleForDpi(30)));
        memo->PopupMenu()->popup(at);
        return memo->PopupMenu();
    });
    return window;
});

const TScene kMemoReadOnlyMenu("kit-memo-menu-readonly", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* editor = new TScintillaEditor(window.get());
    editor->SetLineNumbers(true);
    QString text;
    // Builds 14 numbered lines, filling %1 with 1 to 14 through arg.
    for (int i = 1; i <= 14; ++i)
        text += scene.Text("Zeile %1 der Vorschau\r\n", "Line %1 of the preview\r\n").arg(i);
    editor->setText(text);
    // Read-only is set after setText, so the text is in place before editing is barred.
    editor->setReadOnly(true);
    editor->setMinimumSize(ScaleForDpi(380), ScaleForDpi(170));
    grid->addWidget(editor, 0, 0);
    grid->setRowMinimumHeight(1, ScaleForDpi(120));
    // Unlike the memo scene, the selection is set without giving the editor focus.
    scene.AfterShown([editor] { editor->setSelection(1, 0, 1, 5); });
    scene.OpenPopup([editor]() -> QWidget* {
        const QPoint at = editor->viewport()->mapToGlobal(QPoint(ScaleForDpi(120), ScaleForDpi(60)));
        editor->PopupMenu()->popup(at);
        return editor->PopupMenu();
    });
    return window;
});

} // namespace
} // namespace pyrax::gallery
