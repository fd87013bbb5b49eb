/*
 * Checks the CSV reader and row parser on fixed inputs. The tests cover splitting into rows and
 * values with quoting, and the parser agreeing with the reader row by row. They also cover
 * reparsing after a delimiter change, the delimiter guess on files in a temporary folder, decoding
 * by mark, UTF-8 and Windows-1252, and loading, including failed loads. The delimiter table and a
 * stray quote before many rows are tested too. Rows and RowsOf turn a reader into a plain list of
 * rows, so each case is compared with one EXPECT_EQ.
 */
#include "runtime/text/csv.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QStringEncoder>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Reads every row through GetRowValues, the reader's public way to read rows.
std::vector<QStringList> Rows(const TCsvReader& reader)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < reader.GetCount(); ++i)
        rows.push_back(reader.GetRowValues(i));
    return rows;
}

// The delimiter is set before loading, so LoadFromText parses with it, and the reparse of the
// still-empty reader costs nothing.
std::vector<QStringList> RowsOf(const QString& text, const QString& delimiter = u";"_s)
{
    TCsvReader reader;
    reader.SetDelimiter(delimiter);
    reader.LoadFromText(text);
    return Rows(reader);
}

TEST(CsvReader, SplitsRowsAndValues)
{
    using R = std::vector<QStringList>;
    const struct {
        const char16_t* text;
        R expected;
    } cases[] = {
        { u"", R{} },
        { u"a;b", R{ { u"a"_s, u"b"_s } } },
        { u"a;;b", R{ { u"a"_s, u""_s, u"b"_s } } },
        { u"a;b;", R{ { u"a"_s, u"b"_s } } }, // empty last value dropped
        { u"a;b;;", R{ { u"a"_s, u"b"_s, u""_s } } },
        { u";", R{ { u""_s } } },
        { u"a;b\r\nc;d\r\n", R{ { u"a"_s, u"b"_s }, { u"c"_s, u"d"_s } } }, // CR LF, final break
        { u"a;b\nc;d", R{ { u"a"_s, u"b"_s }, { u"c"_s, u"d"_s } } },       // LF
        { u"a\rb", R{ { u"a"_s }, { u"b"_s } } },                           // CR
        { u"a\n\nb", R{ { u"a"_s }, {}, { u"b"_s } } },                     // empty row kept
        { u"\n", R{ {} } },
        // Quoted values hold delimiters, line breaks and doubled quotes.
        { u"x;\"y;z\";w", R{ { u"x"_s, u"y;z"_s, u"w"_s } } },
        { u"\"a\r\nb\";c\r\nd;e", R{ { u"a\r\nb"_s, u"c"_s }, { u"d"_s, u"e"_s } } },
        { u"\"say \"\"hi\"\"\";x", R{ { u"say \"hi\""_s, u"x"_s } } },
        { u"\"\";x", R{ { u""_s, u"x"_s } } },
        { u"a;\"\"", R{ { u"a"_s, u""_s } } }, // quoted empty last value stays
        // A quote inside an unquoted value is an ordinary character.
        { u"5\" Zoll;inch", R{ { u"5\" Zoll"_s, u"inch"_s } } },
        // Text after a closing quote belongs to the same value.
        { u"\"ab\"c;d", R{ { u"abc"_s, u"d"_s } } },
        // An opening quote that is never closed is an ordinary character.
        { u"\"open;b\nc;d", R{ { u"\"open"_s, u"b"_s }, { u"c"_s, u"d"_s } } },
    };
    // Each failure prints the case's text, because all cases share one loop.
    for (const auto& c : cases)
        EXPECT_EQ(RowsOf(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

// Rows read one at a time give what the reader keeps; values that quoting
// changed (doubled quotes, text behind a closing quote) stay valid beside the
// views into the text until the next row is read.
TEST(CsvRowParser, ReadsRowByRowAsTheReaderDoes)
{
    // The cases mix doubled quotes, text after a closing quote, empty rows, all three line breaks
    // and an unclosed quote. The last case uses a delimiter that holds a quote, which turns
    // quoting off.
    const struct {
        const char16_t* Text;
        const char16_t* Delimiter;
    } cases[] = {
        { u"a;\"b\"\"1\";\"c\"x;\"d\"\"\"\"\";e;\"\"\"f\";\"g\"\"\";h\r\n\"i\nj\";k\n\n\"open;l", u";" },
        { u"x::\"y::z\"::w::\n::\r\n\"q\"\"\"::r", u"::" },
        { u"a,\"b\",c\rd\"e,\"f\"\"g\"", u"," },
        { u"a\"b\"c;\"d\";e", u"\";" },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        const QString delimiter = QString::fromUtf16(c.Delimiter);
        TCsvReader reader;
        reader.SetDelimiter(delimiter);
        reader.LoadFromText(text);
        // The parser reads the same QString the reader was given, and that string outlives the
        // parser within this loop body.
        TCsvRowParser parser(text, delimiter);
        std::vector<QStringView> values;
        int row = 0;
        while (parser.NextRow(values)) {
            QStringList read;
            for (const QStringView value : values)
                read << value.toString();
            EXPECT_EQ(read, reader.GetRowValues(row)) << row << ": " << text.toStdString();
            ++row;
        }
        EXPECT_EQ(row, reader.GetCount()) << text.toStdString();
        // Past the last row NextRow keeps returning false and leaves `values` cleared.
        EXPECT_FALSE(parser.NextRow(values));
        EXPECT_TRUE(values.empty());
    }

    // Eight of the nine values are changed by quoting, so FChanged grows while the earlier views
    // into it must stay readable. All nine are compared only after the row is complete.
    TCsvRowParser parser(u"\"a\"\"\";\"b\"c;\"d\"\"\";e;\"f\"\"\";\"g\"\"\";\"h\"\"\";\"i\"\"\";\"j\"\"\"\nz"_s,
                         u";"_s);
    std::vector<QStringView> values;
    ASSERT_TRUE(parser.NextRow(values));
    EXPECT_EQ(values,
              (std::vector<QStringView>{ u"a\"", u"bc", u"d\"", u"e", u"f\"", u"g\"", u"h\"", u"i\"", u"j\"" }));
    // Eight ";" separate the nine values, and none of them is inside quotes.
    EXPECT_EQ(parser.DelimiterCount(), 8);
    ASSERT_TRUE(parser.NextRow(values));
    // This value is a view into the text itself.
    EXPECT_EQ(values, std::vector<QStringView>{ u"z" });
}

TEST(CsvReader, DelimiterChangesSplitTheSameText)
{
    TCsvReader reader;
    // The default ";" splits the row, while the comma and the tab stay inside the values.
    reader.LoadFromText(u"a,b;c\td"_s);
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"a,b"_s, u"c\td"_s }));
    reader.SetDelimiter(u","_s);
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"a"_s, u"b;c\td"_s }));
    reader.SetDelimiter(u"::"_s);
    // The "::" set before LoadFromText applies to the new text: it splits once, and the lone ":"
    // stays in "b:c".
    reader.LoadFromText(u"a::b:c"_s);
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"a"_s, u"b:c"_s }));
    // An empty delimiter never matches, so the row is one value; row 1 and row -1 lie outside the
    // rows and give empty lists.
    reader.SetDelimiter(QString());
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"a::b:c"_s }));
    EXPECT_TRUE(reader.GetRowValues(1).isEmpty());
    EXPECT_TRUE(reader.GetRowValues(-1).isEmpty());
}

