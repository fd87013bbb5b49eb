// The line-filter, area, filter-group, repeater, info, multi-replace and CSV
// frames beyond their round trip (frameroundtrip_test.cpp): the term pairs, a
// real CSV file and every line condition end to end.

#include "ui/frames/areafilterframe.h"
#include "ui/frames/areapart.h"
#include "ui/frames/csvframe.h"
#include "ui/frames/labelframe.h"
#include "ui/frames/linefilterframe.h"
#include "ui/frames/multireplace.h"
#include "ui/frames/repeaterframe.h"
#include "ui/frames/termeditor.h"
#include "ui/frames/termframetesting_test.h"
#include "ui/frames/textfilterframe.h"
#include "ui/shell/fakeservices_test.h"

#include "kit/buttons/textcheckbox.h"
#include "kit/edits/memo.h"
#include "kit/rowlists/linefilterlistview.h"
#include "kit/rowlists/spinlistview.h"
#include "runtime/storage/base64.h"
#include "runtime/storage/properties.h"
#include "testing/tempdir.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using C = TFrameClass;
using P = TOperationPartType;
using testing::Choose;
using testing::FrameOf;

// One condition per operator, plus a second one with a character type wherever the operator's row
// shows the character-type bar. Each condition goes through the frame and back and must keep every
// stored property and judge the sample lines exactly as the original does.
TEST(FilterFrames, LineFilterHandsEveryConditionKindThroughTheListViewToTheRuntime)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameLineFilter>(frames, P::optRemoveLinesByFilter);
    ASSERT_NE(frame, nullptr);
    TFilterItemList conditions;
    for (TCompareType op : LineFilterOperators()) {
        for (bool typeEntry : { false, true }) {
            if (typeEntry && !LineFilterRowParts(op, true).CharTypeBar)
                continue;
            conditions.Add(
                LineFilterItemOf({ op, typeEntry, TCharType::chtDigit, u"ab\r\n\u0151:"_s, !typeEntry, true }));
        }
    }
    // More than 12 conditions shows that the loop covered the operators and the character-type
    // variants.
    ASSERT_GT(conditions.Count(), 12);
    TLineFilterData stored;
    stored.FList = conditions;
    // EncodeValues fills FValues, which the frame's save must reproduce unchanged.
    stored.EncodeValues();
    frame->Load(stored);
    EXPECT_EQ(frame->FilterList()->Count(), conditions.Count()) << "one row per condition";

    TLineFilterData saved;
    frame->Save(saved);
    EXPECT_EQ(saved.FValues, stored.FValues);
    ASSERT_TRUE(saved.DecodeValues());
    ASSERT_EQ(saved.FList.Count(), conditions.Count());
    // Sample lines include a case variant, a non-Latin character with ":", an empty line and a
    // line with two words.
    const QStringList lines{ u"ab"_s, u"xab"_s, u"AB12"_s, u"7\u0151:"_s, u""_s, u"abc def"_s, u"9"_s };
    for (int i = 0; i < conditions.Count(); ++i) {
        SCOPED_TRACE(EnumToName(conditions[i].CompareType()).toStdString());
        EXPECT_EQ(StoredPropertyDifferences(saved.FList[i], conditions[i]), QStringList());
        TFilterItemList one;
        one.Add(TFilterItem::CreateAndAssign(saved.FList[i]));
        TFilterItemList original;
        original.Add(TFilterItem::CreateAndAssign(conditions[i]));
        for (const QString& line : lines)
            EXPECT_EQ(one.IsValidLine(line), original.IsValidLine(line)) << line.toStdString();
    }

    // A row read back is the runtime's condition: "Zeile beginnt mit" ab or cd.
    frame->Load(TLineFilterData());
    frame->FilterList()->Item(0)->SetFilterItem(
        *LineFilterItemOf({ TCompareType::cmpStartsStr, false, TCharType::chtDigit, u"ab\r\ncd"_s, false, false }));
    frame->Save(saved);
    ASSERT_TRUE(saved.DecodeValues());
    // "Abend" passes the "ab" condition, so this condition ignores case.
    EXPECT_TRUE(saved.FList.IsValidLine(u"Abend"_s));
    EXPECT_TRUE(saved.FList.IsValidLine(u"cdx"_s));
    EXPECT_FALSE(saved.FList.IsValidLine(u"xab"_s));
    // The occurrence type is left at its default, which is every matching line.
    EXPECT_EQ(saved.FOcrType, TOccurrenceType::octAll) << "all matching lines unless chosen";
}

