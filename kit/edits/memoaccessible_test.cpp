#include "kit/edits/memoaccessible.h"

#include "kit/edits/accessibletextpiece.h"

#include "kit/edits/memo.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QAccessible>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

class MemoText : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(500, 400);
        auto* layout = new QVBoxLayout(&window);
        memo = new TSynEditMemo(&window);
        editor = new TScintillaEditor(&window);
        editor->setReadOnly(true);
        layout->addWidget(memo);
        layout->addWidget(editor);
        ASSERT_TRUE(testing::ShowAndWait(&window));
    }

    static QAccessibleTextInterface* TextOf(QWidget* control)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        return face ? face->textInterface() : nullptr;
    }

    QWidget window;
    TSynEditMemo* memo = nullptr;
    TScintillaEditor* editor = nullptr;
};

// Umlauts, a character outside the basic plane (two UTF-16 units), CR LF
// breaks, an empty line and no break at the end.
const QString kSample = u"Ab Ä\r\n€𝄞x\r\n\r\nlast"_s;

TEST_F(MemoText, EveryOffsetHasItsOwnRectangleUpToTheEnd)
{
    for (TCustomMemo* control : { static_cast<TCustomMemo*>(memo), static_cast<TCustomMemo*>(editor) }) {
        control->setText(kSample);
        QAccessibleTextInterface* text = TextOf(control);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), kSample.size());
        EXPECT_EQ(text->text(0, text->characterCount()), kSample);
        EXPECT_EQ(text->text(3, 9), kSample.mid(3, 6));
        EXPECT_EQ(text->text(3, 8), kSample.mid(3, 4)) << "half a character is none";

        // Every offset, the end included, answers with a place of its own
        // (the second unit of "𝄞" is that character's); along the first
        // line the characters, its CR and LF stand side by side from left
        // to right.
        QRect previous;
        QList<QRect> places;
        for (int offset = 0; offset <= kSample.size(); ++offset) {
            const QRect rect = text->characterRect(offset);
            EXPECT_FALSE(rect.isNull()) << offset;
            EXPECT_GT(rect.width(), 0) << offset;
            if (offset > 0 && offset <= 5) {
                EXPECT_GT(rect.left(), previous.left()) << offset;
            }
            if (offset > 0 && kSample.at(offset - 1).isHighSurrogate()) {
                EXPECT_EQ(rect, previous) << offset;
            } else {
                EXPECT_FALSE(places.contains(rect)) << "offset " << offset << " shares its place";
                places.append(rect);
            }
            previous = rect;
        }
        const QRect first = text->characterRect(0);
        const QRect secondLine = text->characterRect(6);
        EXPECT_GT(secondLine.top(), first.top()) << "the second line lies below";
        EXPECT_EQ(text->characterRect(kSample.size()).top(), text->characterRect(kSample.size() - 1).top())
            << "the end sits behind the last character";
        EXPECT_TRUE(text->characterRect(-1).isNull());
        EXPECT_TRUE(text->characterRect(kSample.size() + 1).isNull());
        // A point inside a character's rectangle names that character.
        EXPECT_EQ(text->offsetAtPoint(text->characterRect(2).center()), 2);
    }
}

TEST_F(MemoText, CaretSelectionAndBoundariesCountInUtf16Units)
{
    memo->setText(kSample);
    QAccessibleTextInterface* text = TextOf(memo);
    ASSERT_NE(text, nullptr);
    text->setCursorPosition(9); // behind the character of two units
    EXPECT_EQ(text->cursorPosition(), 9);
    EXPECT_EQ(text->selectionCount(), 0);
    text->setSelection(0, 6, 9);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 9);
    EXPECT_EQ(memo->selectedText(), u"€𝄞"_s);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
}

