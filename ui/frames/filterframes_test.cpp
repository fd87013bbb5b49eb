// The line-filter, area, filter-group, repeater, info, multi-replace and CSV
// frames: every part type's reset state, a load and save round trip into an
// object whose other values must survive, one change report per user change;
// then the term pairs, a real CSV file and every line condition end to end.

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
#include "ui/main/fakeservices_test.h"

#include "engine/operations/serdatasample_test.h"
#include "kit/linefilterlistview.h"
#include "kit/memo.h"
#include "kit/spinlistview.h"
#include "kit/textcheckbox.h"
#include "runtime/storage/base64.h"
#include "runtime/storage/properties.h"
#include "testing/tempdir.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using C = TFrameClass;
using P = TOperationPartType;
using testing::Choose;
using testing::FrameOf;

template <class TData>
TData& As(TSerData& data)
{
    return static_cast<TData&>(data);
}

// Conditions as the rows make them, so that a row shows them unchanged.
TFilterItemList Conditions(std::initializer_list<TLineFilterRowValues> rows)
{
    TFilterItemList list;
    for (const TLineFilterRowValues& row : rows)
        list.Add(LineFilterItemOf(row));
    return list;
}

QString EncodedConditions(const TFilterItemList& list)
{
    TLineFilterData data;
    data.FList = list;
    data.EncodeValues();
    return data.FValues;
}

enum class TOcr { None, Simple, Full };

TOcr OcrOf(P part)
{
    if (part == P::optLineFilter)
        return TOcr::None;
    if (part == P::optMoveLinesToBeforeLineByFilter || part == P::optMoveLinesToAfterLineByFilter)
        return TOcr::Simple;
    return TOcr::Full;
}

TWorkAreaRestrictionInfo Border(TWorkAreaRestriction restriction, const QString& value, bool ignoreCase,
                                bool wholeWords, TOccurrenceType type, int index, TVertDirection direction, int shift)
{
    TWorkAreaRestrictionInfo info;
    info.FRestriction = restriction;
    info.FValue = value;
    info.FIgnoreCase = ignoreCase;
    info.FWholeWords = wholeWords;
    info.FOcrType = type;
    info.FOcrIndex = index;
    info.FAdjustmentInfo.FVertDirection = direction;
    info.FAdjustmentInfo.FValue = shift;
    return info;
}

// What a frame class shows: its reset state as changes to a new data object,
// the values a test loads, the stored properties it leaves alone, a fix of
// the sample where its value equals the loaded one, and one user change
// with the number of reports it must give.
struct TFrameCase {
    C Class;
    std::function<void(TSerData&, P)> ResetState;
    std::function<void(TSerData&, P)> Loaded;
    std::function<QStringList(P)> Unmapped;
    std::function<void(TSerData&, P)> FixSentinel;
    std::function<void(TSettingsFrame*)> UserChange;
    int Reports = 1;
};

void Nothing(TSerData&, P)
{
}