TEST(FilterFrames, MultiReplaceKeepsEveryCharacterAndColonsOfItsTerms)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameMultiReplace>(frames, P::optMultiReplace);
    ASSERT_NE(frame, nullptr);
    // Typed: three old terms, one new one; characters without a Windows-1252
    // byte, a ":" inside a term, a term that is a bare ":".
    frame->OldMemo()->setText(u"Stra\u00dfe:Nr\r\n\u0151\u4e2d\u2713\r\n:"_s);
    frame->NewMemo()->setText(u"street\u20ac:no"_s);
    TStringListData saved;
    frame->Save(saved);
    // Old terms without a new line on the right get an empty new term.
    const QStringList expected{ TStringListData::PairToStr(u"Stra\u00dfe:Nr"_s, u"street\u20ac:no"_s),
                                TStringListData::PairToStr(u"\u0151\u4e2d\u2713"_s, {}),
                                TStringListData::PairToStr(u":"_s, {}) };
    EXPECT_EQ(saved.FList, expected);
    EXPECT_EQ(TermsOfPairLine(saved.FList[1]), std::pair(u"\u0151\u4e2d\u2713"_s, QString()));
    // A term with Windows-1252 bytes only is stored in them, as older lists are.
    EXPECT_EQ(saved.FList[0].section(u':', 0, 0), EncodeBase64Bytes(QByteArrayLiteral("Stra\xdf"
                                                                                      "e:Nr")));
    EXPECT_TRUE(DecodeBase64Bytes(saved.FList[1].section(u':', 0, 0)).startsWith("\xef\xbb\xbf"))
        << "others in UTF-8 behind its mark";

    // Stored in a profile and read back, the frame shows the same lines.
    std::unique_ptr<TSerData> copy = CreateSerData(P::optMultiReplace);
    AssignStoredProperties(*copy, saved);
    frame->Reset();
    frame->Load(*copy);
    EXPECT_EQ(TextWithCrLf(frame->OldMemo()->text()), u"Stra\u00dfe:Nr\r\n\u0151\u4e2d\u2713\r\n:"_s);
    EXPECT_EQ(MemoLines(frame->NewMemo()->text()), QStringList({ u"street\u20ac:no"_s, QString() }));
    TStringListData again;
    frame->Save(again);
    EXPECT_EQ(again.FList, expected);

    // And the action replaces by the pairs.
    testing::TFrameAction action(TOperationType::otTextMultiReplace, frame);
    frame->Reset();
    frame->OldMemo()->setText(u"a:b\r\n\u0151"_s);
    frame->NewMemo()->setText(u"\u4e2d\r\n:"_s);
    // Each old term is replaced by its new term, and the bare ":" survives as a new term.
    EXPECT_EQ(action.Preview(u"x a:b \u0151"_s), u"x \u4e2d :"_s);
}