TEST(CsvReader, GuessesTheDelimiter)
{
    // In "a;b;c\nd,e;f" the semicolon occurs 3 times and the comma once. "a\tb;c" ties tab and
    // semicolon at 1, and "a,b;c" ties comma and semicolon at 1; in each tie the candidate that
    // comes first in the order wins.
    const struct {
        const char* text;
        TCsvDelimType expected;
    } cases[] = {
        { "a;b;c\nd,e;f", TCsvDelimType::cdtSemicolon },
        { "a\tb;c", TCsvDelimType::cdtTab }, // tie: the earlier candidate
        { "a,b;c", TCsvDelimType::cdtComma },
        { "a:b:c\nd", TCsvDelimType::cdtColon },
        { "abc", TCsvDelimType::cdtComma }, // no candidate at all
        { "", TCsvDelimType::cdtComma },
        // Commas inside quoted values do not count.
        { "\"1,5\";\"2,5\";x\n\"a,b,c\";y", TCsvDelimType::cdtSemicolon },
    };
    // GetDelimiter takes a file name, so each case is written to the same file before the guess.
    pyrax::testing::TTempDir dir;
    for (const auto& c : cases) {
        const QString path = dir.writeFile(u"guess.csv"_s, QByteArray(c.text));
        EXPECT_EQ(TCsvReader::GetDelimiter(path), c.expected) << c.text;
    }
    // A missing file loads no text, every count is 0, and the comma wins.
    EXPECT_EQ(TCsvReader::GetDelimiter(dir.filePath(u"missing.csv"_s)), TCsvDelimType::cdtComma);

    // With the default ";" the reader reuses its own parse, which counts 0 for ";", while ":"
    // counts 1 and wins.
    TCsvReader reader;
    reader.LoadFromText(u"a:b"_s);
    reader.FindDelimiter();
    EXPECT_EQ(reader.Delimiter(), u":"_s);
}

