#pragma once
// Small hand-written profiles for the tests that run the executable.

#include "runtime/storage/base64.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pyrax::testing {

inline QByteArray ProfileXml(const QByteArray& actions)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile>\n  <Info><Version>3</Version></Info>\n"
           "  <Actions>\n"
           + actions + "  </Actions>\n</Profile>\n";
}

// Stored texts are Base64 of their Windows-1252 bytes (or EF BB BF and UTF-8).
inline QByteArray Stored(const QString& text)
{
    return EncodeBase64(text).toLatin1();
}

// Replace every `from` (letter case counts) by `to`.
inline QByteArray ReplaceAction(const QString& from, const QString& to)
{
    return "    <Item><OpType>otTextReplace</OpType><Checked>True</Checked><ActionType>tatAction</ActionType>\n"
           "      <FrameL><TTextOcsData><OpPartType>optReplaceText</OpPartType><Text>"
           + Stored(from)
           + "</Text><IgnoreCase>False</IgnoreCase><OcrType>octAll</OcrType></TTextOcsData></FrameL>\n"
             "      <FrameR><TTextOcsData><OpPartType>optReplaceTextWithText</OpPartType><Text>"
           + Stored(to) + "</Text></TTextOcsData></FrameR></Item>\n";
}

// Replace every match of the regular expression `pattern` by `to`.
inline QByteArray RegexReplaceAction(const QString& pattern, const QString& to)
{
    return "    <Item><OpType>otTextReplace</OpType><Checked>True</Checked><ActionType>tatAction</ActionType>\n"
           "      <FrameL><TTextOcsData><OpPartType>optReplaceText</OpPartType><Text>"
           + Stored(pattern)
           + "</Text><IgnoreCase>False</IgnoreCase><Regex>True</Regex><OcrType>octAll</OcrType>"
             "</TTextOcsData></FrameL>\n"
             "      <FrameR><TTextOcsData><OpPartType>optReplaceTextWithText</OpPartType><Text>"
           + Stored(to) + "</Text></TTextOcsData></FrameR></Item>\n";
}

// Every line gets "01: ", "02: ", ... in front.
inline const QByteArray kSequenceAction = R"(    <Item>
      <OpType>otLineTextInsert</OpType>
      <Checked>True</Checked>
      <ActionType>tatAction</ActionType>
      <FrameL>
        <TSimplePosData><OpPartType>optInsertLineTextOnPos</OpPartType><Pos>1</Pos>
          <PosType>octIndexFromStart</PosType></TSimplePosData>
      </FrameL>
      <FrameR>
        <TSequenceData>
          <OpPartType>optInsertLineTextSequenceOrdered</OpPartType>
          <Increment>1</Increment>
          <StartValue>MDE=</StartValue>
          <Suffix>OiA=</Suffix>
          <SequenceType>sqtOrdered</SequenceType>
          <SequenceFormat>seqNumber</SequenceFormat>
        </TSequenceData>
      </FrameR>
    </Item>
)";

// In the lines that hold the word "todo" (any letter case), every "x" is removed.
inline QByteArray LineFilterRemoveAction()
{
    const QByteArray conditions =
        "<TFilterItemList><Items><Item0><CompareType>cmpContainsStr</CompareType>"
        "<Value>VE9ETw==</Value><Flags>[rfIgnoreCase,rfWholeWordsOnly]</Flags></Item0></Items>"
        "</TFilterItemList>";
    return "    <Item><OpType>otLineFilter</OpType><Checked>True</Checked><ActionType>tatLineFilter</ActionType>\n"
           "      <FrameL><TLineFilterData><OpPartType>optLineFilter</OpPartType><OcrType>octAll</OcrType>"
           "<Values>"
           + conditions.toBase64()
           + "</Values></TLineFilterData></FrameL>\n"
             "      <Item><OpType>otLineTextRemove</OpType><Checked>True</Checked><ActionType>tatAction</ActionType>\n"
             "        <FrameL><TTextOcsData><OpPartType>optRemoveLineText</OpPartType><Text>eA==</Text>"
             "<IgnoreCase>False</IgnoreCase><OcrType>octAll</OcrType></TTextOcsData></FrameL></Item>\n"
             "    </Item>\n";
}

// The file is written in Windows-1252 without a mark.
inline const QByteArray kEncodingAction = R"(    <Item>
      <OpType>otChangeEncoding</OpType>
      <Checked>True</Checked>
      <ActionType>tatFileAction</ActionType>
      <FrameL><TEncodingData><OpPartType>optChangeEncoding</OpPartType><CodePage>1252</CodePage>
        <WriteBOM>False</WriteBOM></TEncodingData></FrameL>
    </Item>
)";

// The terms of column 1 of the CSV file become those of column 2.
inline QByteArray CsvAction(const QString& csvFile)
{
    return "    <Item><OpType>otTextCsvReplace</OpType><Checked>True</Checked><ActionType>tatAction</ActionType>\n"
           "      <FrameL><TCsvData><OpPartType>optCsv</OpPartType><FileName>"
           + Stored(csvFile)
           + "</FileName><DelimType>cdtSemicolon</DelimType>\n"
             // One line: "<V1>1</V1><V2>2</V2>".
             "        <ValuePairs>(TStringList)<DefinedProperties>"
             "FAAAADwAVgAxAD4AMQA8AC8AVgAxAD4APABWADIAPgAyADwALwBWADIAPgA=</DefinedProperties></ValuePairs>\n"
             "        <ReplaceFlags>[rfReplaceAll]</ReplaceFlags><IgnoreFirstRow>False</IgnoreFirstRow>"
             "</TCsvData></FrameL></Item>\n";
}

} // namespace pyrax::testing