TEST(FilterFrames, MemoLinesAndPairLinesFollowTheEditorLines)
{
    struct TCase {
        QString Text;
        QStringList Lines;
    };
    // A single trailing line break ends the last line without adding an empty one; a second break
    // adds one empty line; \n, \r and \r\n each split lines.
    const TCase cases[] = {
        { {}, {} },
        { u"a"_s, { u"a"_s } },
        { u"a\r\n"_s, { u"a"_s } },
        { u"a\r\n\r\n"_s, { u"a"_s, QString() } },
        { u"a\nb\rc"_s, { u"a"_s, u"b"_s, u"c"_s } },
        { u"\r\nb"_s, { QString(), u"b"_s } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MemoLines(c.Text), c.Lines) << c.Text.toStdString();
    // A stored term with a line break cannot be one editor line.
    EXPECT_EQ(TermsOfPairLine(TStringListData::PairToStr(u"a\r\nb"_s, u"c\nd"_s)), std::pair(u"a b"_s, u"c d"_s));
    // A damaged line without ":" is read as an old term alone.
    EXPECT_EQ(TermsOfPairLine(EncodeBase64(u"alt"_s)), std::pair(u"alt"_s, QString()));
}

TEST(FilterFrames, CsvFrameReadsARealFileWithAHeaderRow)
{
    testing::TTempDir folder;
    // Header row, then two rows of three ";"-separated columns; column 1 holds old terms and
    // column 2 holds new terms.
    const QString path = folder.writeFile(u"begriffe.csv"_s, "alt;neu;Notiz\r\nHaus;house;x\r\nBaum;tree;y\r\n");
    const testing::TEnglishLanguage english;
    testing::TFakeDesktop desktop;
    // The fake dialog answers the next open-file request with this path.
    desktop.Ui->OpenFiles = { path };
    TFrames frames;
    auto* frame = FrameOf<TFrameCsv>(frames, P::optCsv);
    ASSERT_NE(frame, nullptr);
    frame->Reset();
    EXPECT_EQ(frame->DelimiterButton()->TextId(), static_cast<int>(TCsvDelimType::cdtComma))
        << "English starts with a comma";

    // Counts the change reports from here on; a dialog choice must give exactly one.
    testing::TChangeReports reports;
    QTest::mouseClick(frame->OpenFileButton(), Qt::LeftButton);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(frame->FileNameEdit()->Text(), path);
    EXPECT_EQ(frame->DelimiterButton()->TextId(), static_cast<int>(TCsvDelimType::cdtSemicolon)) << "detected";
    EXPECT_TRUE(desktop.Answerer->Messages.isEmpty());
    EXPECT_TRUE(desktop.Ui->Asked.value(0).contains(u"*.csv"_s)) << desktop.Ui->Asked.value(0).toStdString();
    // The request's text holds the translated title, which shows that T() was applied to
    // kChooseCsvFile.
    EXPECT_TRUE(desktop.Ui->Asked.value(0).startsWith(u"open file: Choose CSV file in "_s))
        << "the dialog has a title in the program's language: " << desktop.Ui->Asked.value(0).toStdString();

    frame->IgnoreFirstRowBox()->click();
    // The frame's single column pair becomes old column 1 and new column 2.
    frame->ColumnList()->Last()->SetValue2(2);
    testing::TFrameAction action(TOperationType::otTextCsvReplace, frame);
    frame->Save(action.Left());
    const auto& csv = static_cast<const TCsvData&>(action.Left());
    EXPECT_EQ(csv.FValuePairs, QStringList{ TCsvData::ValuesToStr(1, 2) });
    ASSERT_TRUE(LoadCsvTerms(csv).Ok());
    // "alt" stays unchanged because the ignored first row gives no pair.
    EXPECT_EQ(action.Preview(u"alt Haus Baum"_s), u"alt house tree"_s) << "the header row is no pair";

    // A file no delimiter splits: the user is told, the delimiter stays.
    desktop.Ui->OpenFiles = { folder.writeFile(u"eine.csv"_s, "nur ein Wert\r\n") };
    frame->OpenFileButton()->click();
    EXPECT_EQ(desktop.Answerer->Messages.size(), 1);
    EXPECT_TRUE(desktop.Answerer->Messages.value(0).contains(u"eine.csv"_s));
    EXPECT_EQ(frame->DelimiterButton()->TextId(), static_cast<int>(TCsvDelimType::cdtSemicolon));
    // Cancelled: nothing changes.
    desktop.Ui->OpenFiles.clear();
    // Takes the reports made so far, so the next count covers only the cancelled dialog.
    reports.Take();
    frame->OpenFileButton()->click();
    EXPECT_EQ(reports.Take(), 0);
    EXPECT_TRUE(frame->FileNameEdit()->Text().endsWith(u"eine.csv"_s));
}

TEST(FilterFrames, CsvFrameColumnsAndOwnDelimiter)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameCsv>(frames, P::optLineTextCsv);
    ASSERT_NE(frame, nullptr);
    TCsvData stored;
    // A tab delimiter with an own text of "#" stored next to it.
    stored.FValuePairs = { TCsvData::ValuesToStr(3, 4), TCsvData::ValuesToStr(7, 8) };
    stored.FDelimType = TCsvDelimType::cdtTab;
    stored.FOtherDelim = u"#"_s;
    frame->Load(stored);
    EXPECT_EQ(frame->ColumnList()->Count(), 2);
    EXPECT_FALSE(IsShown(frame->OtherDelimiterEdit()));
    // LoadData takes the own text only for cdtOther, so with tab the edit stays empty and hidden.
    EXPECT_TRUE(frame->OtherDelimiterEdit()->Text().isEmpty()) << "shown only for an own delimiter";
    Choose(frame->DelimiterButton(), TCsvDelimType::cdtOther);
    // Choosing cdtOther shows the edit through UpdateVisibility.
    EXPECT_TRUE(IsShown(frame->OtherDelimiterEdit()));

    // A pair that is not two numbers empties the list.
    stored.FValuePairs = { TCsvData::ValuesToStr(3, 4), u"<V1>x</V1><V2>2</V2>"_s, TCsvData::ValuesToStr(5, 6) };
    frame->Load(stored);
    EXPECT_EQ(frame->ColumnList()->Count(), 1);
    // The unreadable second pair clears the list back to one row with first value 1, so (3,4) is
    // lost and (5,6) is never read.
    EXPECT_EQ(frame->ColumnList()->Last()->Value1(), 1);
}