const std::vector<TFrameCase>& FrameCases()
{
    static const std::vector<TFrameCase> cases = {
        { C::fcLineFilter,
          [](TSerData& data, P part) {
              auto& filter = As<TLineFilterData>(data);
              filter.FValues = EncodedConditions(Conditions({ TLineFilterRowValues{} }));
              if (OcrOf(part) == TOcr::Simple)
                  filter.FOcrType = TOccurrenceType::octIndexFromStart;
          },
          [](TSerData& data, P) {
              auto& filter = As<TLineFilterData>(data);
              filter.FValues = EncodedConditions(
                  Conditions({ { TCompareType::cmpStartsStr, false, TCharType::chtDigit, u"ab\r\nc:d"_s, true, true },
                               { TCompareType::cmpEndsNotStr, true, TCharType::chtUpper, {}, false, false } }));
              filter.FOcrType = TOccurrenceType::octIndexFromStart;
              filter.FOcrIndex = 3;
          },
          [](P part) {
              return OcrOf(part) == TOcr::None ? QStringList{ u"OcrType"_s, u"OcrIndex"_s } : QStringList{};
          },
          Nothing, [](TSettingsFrame* frame) { static_cast<TFrameLineFilter*>(frame)->FilterList()->AddItem(); } },
        { C::fcAreaFilter, Nothing,
          [](TSerData& data, P) {
              auto& area = As<TAreaFilterData>(data);
              area.FStartInfo.Assign(Border(TWorkAreaRestriction::warLineContains, u"Kopf:"_s, false, true,
                                            TOccurrenceType::octIndexFromEnd, 2, TVertDirection::vdDown, 3));
              area.FEndInfo.Assign(Border(TWorkAreaRestriction::warLineMatchesRegex, u"^x+"_s, true, false,
                                          TOccurrenceType::octIndexFromStart, 4, TVertDirection::vdUp, 5));
              area.FRepetition = TWorkAreaRepetition::warAll;
              area.FRepetitionCount = 6;
          },
          [](P) { return QStringList{}; }, Nothing,
          [](TSettingsFrame* frame) {
              Choose(static_cast<TFrameAreaFilter*>(frame)->BeginPart()->ConditionButton(),
                     TWorkAreaRestriction::warLineIsEmpty);
          } },
        { C::fcTextFilter, Nothing,
          [](TSerData& data, P) {
              auto& filter = As<TTextFilterData>(data);
              filter.FCompareType = TCompareType::cmpStartsNotStr;
              filter.FText = u"eins\r\nzwei"_s;
              filter.FIgnoreCase = false;
              filter.FWholeWords = true;
          },
          [](P) { return QStringList{ u"VarIndex"_s }; },
          [](TSerData& data, P) {
              As<TTextFilterData>(data).FCompareObjectType = TTextFilterData::TCompareObjectType::cotVariable;
          },
          [](TSettingsFrame* frame) {
              Choose(static_cast<TFrameTextFilter*>(frame)->CompareButton(), TCompareType::cmpIsEmpty);
          } },
        { C::fcVariableFilter,
          [](TSerData& data, P) {
              As<TTextFilterData>(data).FCompareObjectType = TTextFilterData::TCompareObjectType::cotVariable;
          },
          [](TSerData& data, P) {
              auto& filter = As<TTextFilterData>(data);
              filter.FCompareObjectType = TTextFilterData::TCompareObjectType::cotVariable;
              filter.FCompareType = TCompareType::cmpMatchesRegex;
              filter.FText = u"^a.c$"_s;
              filter.FIgnoreCase = false;
              filter.FVarIndex = 7;
          },
          [](P) { return QStringList{}; },
          [](TSerData& data, P) {
              As<TTextFilterData>(data).FCompareObjectType = TTextFilterData::TCompareObjectType::cotText;
              As<TTextFilterData>(data).FVarIndex = 2;
          },
          [](TSettingsFrame* frame) { Choose(static_cast<TFrameVariableFilter*>(frame)->VariableButton(), 19); } },
        { C::fcRepeater, Nothing,
          [](TSerData& data, P) {
              auto& repeat = As<TRepetitionData>(data);
              repeat.FRepetitionType = TActionRepetitionType::artRepeatFor;
              repeat.FRepetitionCount = 5;
              repeat.FAllowedNumberOfNoChanges = 7;
          },
          [](P) { return QStringList{}; }, Nothing,
          [](TSettingsFrame* frame) { static_cast<TFrameRepeater*>(frame)->RepeatWhileButton()->click(); } },
        { C::fcLabel, Nothing, Nothing, [](P) { return QStringList{}; }, Nothing, [](TSettingsFrame*) {}, 0 },
        { C::fcMultiReplace, Nothing,
          [](TSerData& data, P) {
              auto& pairs = As<TStringListData>(data);
              pairs.FList = { TStringListData::PairToStr(u"a:b"_s, u"\u0151\u20ac"_s),
                              TStringListData::PairToStr(u"x"_s, {}) };
              pairs.FReplaceFlags = { TReplaceFlag::rfReplaceAll, TReplaceFlag::rfWholeWordsOnly };
          },
          [](P) { return QStringList{}; },
          [](TSerData& data, P) {
              As<TStringListData>(data).FReplaceFlags = { TReplaceFlag::rfIgnoreCase,
                                                          TReplaceFlag::rfReplaceFirstOfAll };
          },
          [](TSettingsFrame* frame) { static_cast<TFrameMultiReplace*>(frame)->CaseBox()->SetChecked(false); } },
        { C::fcCsv, [](TSerData& data, P) { As<TCsvData>(data).FValuePairs = { TCsvData::ValuesToStr(1, 1) }; },
          [](TSerData& data, P) {
              auto& csv = As<TCsvData>(data);
              csv.FFileName = u"/daten/begriffe.csv"_s;
              csv.FDelimType = TCsvDelimType::cdtOther;
              csv.FOtherDelim = u"|"_s;
              csv.FValuePairs = { TCsvData::ValuesToStr(2, 3), TCsvData::ValuesToStr(5, 1) };
              csv.FReplaceFlags = { TReplaceFlag::rfReplaceAll, TReplaceFlag::rfWholeWordsOnly };
              csv.FIgnoreFirstRow = true;
          },
          [](P) { return QStringList{}; },
          [](TSerData& data, P) {
              As<TCsvData>(data).FReplaceFlags = { TReplaceFlag::rfIgnoreCase, TReplaceFlag::rfReplaceFirstOfAll };
              As<TCsvData>(data).FDelimType = TCsvDelimType::cdtTab;
          },
          [](TSettingsFrame* frame) { static_cast<TFrameCsv*>(frame)->IgnoreFirstRowBox()->click(); } },
    };
    return cases;
}

