/*
 * Builds a search-term editor from a bordered panel and a row of three toggles: the panel holds a
 * memo and a one-line edit, and only one of them is shown at a time. FMultiLine decides which
 * editor Text and SetText use, and SetMultiLine moves the text across with signals blocked. Edits
 * in either editor and changes of "Aa" and "W" end in Edited. "Rx" first runs AdjustToRegex, which
 * hides "W", sets the memo's Return and wrapping and joins its lines, and then emits RegexChanged.
 * MemoChanged does the same join later through a queued call, because the memo is still changing
 * when it reports.
 */
#include "ui/frames/termeditor.h"

#include "ui/frames/settingsframe.h"

#include "kit/base/dpi.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/edit.h"
#include "kit/edits/memo.h"
#include "kit/panels/gradientpanel.h"
#include "runtime/system/translation.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

TVYXTextCheckBox* NewTermToggle(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* box = new TVYXTextCheckBox(parent);
    box->setObjectName(name);
    box->SetCaption(caption);
    box->SetHint(hint);
    // Every toggle gets the same DPI-scaled size of 28 by 25, so the three sit evenly in the
    // button row.
    box->setFixedSize(ScaleForDpi(28), ScaleForDpi(25));
    return box;
}

TTermEditor::TTermEditor(QWidget* parent) : QWidget(parent)
{
    FMemoPanel = new TVYXPanel(this);
    FMemoPanel->setObjectName(QStringLiteral("pnlMemo"));
    FMemo = new TSynEditMemo(FMemoPanel);
    FMemo->setObjectName(QStringLiteral("edtSearchPhrase"));
    FMemo->setMinimumHeight(ScaleForDpi(48));
    FSingle = new TVYXEdit(FMemoPanel);
    FSingle->setObjectName(QStringLiteral("edtSearchPhraseSingle"));
    auto* editors = new QVBoxLayout(FMemoPanel);
    // The margin is one scaled pixel on each side of the editors inside the panel.
    const int border = ScaleForDpi(1);
    editors->setContentsMargins(border, border, border, border);
    editors->setSpacing(0);
    editors->addWidget(FMemo, 1);
    editors->addWidget(FSingle);
    // The stretch takes any spare height, which keeps the one-line edit at the top while the memo
    // is hidden.
    editors->addStretch(0);

    FButtons = new QWidget(this);
    FButtons->setObjectName(QStringLiteral("pnlButtons"));
    FCase = NewTermToggle(FButtons, QStringLiteral("chkCase"), QStringLiteral("Aa"),
                          QStringLiteral("Groß-/Kleinschreibung beachten"));
    FWholeWords = NewTermToggle(FButtons, QStringLiteral("chkWholeWords"), QStringLiteral("W"),
                                QStringLiteral("Nur ganze Wörter"));
    FRegex = NewTermToggle(FButtons, QStringLiteral("chkRegex"), QStringLiteral("Rx"),
                           QStringLiteral("Eingegebenen Text als regulären Ausdruck interpretieren"));
    auto* buttons = new QHBoxLayout(FButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ScaleForDpi(2));
    buttons->addWidget(FCase, 0, Qt::AlignTop);
    buttons->addWidget(FWholeWords, 0, Qt::AlignTop);
    buttons->addWidget(FRegex, 0, Qt::AlignTop);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScaleForDpi(6));
    row->addWidget(FMemoPanel, 1);
    row->addWidget(FButtons, 0, Qt::AlignTop);

    // Memo changes go through MemoChanged rather than straight to Edited, so a line break typed
    // while "Rx" is ticked can be joined.
    connect(FMemo, &QsciScintilla::textChanged, this, &TTermEditor::MemoChanged);
    connect(FSingle, &TBorderedEdit::Change, this, &TTermEditor::Edited);
    connect(FCase, &TTextCheckBox::CheckedChanged, this, &TTermEditor::Edited);
    connect(FWholeWords, &TTextCheckBox::CheckedChanged, this, &TTermEditor::Edited);
    // A change of "Rx" emits no Edited of its own; owners that care listen to RegexChanged.
    connect(FRegex, &TTextCheckBox::CheckedChanged, this, [this] {
        AdjustToRegex();
        emit RegexChanged();
    });
    // This hides the memo, shows the one-line edit, turns the panel border off and fixes the
    // height.
    SetMultiLine(false);
}

