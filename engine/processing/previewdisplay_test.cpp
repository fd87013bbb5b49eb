/*
 * Tests how texts are made ready for the preview: how lines and the longest line are counted, how
 * a prepared text is tied to the very data it was made from, that the comparison and markers match
 * a TDiffManager on the same texts, and the path of large texts into editor documents.
 * TRecordingBuilder stays registered for as long as it lives and records each room asked for and
 * the bytes each document got. Tests that need the document path create it before they prepare
 * anything. LargeMixedText gives a text of about 3 MB whose piece borders fall on tricky
 * characters.
 */
#include "engine/processing/previewdisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(PreviewDisplay, LinesAreCountedAsTheEditorCountsThem)
{
    struct TCase {
        QString Text;
        int Lines;
        int Longest;
    };
    const TCase cases[] = {
        { u""_s, 1, 0 },
        { u"abc"_s, 1, 0 },
        { u"a\r\nbc\r\n"_s, 3, 1 },
        { u"a\nbcd\rxy"_s, 3, 1 },
        { u"\r\r\n\n"_s, 4, 1 },      // CR, CR LF, LF, then the empty last line
        { u"ab\r\nä\r\n"_s, 3, 0 },   // "ä" is two bytes: as long as "ab", the first wins
        { u"a\r\nää\r\n"_s, 3, 1 },   // bytes count, not characters
        { u"x\u0000yz\r\n"_s, 2, 0 }, // NUL ends no editor line
    };
    for (const TCase& c : cases) {
        const TPreparedText prepared = PrepareText(c.Text);
        // These texts are far below kEditorDocumentMinSize, so they keep their full UTF-8 bytes;
        // streaming the text into the message names the failing case.
        EXPECT_EQ(prepared.Utf8, c.Text.toUtf8()) << c.Text.toStdString();
        EXPECT_EQ(prepared.EditorLineCount, c.Lines) << c.Text.toStdString();
        EXPECT_EQ(prepared.LongestLine, c.Longest) << c.Text.toStdString();
        // PrepareText on its own never sets markers; only a display that compares its texts gets
        // them.
        EXPECT_TRUE(prepared.Markers.Changed.empty());
    }
}

TEST(PreviewDisplay, BelongsOnlyToTheVeryTextItWasMadeFrom)
{
    const QString text = u"eins\r\nzwei"_s;
    const TPreparedText prepared = PrepareText(text);
    // Assigning a QString shares its data, so the copy counts as the very same text.
    const QString copy = text;
    EXPECT_TRUE(prepared.IsMadeFrom(copy));
    QString sameCharacters = text;
    // The data is shared at this point, so detach gives sameCharacters a buffer of its own with
    // equal characters.
    sameCharacters.detach();
    EXPECT_FALSE(prepared.IsMadeFrom(sameCharacters)) << "equal characters in other data: not known to be the same";
    EXPECT_FALSE(prepared.IsMadeFrom(u"eins"_s));
    // An empty text matches any other empty text, whatever its data.
    EXPECT_TRUE(PrepareText(QString()).IsMadeFrom(u""_s));
}

// Every 100th line changed, on texts small (one thread) and large (several).
TEST(PreviewDisplay, ComparisonAndMarkersEqualTheWindowsOwn)
{
    for (const int lineCount : { 300, 30000 }) {
        QString unedited, edited;
        for (int i = 0; i < lineCount; ++i) {
            const QString line = u"Zeile %1 mit etwas Text darin\r\n"_s.arg(i);
            unedited += line;
            edited += i % 100 == 50 ? u"geändert\r\n"_s : line;
        }
        const std::shared_ptr<TPreparedDisplay> prepared = PrepareDisplay(nullptr, unedited, edited, true);
        ASSERT_TRUE(prepared->Diff);
        // The window's own comparison of the same texts serves as the reference.
        TDiffManager expected;
        expected.AssignTexts(unedited, edited);
        EXPECT_EQ(prepared->Diff->Positions, expected.Positions());
        EXPECT_EQ(prepared->Original.EditorLineCount, lineCount + 1);
        for (const auto& [side, expectedSide] : { std::pair(&prepared->Original, &expected.Original()),
                                                  std::pair(&prepared->Edited, &expected.Edited()) }) {
            EXPECT_EQ(side->Markers, MarkerLinesOf(*expectedSide, side->EditorLineCount));
            EXPECT_EQ(side->Markers.Changed.size(), static_cast<std::size_t>(lineCount / 100));
            EXPECT_EQ(side->Markers.Bordering.size(), static_cast<std::size_t>(lineCount / 100 * 2));
        }
        // A step of 37 samples the line index mapping instead of checking every line.
        for (int line = 0; line < lineCount; line += 37) {
            EXPECT_EQ(prepared->Diff->Edited.GetNewLineIndex(line), expected.Edited().GetNewLineIndex(line));
            EXPECT_EQ(prepared->Diff->Original.GetNewLineIndex(line), expected.Original().GetNewLineIndex(line));
        }
    }
}

