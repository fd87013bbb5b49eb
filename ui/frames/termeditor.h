#pragma once
// A search term as the text frames edit it: the term in a memo or in a
// one-line edit (exactly one is shown), and beside it the toggles "Aa" (case
// sensitive), "W" (whole words) and "Rx" (regular expression). "W" is hidden
// while "Rx" is ticked, and a regular expression holds no line breaks: ticking
// "Rx" joins the memo's lines, and so does every edit while it is ticked.
// Frames and sub-frames embed it and pass its signals on.

#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace pyrax {

class TSynEditMemo;
class TVYXEdit;
class TVYXPanel;
class TVYXTextCheckBox;

// A term switch as the search-term editors show it ("Aa", "W", "Rx"): a small
// text check box named `name` showing `caption`, with the hint `hint`.
TVYXTextCheckBox* NewTermToggle(QWidget* parent, const QString& name, const QString& caption, const QString& hint);

class TTermEditor : public QWidget {
    Q_OBJECT
public:
    // An empty term in the one-line edit, no toggle ticked.
    explicit TTermEditor(QWidget* parent = nullptr);

    // Shows the memo (true) or the one-line edit; the memo panel has a border
    // only in multi-line mode. The text moves to the shown editor.
    void SetMultiLine(bool value);
    bool MultiLine() const { return FMultiLine; }

    // The shown editor's text; the memo's line breaks as CR LF, none while
    // "Rx" is ticked.
    QString Text() const;
    // Puts `text` into the shown editor (joined when "Rx" is ticked).
    void SetText(const QString& text);

    bool CaseSensitive() const;
    void SetCaseSensitive(bool value);
    bool WholeWords() const;
    void SetWholeWords(bool value);
    bool Regex() const;
    // Ticks "Rx" and runs the regular-expression adjustment.
    void SetRegex(bool value);
    // Empties both editors and unticks the three toggles.
    void Clear();

    // When set, the memo takes Return only while "Rx" is not ticked and wraps
    // its lines only while it is ticked.
    void SetRegexEditing(bool value);
    // When cleared, "W" stays as the owner shows it (the owner decides).
    void SetWholeWordsFollowsRegex(bool value) { FWholeWordsFollowsRegex = value; }

    TSynEditMemo* Memo() const { return FMemo; }
    TVYXEdit* SingleEdit() const { return FSingle; }
    QWidget* ButtonPanel() const { return FButtons; }
    TVYXTextCheckBox* CaseBox() const { return FCase; }
    TVYXTextCheckBox* WholeWordsBox() const { return FWholeWords; }
    TVYXTextCheckBox* RegexBox() const { return FRegex; }

signals:
    // The term, "Aa" or "W" changed (by the user or a setter): one signal per
    // change, line breaks already removed where "Rx" asks for it.
    void Edited();
    // "Rx" was ticked or unticked, after the adjustment.
    void RegexChanged();

private:
    // "W" follows "Rx", the memo's editing follows it, and a ticked "Rx"
    // joins the memo's lines.
    void AdjustToRegex();
    void JoinLinesIfRegex();
    void MemoChanged();

    bool FMultiLine = false;
    bool FRegexEditing = false;
    bool FWholeWordsFollowsRegex = true;
    TVYXPanel* FMemoPanel;
    TSynEditMemo* FMemo;
    TVYXEdit* FSingle;
    QWidget* FButtons;
    TVYXTextCheckBox* FCase;
    TVYXTextCheckBox* FWholeWords;
    TVYXTextCheckBox* FRegex;
};

} // namespace pyrax