TEST(CsvReader, DecodesByMarkThenUtf8ThenWindows1252)
{
    const QString text = u"Größe;€\nÄ;b"_s;
    const QByteArray utf8 = text.toUtf8();
    auto encoded = [&](QStringConverter::Encoding e) {
        // WriteBom puts a byte-order mark in front of each UTF-16 and UTF-32 form, so these forms
        // take the mark path.
        QStringEncoder enc(e, QStringConverter::Flag::WriteBom);
        return QByteArray(enc.encode(text));
    };
    // The forms are UTF-8 with a mark and without one, the four UTF-16 and UTF-32 forms, and the
    // same text written in Windows-1252, which has to fail the UTF-8 check. Every form must decode
    // to the same text.
    const QByteArray forms[] = {
        QByteArray("\xEF\xBB\xBF") + utf8,
        utf8,
        encoded(QStringConverter::Utf16LE),
        encoded(QStringConverter::Utf16BE),
        encoded(QStringConverter::Utf32LE),
        encoded(QStringConverter::Utf32BE),
        QByteArray("Gr\xF6\xDF"
                   "e;\x80\nÄ;b")
            .replace("Ä", "\xC4"),
    };
    for (const QByteArray& bytes : forms)
        EXPECT_EQ(DecodeCsvFileBytes(bytes), text) << bytes.toHex().toStdString();
    // Bytes without a Windows-1252 character keep their value.
    EXPECT_EQ(DecodeCsvFileBytes(QByteArray("\x81\x9D")), u"\u0081\u009D"_s);
}

TEST(CsvReader, LoadsFilesAndKeepsRowsWhenAFileIsMissing)
{
    pyrax::testing::TTempDir dir;
    // One file holds a UTF-8 mark, CR LF breaks and a quoted value that contains the delimiter.
    const QString path = dir.writeFile(u"terms.csv"_s, QByteArray("\xEF\xBB\xBF"
                                                                  "alt;neu\r\n\"x;y\";z\r\n"));
    TCsvReader reader;
    ASSERT_TRUE(reader.LoadFromFile(path));
    EXPECT_EQ(Rows(reader), (std::vector<QStringList>{ { u"alt"_s, u"neu"_s }, { u"x;y"_s, u"z"_s } }));

    // A missing file and a folder both fail, and the two rows loaded before stay.
    EXPECT_FALSE(reader.LoadFromFile(dir.filePath(u"missing.csv"_s)));
    EXPECT_FALSE(reader.LoadFromFile(dir.path())); // a folder
    EXPECT_EQ(reader.GetCount(), 2);

    const QString empty = dir.writeFile(u"empty.csv"_s, QByteArray());
    // An empty file loads successfully and replaces the rows with none.
    ASSERT_TRUE(reader.LoadFromFile(empty));
    EXPECT_EQ(reader.GetCount(), 0);
}

TEST(CsvReader, DelimiterTextsAndNames)
{
    EXPECT_EQ(GetCsvDelimiterText(TCsvDelimType::cdtTab), u"\t"_s);
    EXPECT_EQ(GetCsvDelimiterText(TCsvDelimType::cdtSemicolon), u";"_s);
    EXPECT_TRUE(GetCsvDelimiterText(TCsvDelimType::cdtOther).isEmpty());
    EXPECT_EQ(GetCsvDelimTypeName(TCsvDelimType::cdtColon), u"Doppelpunkt"_s);
    EXPECT_EQ(GetCsvDelimTypeName(TCsvDelimType::cdtOther), u"Benutzerdefiniert"_s);
    EXPECT_TRUE(GetCsvDelimTypeName(TCsvDelimType::cdtUnknown).isEmpty());
    // EnumToName gives the member's own name, the form that profiles store.
    EXPECT_EQ(EnumToName(TCsvDelimType::cdtSemicolon), u"cdtSemicolon"_s);
}

TEST(CsvReader, AStrayQuoteDoesNotSwallowTheFile)
{
    // The opening quote is never closed before 20000 more rows; had it swallowed text, the count
    // would not be 20001.
    QString text = u"\"5 Zoll;x\n"_s;
    for (int i = 0; i < 20000; ++i)
        text += u"a;b\n"_s;
    TCsvReader reader;
    reader.LoadFromText(text);
    ASSERT_EQ(reader.GetCount(), 20001);
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"\"5 Zoll"_s, u"x"_s }));
    EXPECT_EQ(reader.GetRowValues(20000), (QStringList{ u"a"_s, u"b"_s }));
}

} // namespace
} // namespace pyrax