TEST(PreviewDisplay, WithoutComparisonNoDiffAndNoMarkers)
{
    const std::shared_ptr<TPreparedDisplay> prepared = PrepareDisplay(nullptr, u"a\r\nb"_s, u"a\r\nB"_s, false);
    EXPECT_FALSE(prepared->Diff);
    EXPECT_TRUE(prepared->Edited.Markers.Changed.empty());
    EXPECT_EQ(prepared->Edited.Utf8, "a\r\nB");
}

// A builder that keeps what it is given: the rooms asked for, and each
// document as the bytes added to it.
class TRecordingBuilder {
public:
    TRecordingBuilder()
    {
        // The builder may run on any thread, so the list of rooms is guarded by FLock.
        SetEditorDocumentBuilder(this, [this](qsizetype bytes) -> std::unique_ptr<IEditorDocumentLoader> {
            std::lock_guard lock(FLock);
            FRooms.push_back(bytes);
            return std::make_unique<TLoader>();
        });
    }
    // RemoveEditorDocumentBuilder returns only once no build of this owner runs, so the lambda's
    // `this` is not used after destruction.
    ~TRecordingBuilder() { RemoveEditorDocumentBuilder(this); }

    std::vector<qsizetype> Rooms()
    {
        std::lock_guard lock(FLock);
        return FRooms;
    }
    static QByteArray BytesOf(const std::shared_ptr<void>& document)
    {
        // Each document is the QByteArray that TLoader::Finish handed out, stored as void, so it
        // is cast back; a null document reads as no bytes.
        return document ? *static_cast<const QByteArray*>(document.get()) : QByteArray();
    }

private:
    class TLoader : public IEditorDocumentLoader {
    public:
        bool Add(const char* bytes, qsizetype size) override
        {
            FBytes->append(bytes, size);
            return true;
        }
        // Moving the pointer out leaves the loader empty, matching the rule that Finish is called
        // once.
        std::shared_ptr<void> Finish() override { return std::move(FBytes); }

    private:
        std::shared_ptr<QByteArray> FBytes = std::make_shared<QByteArray>();
    };

    std::mutex FLock;
    std::vector<qsizetype> FRooms;
};

// About 3 MB with breaks, surrogate pairs and umlauts around the places
// where a large text is cut into pieces (every 2^18 characters).
QString LargeMixedText()
{
    QString text;
    // It grows to at least 3 Mi UTF-16 units; "ü" and the emoji take more bytes in UTF-8 than
    // units, so the UTF-8 size stays above kEditorDocumentMinSize.
    while (text.size() < 3 * 1024 * 1024)
        text += u"Zeile mit Text, grün \U0001F600 und mehr\r\n"_s;
    // Borders fall at multiples of 2^18, and k cycles 1, 2, 3, 0: the border at 262144 gets k = 1,
    // the one at 524288 gets k = 2, and the one at 1048576 gets k = 0. The bound keeps border and
    // border - 1 inside the text.
    for (qsizetype border = 1 << 18; border + 2 < text.size(); border += 1 << 18) {
        const qsizetype k = border / (1 << 18) % 4;
        if (k == 0) { // CR | LF
            text[border - 1] = u'\r';
            text[border] = u'\n';
        } else if (k == 1) { // a pair of surrogates across the border
            text[border - 1] = QChar(0xD83D);
            text[border] = QChar(0xDE00);
        } else if (k == 2) { // CR at the end of a piece, then text
            text[border - 1] = u'\r';
            text[border] = u'x';
        } else { // a long line begins
            text[border] = u'\n';
        }
    }
    return text;
}