// The names of `names` that are in `within`.
QStringList Among(const QStringList& names, const QStringList& within)
{
    QStringList found;
    for (const QString& name : names) {
        if (within.contains(name) || within.contains(name.section(u'.', 0, 0)))
            found << name;
    }
    return found;
}

TEST(FilterFrames, EveryPartTypeResetsLoadsSavesAndReportsByItsMapping)
{
    TFrames frames;
    int covered = 0;
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const auto part = static_cast<P>(ordinal);
        const std::optional<TFrameRecipe> recipe = FrameRecipeOf(part);
        if (!recipe)
            continue;
        const auto found = std::find_if(FrameCases().begin(), FrameCases().end(),
                                        [&](const TFrameCase& c) { return c.Class == recipe->Class; });
        if (found == FrameCases().end())
            continue;
        const TFrameCase& frameCase = *found;
        ++covered;
        SCOPED_TRACE(GetOpPartTypeName(part).toStdString());
        TSettingsFrame* frame = frames.Frame(part);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(QString::fromLatin1(frame->metaObject()->className()).section(u':', -1),
                  FrameClassName(recipe->Class));
        testing::TChangeReports reports;

        frame->Reset();
        std::unique_ptr<TSerData> saved = CreateSerData(part);
        frame->Save(*saved);
        std::unique_ptr<TSerData> expected = CreateSerData(part);
        frameCase.ResetState(*expected, part);
        expected->FOpPartType = part;
        EXPECT_EQ(StoredPropertyDifferences(*saved, *expected), QStringList()) << "after Reset";

        // Loaded, then saved over a sample: the mapped values come back, the
        // others keep the sample's.
        std::unique_ptr<TSerData> loaded = CreateSerData(part);
        frameCase.Loaded(*loaded, part);
        frame->Load(*loaded);
        std::unique_ptr<TSerData> target = CreateSerData(part);
        testing::FillSample(*target);
        frameCase.FixSentinel(*target, part);
        // Where the sample happens to hold the loaded value, a value beside it.
        for (const QString& name : target->GetPropertiesToSerialize()) {
            const QString value = GetPropertyText(*target, name);
            if (name == u"OpPartType" || value.isEmpty() || value != GetPropertyText(*loaded, name))
                continue;
            if (value == u"True" || value == u"False")
                SetPropertyText(*target, name, value == u"True" ? u"False"_s : u"True"_s);
            else if (bool isNumber = false; value.toInt(&isNumber), isNumber)
                SetPropertyText(*target, name, QString::number(value.toInt() + 40));
            else if (!value.startsWith(u"["))
                SetPropertyText(*target, name, value + u"\u2020"_s);
        }
        const std::unique_ptr<TSerData> sample = CreateSerData(part);
        AssignStoredProperties(*sample, *target);
        const QStringList unmapped = frameCase.Unmapped(part);
        const QStringList sampleDiffers = StoredPropertyDifferences(*sample, *loaded);
        frame->Save(*target);
        target->FOpPartType = loaded->FOpPartType;
        EXPECT_EQ(StoredPropertyDifferences(*target, *loaded), Among(sampleDiffers, unmapped));
        for (const QString& name : loaded->GetPropertiesToSerialize()) {
            if (name != u"OpPartType" && !unmapped.contains(name)) {
                EXPECT_FALSE(Among(sampleDiffers, { name }).isEmpty())
                    << name.toStdString() << ": the sample cannot tell";
            }
        }
        EXPECT_EQ(reports.Count(), 0) << "Load and Reset report nothing";

        frameCase.UserChange(frame);
        EXPECT_EQ(reports.Take(), frameCase.Reports) << "one user change";
    }
    EXPECT_EQ(covered, 10 + 11 + 1 + 1 + 1 + 14 + 2 + 2);
}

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
    ASSERT_GT(conditions.Count(), 12);
    TLineFilterData stored;
    stored.FList = conditions;
    stored.EncodeValues();
    frame->Load(stored);
    EXPECT_EQ(frame->FilterList()->Count(), conditions.Count()) << "one row per condition";

    TLineFilterData saved;
    frame->Save(saved);
    EXPECT_EQ(saved.FValues, stored.FValues);
    ASSERT_TRUE(saved.DecodeValues());
    ASSERT_EQ(saved.FList.Count(), conditions.Count());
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
    EXPECT_TRUE(saved.FList.IsValidLine(u"Abend"_s));
    EXPECT_TRUE(saved.FList.IsValidLine(u"cdx"_s));
    EXPECT_FALSE(saved.FList.IsValidLine(u"xab"_s));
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
    EXPECT_EQ(action.Preview(u"x a:b \u0151"_s), u"x \u4e2d :"_s);
}

