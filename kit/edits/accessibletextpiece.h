#pragma once
// A piece of text as an accessible text interface: Qt's own rules of
// characters, words, sentences and lines (the base class's boundary
// functions) applied to a plain string. The memo's interface reads only the
// lines around an offset through it; its test compares against it over a
// whole text.

#include <QtCore/QString>
#include <QtGui/QAccessibleTextInterface>

#include <utility>

namespace pyrax {

class TAccessibleTextPiece : public QAccessibleTextInterface {
public:
    explicit TAccessibleTextPiece(QString text) : FText(std::move(text)) {}

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return FText.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(FText.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString FText;
};

} // namespace pyrax