TEST(PreviewDisplay, LargeTextsGoIntoTheirDocumentPieceByPiece)
{
    const QString text = LargeMixedText();
    // No builder is registered yet, so this is the reference with the whole UTF-8.
    const TPreparedText whole = PrepareText(text); // no builder: the bytes of the whole text
    ASSERT_FALSE(whole.EditorDocument);
    ASSERT_EQ(whole.Utf8, text.toUtf8());

    // From here to the end of the test every large text goes through the recording builder.
    TRecordingBuilder builder;
    const TPreparedText prepared = PrepareText(text);
    ASSERT_TRUE(prepared.EditorDocument);
    EXPECT_EQ(TRecordingBuilder::BytesOf(prepared.EditorDocument), text.toUtf8());
    EXPECT_TRUE(prepared.Utf8.isEmpty()) << "no copy of the whole text in UTF-8";
    EXPECT_EQ(prepared.EditorLineCount, whole.EditorLineCount);
    EXPECT_EQ(prepared.LongestLine, whole.LongestLine);
    ASSERT_EQ(builder.Rooms().size(), 1u);
    EXPECT_GE(builder.Rooms().front(), text.toUtf8().size());
    // The room must hold the whole UTF-8 text and may exceed it by at most a tenth (size * 11 /
    // 10).
    EXPECT_LE(builder.Rooms().front(), text.toUtf8().size() * 11 / 10) << "room for the text, not three times it";

    // A small text gets its bytes, and no document.
    EXPECT_FALSE(PrepareText(u"klein"_s).EditorDocument);
}

TEST(PreviewDisplay, TheShownUneditedTextGetsNoNewDocument)
{
    TRecordingBuilder builder;
    const QString unedited = LargeMixedText();
    QString shown = unedited;
    // Detaching makes the shown text equal but not the same data, so only the equality check in
    // BeginOriginal can link the two.
    shown.detach(); // what the window shows: equal characters, its own data
    QString edited = unedited;
    // "grün" is 5 UTF-8 bytes and "blau" is 4, so the edited text shrinks by one byte per line and
    // fits the room sized from the unedited text.
    edited.replace(u"grün"_s, u"blau"_s);
    TDisplayPreparation preparation(nullptr, true, shown);
    preparation.BeginOriginal(unedited);
    const std::shared_ptr<TPreparedDisplay> prepared = preparation.Finish(unedited, edited);
    EXPECT_TRUE(prepared->Original.IsMadeFrom(shown)) << "the window's own text, so it keeps its document";
    EXPECT_FALSE(prepared->Original.EditorDocument);
    EXPECT_TRUE(prepared->Original.Utf8.isEmpty());
    const TPreparedText whole = PrepareText(unedited);
    EXPECT_EQ(prepared->Original.EditorLineCount, whole.EditorLineCount);
    EXPECT_EQ(prepared->Original.LongestLine, whole.LongestLine);
    // The edited text went into the room made while the actions ran.
    ASSERT_TRUE(prepared->Edited.EditorDocument);
    EXPECT_EQ(TRecordingBuilder::BytesOf(prepared->Edited.EditorDocument), edited.toUtf8());
    ASSERT_EQ(builder.Rooms().size(), 2u) << "the edited text's room, then the one for the check above";
    EXPECT_GE(builder.Rooms().front(), edited.toUtf8().size());
    ASSERT_TRUE(prepared->Diff);
    EXPECT_FALSE(prepared->Edited.Markers.Changed.empty());
}

TEST(PreviewDisplay, AnEditedTextLargerThanItsRoomGetsAnother)
{
    TRecordingBuilder builder;
    const QString unedited = LargeMixedText();
    // At twice the unedited size, the edited text cannot fit the room made during BeginOriginal.
    const QString edited = unedited + unedited;
    // With no shown text, the unedited text gets a document of its own.
    TDisplayPreparation preparation(nullptr, false, QString());
    preparation.BeginOriginal(unedited);
    const std::shared_ptr<TPreparedDisplay> prepared = preparation.Finish(unedited, edited);
    EXPECT_EQ(TRecordingBuilder::BytesOf(prepared->Original.EditorDocument), unedited.toUtf8());
    EXPECT_EQ(TRecordingBuilder::BytesOf(prepared->Edited.EditorDocument), edited.toUtf8());
    // One room for the unedited document, one made ahead for the edited text, and a new one
    // because that room was too small.
    EXPECT_EQ(builder.Rooms().size(), 3u);
    EXPECT_FALSE(prepared->Diff) << "no comparison asked for";
}

TEST(PreviewDisplay, ACanceledPreparationStopsBetweenPieces)
{
    TRecordingBuilder builder;
    const QString text = LargeMixedText();
    std::atomic<int> asked{ 0 };
    // The answer turns true from the fourth ask on; at about twelve pieces of 2^18 characters, the
    // preparation stops well before the end of the text.
    const TPreparedText prepared = PrepareText(text, [&] { return ++asked > 3; });
    EXPECT_LT(TRecordingBuilder::BytesOf(prepared.EditorDocument).size(), text.toUtf8().size());
}

} // namespace
} // namespace pyrax