// The editor reads only the lines around an offset, and answers as Qt's rules
// over the whole text do.
TEST_F(MemoText, TextAroundAnOffsetFollowsQtsRules)
{
    const QString sample = u"Erste Zeile. Zweiter Satz!\r\n  Ä𝄞 Wort-Teil, 12.5\r\n\r\nEnde"_s;
    memo->setText(sample);
    QAccessibleTextInterface* text = TextOf(memo);
    ASSERT_NE(text, nullptr);
    const TAccessibleTextPiece whole(sample);
    const QAccessible::TextBoundaryType types[] = { QAccessible::CharBoundary,      QAccessible::WordBoundary,
                                                    QAccessible::SentenceBoundary,  QAccessible::LineBoundary,
                                                    QAccessible::ParagraphBoundary, QAccessible::NoBoundary };
    for (const QAccessible::TextBoundaryType type : types) {
        for (int offset = 0; offset <= sample.size(); ++offset) {
            int start = -2;
            int end = -2;
            int wantedStart = -2;
            int wantedEnd = -2;
            const std::string where = std::to_string(int(type)) + " at " + std::to_string(offset);
            if (offset == sample.size()
                && (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary)) {
                // Qt's own rule never returns here: no word or sentence at the end.
                EXPECT_EQ(text->textAtOffset(offset, type, &start, &end), QString());
                EXPECT_EQ(start, -1);
                continue;
            }
            EXPECT_EQ(text->textAtOffset(offset, type, &start, &end),
                      whole.textAtOffset(offset, type, &wantedStart, &wantedEnd))
                << where;
            EXPECT_EQ(start, wantedStart) << where;
            EXPECT_EQ(end, wantedEnd) << where;
            EXPECT_EQ(text->textBeforeOffset(offset, type, &start, &end),
                      whole.textBeforeOffset(offset, type, &wantedStart, &wantedEnd))
                << where;
            EXPECT_EQ(start, wantedStart) << where;
            EXPECT_EQ(text->textAfterOffset(offset, type, &start, &end),
                      whole.textAfterOffset(offset, type, &wantedStart, &wantedEnd))
                << where;
            EXPECT_EQ(end, wantedEnd) << where;
        }
    }
}

TEST_F(MemoText, AssistiveToolsEditOnlyWhatTheUserMay)
{
    memo->setText(u"Ab"_s);
    editor->setText(u"Ab"_s);
    for (TCustomMemo* control : { static_cast<TCustomMemo*>(memo), static_cast<TCustomMemo*>(editor) }) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face->editableTextInterface(), nullptr);
        face->editableTextInterface()->insertText(1, u"𝄞ü"_s);
        face->editableTextInterface()->deleteText(0, 1);
        EXPECT_EQ(face->role(), QAccessible::EditableText);
        EXPECT_TRUE(face->state().multiLine);
    }
    EXPECT_EQ(memo->text(), u"𝄞üb"_s);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(memo)->state().editable);
    EXPECT_EQ(editor->text(), u"Ab"_s) << "the preview is read-only";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(editor)->state().readOnly);
}

// The caret and selection events of a text just put in (the caret at its
// start) are answered without the index of UTF-16 units per line, which
// reads the whole text; answers agree with and without it.
TEST_F(MemoText, OffsetsNearTheStartNeedNoIndex)
{
    QString text;
    for (int line = 0; text.size() < 100 * 1024; ++line)
        text += u"Zeile %1: grün 𝄞 €\r\n"_s.arg(line);
    editor->setText(text);
    const auto indexed = [this] {
        return (editor->SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX)
                & QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16)
               != 0;
    };
    ASSERT_FALSE(indexed());
    const QByteArray bytes = text.toUtf8();
    // Character starts near the start: their byte positions and UTF-16 offsets.
    std::vector<std::pair<long, long>> places;
    for (qsizetype unit = 0, byte = 0; byte <= 60 * 1024; ++unit) {
        if (unit % 37 == 0)
            places.emplace_back(static_cast<long>(byte), static_cast<long>(unit));
        const char16_t c = text[unit].unicode();
        if (QChar::isHighSurrogate(c)) {
            byte += 4;
            ++unit;
        } else {
            byte += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    for (const auto& [position, offset] : places)
        EXPECT_EQ(TEditorOffsets(editor).OffsetOfPosition(position), offset) << position;
    EXPECT_FALSE(indexed()) << "near the start the units are counted";

    // Further in, the index is made; the answers stay the same.
    EXPECT_EQ(TEditorOffsets(editor).OffsetOfPosition(static_cast<long>(bytes.size())), text.size());
    EXPECT_TRUE(indexed());
    for (const auto& [position, offset] : places)
        EXPECT_EQ(TEditorOffsets(editor).OffsetOfPosition(position), offset) << position;
}

TEST_F(MemoText, AnEmptyEditorHasOnlyItsEnd)
{
    QAccessibleTextInterface* text = TextOf(editor);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 0);
    EXPECT_FALSE(text->characterRect(0).isNull());
    EXPECT_TRUE(text->characterRect(1).isNull());
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QString());
}

} // namespace
} // namespace pyrax