void TTermEditor::SetMultiLine(bool value)
{
    // The text is read before FMultiLine changes, so it comes from the editor that is about to be
    // hidden. For example, "ab" in the one-line edit becomes the memo's text when switching to
    // true.
    const QString text = Text();
    FMultiLine = value;
    FMemo->setHidden(!value);
    FSingle->setHidden(value);
    FMemoPanel->Border().SetEnabled(value);
    // The memo panel grows with the frame; the one-line edit keeps its height.
    setSizePolicy(QSizePolicy::Preferred, value ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    // Moving the text between editors is not an edit, so neither editor reports it.
    const QSignalBlocker quietMemo(FMemo);
    const QSignalBlocker quietSingle(FSingle);
    if (value)
        FMemo->setText(text);
    else
        FSingle->SetText(text);
}

QString TTermEditor::Text() const
{
    if (!FMultiLine)
        return FSingle->Text();
    // A memo holding "a", a line break and "b" gives "a\r\nb", and while "Rx" is ticked it gives
    // "ab".
    QString text = TextWithCrLf(FMemo->text());
    // A regular expression never holds a line break, also before the memo
    // has joined its lines (MemoChanged).
    if (Regex())
        text.remove(QStringLiteral("\r\n"));
    return text;
}

void TTermEditor::SetText(const QString& text)
{
    if (FMultiLine) {
        // Only a different text is set. The setText is not blocked, so it reaches MemoChanged,
        // which queues the join when "Rx" is ticked and emits Edited.
        if (FMemo->text() != text)
            FMemo->setText(text);
    } else {
        FSingle->SetText(text);
    }
}

bool TTermEditor::CaseSensitive() const
{
    return FCase->Checked();
}

void TTermEditor::SetCaseSensitive(bool value)
{
    FCase->SetChecked(value);
}

bool TTermEditor::WholeWords() const
{
    return FWholeWords->Checked();
}

void TTermEditor::SetWholeWords(bool value)
{
    FWholeWords->SetChecked(value);
}

bool TTermEditor::Regex() const
{
    return FRegex->Checked();
}

void TTermEditor::SetRegex(bool value)
{
    // When the state is unchanged, CheckedChanged does not fire, so the adjustment is run here
    // directly and RegexChanged is not emitted.
    if (FRegex->Checked() == value)
        AdjustToRegex();
    else
        FRegex->SetChecked(value); // adjusts through CheckedChanged
}

void TTermEditor::Clear()
{
    // The shown editor is emptied through its normal path, so that change is reported; the blocked
    // block then also empties the hidden editor silently.
    SetText(QString());
    {
        const QSignalBlocker quietMemo(FMemo);
        const QSignalBlocker quietSingle(FSingle);
        FMemo->clear();
        FSingle->Clear();
    }
    SetCaseSensitive(false);
    SetWholeWords(false);
    // This runs last, so AdjustToRegex runs even when "Rx" was already unticked, and "W" shows
    // again.
    SetRegex(false);
}

void TTermEditor::SetRegexEditing(bool value)
{
    FRegexEditing = value;
    AdjustToRegex();
}

void TTermEditor::AdjustToRegex()
{
    const bool regex = Regex();
    // When this is cleared, the owner alone decides whether "W" is visible.
    if (FWholeWordsFollowsRegex)
        FWholeWords->setHidden(regex);
    // While "Rx" is ticked, Return adds no line, and wrapping shows a long one-line expression in
    // full.
    if (FRegexEditing) {
        FMemo->SetWantReturns(!regex);
        FMemo->SetWordWrap(regex);
    }
    JoinLinesIfRegex();
}

void TTermEditor::JoinLinesIfRegex()
{
    // The one-line edit is never joined here.
    if (!Regex() || !FMultiLine)
        return;
    // Joining is part of the edit that caused it: no change signal of its own.
    const QSignalBlocker quiet(FMemo);
    RemoveSynEditLineBreaks(FMemo, true);
}

void TTermEditor::MemoChanged()
{
    // The editor reports a change while it is still changing its text and
    // takes no further change then, so the lines are joined right after.
    if (Regex() && FMultiLine && FMemo->text().contains(QStringLiteral("\r\n")))
        QMetaObject::invokeMethod(this, &TTermEditor::JoinLinesIfRegex, Qt::QueuedConnection);
    emit Edited();
}

} // namespace pyrax