TEST(FilterFrames, AreaPartShowsWhatItsConditionNeeds)
{
    TFrames frames;
    auto* frame = FrameOf<TFrameAreaFilter>(frames, P::optSwapLinesRangeByText);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->RepetitionShown());
    frame->Reset();
    TFrameAreaPart* part = frame->BeginPart();
    // With the default condition the line-text panel is hidden.
    EXPECT_FALSE(IsShown(part->LineTextEdit()->parentWidget())) << "a line number has no text";
    EXPECT_EQ(part->NumberLabel()->text(), u"Zeile Nr.:"_s);
    testing::TypeInto(part->NumberEdit(), 5);
    Choose(part->OcrTypeButton(), TOccurrenceType::octIndexFromEnd);
    Choose(part->ConditionButton(), TWorkAreaRestriction::warLineMatchesRegex);
    // Changing the condition sets the number back to 1 and the occurrence type back to its first
    // id.
    EXPECT_EQ(part->NumberEdit()->Value(), 1) << "another condition starts at the first line";
    EXPECT_EQ(part->OcrTypeButton()->TextId(), 0);
    EXPECT_EQ(part->NumberLabel()->text(), u"Vorkommen Nr.:"_s);
    EXPECT_TRUE(IsShown(part->CaseBox()));
    EXPECT_FALSE(IsShown(part->WholeWordsBox()));
    Choose(part->ConditionButton(), TWorkAreaRestriction::warLineIsEmpty);
    EXPECT_FALSE(IsShown(part->LineTextEdit()->parentWidget()));

    // The repetition is saved also where its page is hidden.
    TAreaFilterData stored;
    stored.FRepetition = TWorkAreaRepetition::warXTimes;
    stored.FRepetitionCount = 9;
    frame->Load(stored);
    TAreaFilterData saved;
    frame->Save(saved);
    EXPECT_EQ(saved.FRepetition, TWorkAreaRepetition::warXTimes);
    EXPECT_EQ(saved.FRepetitionCount, 9);
}

TEST(FilterFrames, FilterGroupsRepeaterAndInfoKeepTheirRules)
{
    TFrames frames;
    auto* text = FrameOf<TFrameTextFilter>(frames, P::optTextFilter);
    ASSERT_NE(text, nullptr);
    TTextFilterData stored;
    stored.FText = u"Wort"_s;
    stored.FWholeWords = true;
    text->Load(stored);
    Choose(text->CompareButton(), TCompareType::cmpIsEmpty);
    EXPECT_FALSE(IsShown(text->TermEditor()));
    TTextFilterData saved;
    text->Save(saved);
    // cmpIsEmpty hides the term editor but keeps the typed term in the saved data.
    EXPECT_EQ(saved.FText, u"Wort"_s) << "a hidden term stays in the settings";
    Choose(text->CompareButton(), TCompareType::cmpMatchesRegex);
    text->Save(saved);
    // Switching to a regex comparison clears whole words on save.
    EXPECT_FALSE(saved.FWholeWords) << "a pattern has no whole words";

    EXPECT_EQ(VariableFilterCaption(0, {}), u"Variable  1"_s);
    // The number is the index plus one, after two spaces, and a name follows in parentheses.
    EXPECT_EQ(VariableFilterCaption(11, u"Datum"_s), u"Variable  12 (Datum)"_s);

    auto* repeater = FrameOf<TFrameRepeater>(frames, P::optRepeater);
    ASSERT_NE(repeater, nullptr);
    TRepetitionData repetition;
    repetition.FRepetitionCount = 40;
    repeater->Load(repetition);
    repeater->RepeatWhileButton()->click();
    repeater->AllowNoChangesBox()->click();
    repeater->Save(repetition);
    EXPECT_EQ(repetition.FRepetitionType, TActionRepetitionType::artRepeatWhile);
    // With "repeat while" chosen, the saved count is 1 whatever was loaded, and the allowed number
    // of unchanged runs is 0 after the box click.
    EXPECT_EQ(repetition.FRepetitionCount, 1);
    EXPECT_EQ(repetition.FAllowedNumberOfNoChanges, 0);

    auto* label = FrameOf<TFrameLabel>(frames, P::optRemoveLinesDuplicates);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->SentenceLabel()->text(), u"sämtliche Zeilenduplikate werden entfernt"_s);
    // Every part whose frame recipe is the label class must have a non-empty sentence.
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const auto part = static_cast<P>(ordinal);
        if (FrameRecipeOf(part) && FrameRecipeOf(part)->Class == C::fcLabel) {
            EXPECT_FALSE(LabelFrameSentence(part).isEmpty()) << ordinal;
        }
    }
}

} // namespace
} // namespace pyrax
