#include "runtime/text/csv.h"

#include "testing/tempdir.h"

#include <QtCore/QStringEncoder>
#include <gtest/gtest.h>

namespace pyrax {
namespace {

std::vector<QStringList> Rows(const TCsvReader& reader)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < reader.GetCount(); ++i)
        rows.push_back(reader.GetRowValues(i));
    return rows;
}

std::vector<QStringList> RowsOf(const QString& text, const QString& delimiter = u";"_qs)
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
        { u"a;b", R{ { u"a"_qs, u"b"_qs } } },
        { u"a;;b", R{ { u"a"_qs, u""_qs, u"b"_qs } } },
        { u"a;b;", R{ { u"a"_qs, u"b"_qs } } },          // empty last value dropped
        { u"a;b;;", R{ { u"a"_qs, u"b"_qs, u""_qs } } },
        { u";", R{ { u""_qs } } },
        { u"a;b\r\nc;d\r\n", R{ { u"a"_qs, u"b"_qs }, { u"c"_qs, u"d"_qs } } }, // CR LF, final break
        { u"a;b\nc;d", R{ { u"a"_qs, u"b"_qs }, { u"c"_qs, u"d"_qs } } },       // LF
        { u"a\rb", R{ { u"a"_qs }, { u"b"_qs } } },                              // CR
        { u"a\n\nb", R{ { u"a"_qs }, {}, { u"b"_qs } } },                        // empty row kept
        { u"\n", R{ {} } },
        // Quoted values hold delimiters, line breaks and doubled quotes.
        { u"x;\"y;z\";w", R{ { u"x"_qs, u"y;z"_qs, u"w"_qs } } },
        { u"\"a\r\nb\";c\r\nd;e", R{ { u"a\r\nb"_qs, u"c"_qs }, { u"d"_qs, u"e"_qs } } },
        { u"\"say \"\"hi\"\"\";x", R{ { u"say \"hi\""_qs, u"x"_qs } } },
        { u"\"\";x", R{ { u""_qs, u"x"_qs } } },
        { u"a;\"\"", R{ { u"a"_qs, u""_qs } } },                                 // quoted empty last value stays
        // A quote inside an unquoted value is an ordinary character.
        { u"5\" Zoll;inch", R{ { u"5\" Zoll"_qs, u"inch"_qs } } },
        // Text after a closing quote belongs to the same value.
        { u"\"ab\"c;d", R{ { u"abc"_qs, u"d"_qs } } },
        // An opening quote that is never closed is an ordinary character.
        { u"\"open;b\nc;d", R{ { u"\"open"_qs, u"b"_qs }, { u"c"_qs, u"d"_qs } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowsOf(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(CsvReader, DelimiterChangesSplitTheSameText)
{
    TCsvReader reader;
    reader.LoadFromText(u"a,b;c\td"_qs);
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"a,b"_qs, u"c\td"_qs }));
    reader.SetDelimiter(u","_qs);
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"a"_qs, u"b;c\td"_qs }));
    reader.SetDelimiter(u"::"_qs);
    reader.LoadFromText(u"a::b:c"_qs);
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"a"_qs, u"b:c"_qs }));
    reader.SetDelimiter(QString());
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"a::b:c"_qs }));
    EXPECT_TRUE(reader.GetRowValues(1).isEmpty());
    EXPECT_TRUE(reader.GetRowValues(-1).isEmpty());
}

TEST(CsvReader, GuessesTheDelimiter)
{
    const struct {
        const char* text;
        TCsvDelimType expected;
    } cases[] = {
        { "a;b;c\nd,e;f", TCsvDelimType::cdtSemicolon },
        { "a\tb;c", TCsvDelimType::cdtTab },          // tie: the earlier candidate
        { "a,b;c", TCsvDelimType::cdtComma },
        { "a:b:c\nd", TCsvDelimType::cdtColon },
        { "abc", TCsvDelimType::cdtComma },            // no candidate at all
        { "", TCsvDelimType::cdtComma },
        // Commas inside quoted values do not count.
        { "\"1,5\";\"2,5\";x\n\"a,b,c\";y", TCsvDelimType::cdtSemicolon },
    };
    pyrax::testing::TTempDir dir;
    for (const auto& c : cases) {
        const QString path = dir.writeFile(u"guess.csv"_qs, QByteArray(c.text));
        EXPECT_EQ(TCsvReader::GetDelimiter(path), c.expected) << c.text;
    }
    EXPECT_EQ(TCsvReader::GetDelimiter(dir.filePath(u"missing.csv"_qs)), TCsvDelimType::cdtComma);

    TCsvReader reader;
    reader.LoadFromText(u"a:b"_qs);
    reader.FindDelimiter();
    EXPECT_EQ(reader.Delimiter(), u":"_qs);
}