TEST(FilterFrames, MemoLinesAndPairLinesFollowTheEditorLines)
{
    struct TCase {
        QString Text;
        QStringList Lines;
    };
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
    const QString path = folder.writeFile(u"begriffe.csv"_s, "alt;neu;Notiz\r\nHaus;house;x\r\nBaum;tree;y\r\n");
    const testing::TEnglishLanguage english;
    testing::TFakeDesktop desktop;
    desktop.Ui->OpenFiles = { path };
    TFrames frames;
    auto* frame = FrameOf<TFrameCsv>(frames, P::optCsv);
    ASSERT_NE(frame, nullptr);
    frame->Reset();
    EXPECT_EQ(frame->DelimiterButton()->TextId(), static_cast<int>(TCsvDelimType::cdtComma))
        << "English starts with a comma";

    testing::TChangeReports reports;
    QTest::mouseClick(frame->OpenFileButton(), Qt::LeftButton);
    EXPECT_EQ(reports.Take(), 1);
    EXPECT_EQ(frame->FileNameEdit()->Text(), path);
    EXPECT_EQ(frame->DelimiterButton()->TextId(), static_cast<int>(TCsvDelimType::cdtSemicolon)) << "detected";
    EXPECT_TRUE(desktop.Answerer->Messages.isEmpty());
    EXPECT_TRUE(desktop.Ui->Asked.value(0).contains(u"*.csv"_s)) << desktop.Ui->Asked.value(0).toStdString();
    EXPECT_TRUE(desktop.Ui->Asked.value(0).startsWith(u"open file: Choose CSV file in "_s))
        << "the dialog has a title in the program's language: " << desktop.Ui->Asked.value(0).toStdString();

    frame->IgnoreFirstRowBox()->click();
    frame->ColumnList()->Last()->SetValue2(2);
    testing::TFrameAction action(TOperationType::otTextCsvReplace, frame);
    frame->Save(action.Left());
    const auto& csv = static_cast<const TCsvData&>(action.Left());
    EXPECT_EQ(csv.FValuePairs, QStringList{ TCsvData::ValuesToStr(1, 2) });
    ASSERT_TRUE(LoadCsvTerms(csv).Ok());
    EXPECT_EQ(action.Preview(u"alt Haus Baum"_s), u"alt house tree"_s) << "the header row is no pair";

    // A file no delimiter splits: the user is told, the delimiter stays.
    desktop.Ui->OpenFiles = { folder.writeFile(u"eine.csv"_s, "nur ein Wert\r\n") };
    frame->OpenFileButton()->click();
    EXPECT_EQ(desktop.Answerer->Messages.size(), 1);
    EXPECT_TRUE(desktop.Answerer->Messages.value(0).contains(u"eine.csv"_s));
    EXPECT_EQ(frame->DelimiterButton()->TextId(), static_cast<int>(TCsvDelimType::cdtSemicolon));
    // Cancelled: nothing changes.
    desktop.Ui->OpenFiles.clear();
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
    stored.FValuePairs = { TCsvData::ValuesToStr(3, 4), TCsvData::ValuesToStr(7, 8) };
    stored.FDelimType = TCsvDelimType::cdtTab;
    stored.FOtherDelim = u"#"_s;
    frame->Load(stored);
    EXPECT_EQ(frame->ColumnList()->Count(), 2);
    EXPECT_FALSE(IsShown(frame->OtherDelimiterEdit()));
    EXPECT_TRUE(frame->OtherDelimiterEdit()->Text().isEmpty()) << "shown only for an own delimiter";
    Choose(frame->DelimiterButton(), TCsvDelimType::cdtOther);
    EXPECT_TRUE(IsShown(frame->OtherDelimiterEdit()));

    // A pair that is not two numbers empties the list.
    stored.FValuePairs = { TCsvData::ValuesToStr(3, 4), u"<V1>x</V1><V2>2</V2>"_s, TCsvData::ValuesToStr(5, 6) };
    frame->Load(stored);
    EXPECT_EQ(frame->ColumnList()->Count(), 1);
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
    EXPECT_FALSE(IsShown(part->LineTextEdit()->parentWidget())) << "a line number has no text";
    EXPECT_EQ(part->NumberLabel()->text(), u"Zeile Nr.:"_s);
    testing::TypeInto(part->NumberEdit(), 5);
    Choose(part->OcrTypeButton(), TOccurrenceType::octIndexFromEnd);
    Choose(part->ConditionButton(), TWorkAreaRestriction::warLineMatchesRegex);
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
    EXPECT_EQ(saved.FText, u"Wort"_s) << "a hidden term stays in the settings";
    Choose(text->CompareButton(), TCompareType::cmpMatchesRegex);
    text->Save(saved);
    EXPECT_FALSE(saved.FWholeWords) << "a pattern has no whole words";

    EXPECT_EQ(VariableFilterCaption(0, {}), u"Variable  1"_s);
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
    EXPECT_EQ(repetition.FRepetitionCount, 1);
    EXPECT_EQ(repetition.FAllowedNumberOfNoChanges, 0);

    auto* label = FrameOf<TFrameLabel>(frames, P::optRemoveLinesDuplicates);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->SentenceLabel()->text(), u"sämtliche Zeilenduplikate werden entfernt"_s);
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const auto part = static_cast<P>(ordinal);
        if (FrameRecipeOf(part) && FrameRecipeOf(part)->Class == C::fcLabel) {
            EXPECT_FALSE(LabelFrameSentence(part).isEmpty()) << ordinal;
        }
    }
}

} // namespace
} // namespace pyrax