TEST(CsvReader, DecodesByMarkThenUtf8ThenWindows1252)
{
    const QString text = u"Größe;€\nÄ;b"_qs;
    const QByteArray utf8 = text.toUtf8();
    auto encoded = [&](QStringConverter::Encoding e) {
        QStringEncoder enc(e, QStringConverter::Flag::WriteBom);
        return QByteArray(enc.encode(text));
    };
    const QByteArray forms[] = {
        QByteArray("\xEF\xBB\xBF") + utf8,
        utf8,
        encoded(QStringConverter::Utf16LE),
        encoded(QStringConverter::Utf16BE),
        encoded(QStringConverter::Utf32LE),
        encoded(QStringConverter::Utf32BE),
        QByteArray("Gr\xF6\xDF" "e;\x80\nÄ;b").replace("Ä", "\xC4"),
    };
    for (const QByteArray& bytes : forms)
        EXPECT_EQ(DecodeCsvFileBytes(bytes), text) << bytes.toHex().toStdString();
    // Bytes without a Windows-1252 character keep their value.
    EXPECT_EQ(DecodeCsvFileBytes(QByteArray("\x81\x9D")), u"\u0081\u009D"_qs);
}

TEST(CsvReader, LoadsFilesAndKeepsRowsWhenAFileIsMissing)
{
    pyrax::testing::TTempDir dir;
    const QString path = dir.writeFile(u"terms.csv"_qs, QByteArray("\xEF\xBB\xBF" "alt;neu\r\n\"x;y\";z\r\n"));
    TCsvReader reader;
    ASSERT_TRUE(reader.LoadFromFile(path));
    EXPECT_EQ(Rows(reader), (std::vector<QStringList>{ { u"alt"_qs, u"neu"_qs }, { u"x;y"_qs, u"z"_qs } }));

    EXPECT_FALSE(reader.LoadFromFile(dir.filePath(u"missing.csv"_qs)));
    EXPECT_FALSE(reader.LoadFromFile(dir.path()));  // a folder
    EXPECT_EQ(reader.GetCount(), 2);

    const QString empty = dir.writeFile(u"empty.csv"_qs, QByteArray());
    ASSERT_TRUE(reader.LoadFromFile(empty));
    EXPECT_EQ(reader.GetCount(), 0);
}

TEST(CsvReader, DelimiterTextsAndNames)
{
    EXPECT_EQ(GetCsvDelimiterText(TCsvDelimType::cdtTab), u"\t"_qs);
    EXPECT_EQ(GetCsvDelimiterText(TCsvDelimType::cdtSemicolon), u";"_qs);
    EXPECT_TRUE(GetCsvDelimiterText(TCsvDelimType::cdtOther).isEmpty());
    EXPECT_EQ(GetCsvDelimTypeName(TCsvDelimType::cdtColon), u"Doppelpunkt"_qs);
    EXPECT_EQ(GetCsvDelimTypeName(TCsvDelimType::cdtOther), u"Benutzerdefiniert"_qs);
    EXPECT_TRUE(GetCsvDelimTypeName(TCsvDelimType::cdtUnknown).isEmpty());
    EXPECT_EQ(EnumToName(TCsvDelimType::cdtSemicolon), u"cdtSemicolon"_qs);
}

TEST(CsvReader, AStrayQuoteDoesNotSwallowTheFile)
{
    QString text = u"\"5 Zoll;x\n"_qs;
    for (int i = 0; i < 20000; ++i)
        text += u"a;b\n"_qs;
    TCsvReader reader;
    reader.LoadFromText(text);
    ASSERT_EQ(reader.GetCount(), 20001);
    EXPECT_EQ(reader.GetRowValues(0), (QStringList{ u"\"5 Zoll"_qs, u"x"_qs }));
    EXPECT_EQ(reader.GetRowValues(20000), (QStringList{ u"a"_qs, u"b"_qs }));
}

} // namespace
} // namespace pyrax
