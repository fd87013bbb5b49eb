/*
 * Drives a shown TVYXFilter through its public API and through simulated clicks, menu triggers and
 * wheel events. The tests check which editors each property kind and operator shows, and that
 * criteria written with SetFilterItemList or LoadFromStringList read back field for field. They
 * also check when Change is raised and how deleting and adding rows settle. Every test starts from
 * the fixture's view: six properties, a delimiter and a reset entry, sokName as the default
 * property, one row, a fixed size and a pinned DPI. The tests check deletions and additions only
 * after RunPendingEvents.
 */
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/lvbutton.h"
#include "kit/edits/edit.h"
#include "kit/edits/spinedit.h"
#include "kit/panels/label.h"
#include "kit/rowlists/filterlistview.h"
#include "kit/rowlists/filterrowitems.h"
#include "runtime/fileprops/date.h"
#include "runtime/system/translation.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QWheelEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTimeEdit>

namespace pyrax {
namespace {

using testing::RunPendingEvents;

using C = TCompareType;
using P = TFileProperty;

// Size unit and character type default to byte and digit, so each case names only the fields its
// compare uses; the round-trip test still checks them all, so the defaults must also read back
// unchanged.
fileprops::TFilterItem Criterion(P property, C type, const QString& text = {}, TSizeUnit unit = TSizeUnit::suByte,
                                 TCharType charType = TCharType::chtDigit)
{
    fileprops::TFilterItem item;
    item.SetFileProperty(property);
    item.SetCompareType(type);
    item.SetText(text);
    item.SetSizeUnit(unit);
    item.SetCharType(charType);
    return item;
}

class FilterListView : public ::testing::Test {
protected:
    // The entries are filled before UpdateLanguage because rows copy DataList only when they are
    // made or relabelled; a row made earlier would keep an empty list.
    void SetUp() override
    {
        // What the file filter window gives: properties, a separator, the reset entry.
        for (P p :
             { P::sokName, P::sokExtension, P::sokSize, P::sokModificationDate, P::sokImageWidth, P::sokIsFolder })
            view.DataList().Add(static_cast<int>(p), GetFilePropertyName(p));
        view.DataList().AddDelimiter();
        // The reset entry uses ID 0 and sits after the delimiter, so the property ordinals above
        // it keep their place at indexes 0 to 5, which the UpdateLanguage test relies on when it
        // renames entry 0.
        view.DataList().Add(0, QStringLiteral("Zurücksetzen")).CbText = QStringLiteral("Wählen...");
        view.ItemSettings().DefaultTextId = static_cast<int>(P::sokName);
        // After Clear the view holds one row (the first test asserts the count of 1), which shows
        // the DefaultTextId set on the line above.
        view.Clear();
        view.UpdateLanguage();
        view.resize(460, 400);
        // Only a shown view lays out its rows, so heights, positions, hidden states and the scroll
        // bar below would mean nothing before this.
        ASSERT_TRUE(testing::ShowAndWait(&view));
    }

    TFilterListItem* Row(int i = 0) const { return view.Item(i); }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4)); }
    // TFilterItemList owns its items through unique_ptr, so each value is copied into a new heap
    // item before the list is handed to the view in one SetFilterItemList call.
    void Load(std::initializer_list<fileprops::TFilterItem> items)
    {
        fileprops::TFilterItemList list;
        for (const fileprops::TFilterItem& item : items)
            list.Add(std::make_unique<fileprops::TFilterItem>(item));
        view.SetFilterItemList(list);
    }

    // Pixel checks such as the row height of 89 and the 10-pixel gap between rows depend on this
    // DPI staying the same on every machine.
    testing::TPinnedDpi dpi{ 115 };
    TVYXFilter view;
};

TEST_F(FilterListView, ANewRowShowsTheDefaultPropertyWithContains)
{
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(Row()->CriteriaTextId(), static_cast<int>(P::sokName));
    EXPECT_EQ(Row()->CompareTextId(), static_cast<int>(C::cmpContainsStr));
    EXPECT_EQ(Row()->OperatorLink()->Caption(), QStringLiteral("Enthält"));
    EXPECT_FALSE(Row()->TextEdit()->isHidden());
    EXPECT_FALSE(Row()->TextOrTypeLink()->isHidden());
    EXPECT_TRUE(Row()->ShowDelBtn()) << "a single criterion keeps its delete button to reset it";
    // The height holds only at the fixture's pinned DPI and fixed view size; changing either means
    // re-deriving this value.
    EXPECT_EQ(Row()->height(), 89);
}

TEST_F(FilterListView, EveryPropertyKindShownAndReadBackUnchanged)
{
    // One case per editor the row can show: text, character type, emptiness, regex, number with
    // unit, size with unit (including a value beyond 32 bits), date and time, and a yes/no
    // property.
    const fileprops::TFilterItem cases[] = {
        Criterion(P::sokName, C::cmpContainsStr, QStringLiteral("report|draft")),
        Criterion(P::sokExtension, C::cmpIsEqualToStr, QStringLiteral("txt")),
        Criterion(P::sokName, C::cmpStartsNotType, {}, TSizeUnit::suByte, TCharType::chtUpper),
        Criterion(P::sokName, C::cmpIsNotEmpty),
        Criterion(P::sokName, C::cmpMatchesRegex, QStringLiteral("^a.*\\.log$")),
        Criterion(P::sokImageWidth, C::cmpGreaterThanOrEqual, QStringLiteral("1920")),
        Criterion(P::sokSize, C::cmpGreaterThan, QStringLiteral("2"), TSizeUnit::suMegaByte),
        Criterion(P::sokSize, C::cmpLessThan, QStringLiteral("5000000000")),
        Criterion(P::sokSize, C::cmpIsUnequal, QStringLiteral("7"), TSizeUnit::suTeraByte),
        Criterion(P::sokModificationDate, C::cmpLessThanOrEqual, QStringLiteral("20240305T140709")),
        Criterion(P::sokModificationDate, C::cmpIsEqual, QStringLiteral("01000101T000000")),
        Criterion(P::sokIsFolder, C::cmpUnknown),
    };
    fileprops::TFilterItemList list;
    for (const fileprops::TFilterItem& item : cases) {
        auto copy = std::make_unique<fileprops::TFilterItem>(item);
        // IgnoreCase and WholeWordsOnly have no control in the row and are kept aside. Alternating
        // them proves both are carried through: row 0 gets true and true, row 1 false and false,
        // row 2 true and false, row 3 false and true.
        copy->SetIgnoreCase(list.Count() % 2 == 0);
        copy->SetWholeWordsOnly(list.Count() % 3 == 0);
        list.Add(std::move(copy));
    }
    view.SetFilterItemList(list);
    ASSERT_EQ(view.Count(), list.Count());
    const fileprops::TFilterItemList& back = view.FilterItemList();
    ASSERT_EQ(back.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const fileprops::TFilterItem& in = list.Item(i);
        const fileprops::TFilterItem& out = back.Item(i);
        // The case index and the compare type's enum name label every failure, so a broken kind
        // can be found without counting rows.
        const std::string name = std::to_string(i) + " " + EnumToName(in.CompareType()).toStdString();
        EXPECT_EQ(out.FileProperty(), in.FileProperty()) << name;
        EXPECT_EQ(out.CompareType(), in.CompareType()) << name;
        EXPECT_EQ(out.Text(), in.Text()) << name;
        EXPECT_EQ(out.SizeUnit(), in.SizeUnit()) << name;
        EXPECT_EQ(out.CharType(), in.CharType()) << name;
        EXPECT_EQ(out.IgnoreCase(), in.IgnoreCase()) << name;
        EXPECT_EQ(out.WholeWordsOnly(), in.WholeWordsOnly()) << name;
    }
}

TEST_F(FilterListView, ASizeShowsItsNumberAndUnitEvenBeyondFourGigabytes)
{
    Load({ Criterion(P::sokSize, C::cmpGreaterThan, QStringLiteral("2"), TSizeUnit::suMegaByte),
           Criterion(P::sokSize, C::cmpGreaterThan, QStringLiteral("5000000000")) });
    EXPECT_EQ(Row(0)->NumberEdit()->Value64(), 2);
    EXPECT_FALSE(Row(0)->SizeUnitButton()->isHidden());
    EXPECT_EQ(Row(0)->SizeUnitButton()->ShownText(), QStringLiteral("MB"));
    EXPECT_TRUE(Row(0)->UnitLabel()->isHidden());
    EXPECT_TRUE(Row(0)->TextEdit()->isHidden());
    // 5'000'000'000 does not fit in 32 bits, so both the 64-bit value and the edit's plain text
    // are checked; the text also shows that no group separators are inserted.
    EXPECT_EQ(Row(1)->NumberEdit()->Value64(), 5'000'000'000);
    EXPECT_EQ(Row(1)->NumberEdit()->Edit()->text(), QStringLiteral("5000000000"));
    EXPECT_EQ(Row(1)->SizeUnitButton()->Items().Count(), 5) << "byte to terabyte";
}

TEST_F(FilterListView, ANumberShowsThePropertysUnit)
{
    Load({ Criterion(P::sokImageWidth, C::cmpLessThan, QStringLiteral("640")) });
    EXPECT_FALSE(Row()->UnitLabel()->isHidden());
    EXPECT_EQ(Row()->UnitLabel()->Caption(), QStringLiteral("Pixel"));
    EXPECT_TRUE(Row()->SizeUnitButton()->isHidden());
    EXPECT_EQ(Row()->NumberEdit()->Value64(), 640);
}

TEST_F(FilterListView, AYesNoPropertyShowsNeitherOperatorNorValue)
{
    Load({ Criterion(P::sokIsFolder, C::cmpUnknown) });
    EXPECT_TRUE(Row()->OperatorLink()->isHidden());
    EXPECT_TRUE(Row()->TextOrTypeLink()->isHidden());
    for (QWidget* editor : std::initializer_list<QWidget*>{ Row()->TextEdit(), Row()->NumberEdit(), Row()->UnitLabel(),
                                                            Row()->SizeUnitButton(), Row()->CharTypeButton(),
                                                            Row()->DatePicker(), Row()->TimePicker() })
        EXPECT_TRUE(editor->isHidden()) << editor->objectName().toStdString();
}

// The stamp text is split across the two pickers on load and rebuilt from both on read.
TEST_F(FilterListView, ADateCriterionShowsDateAndTimeAndReadsBackAStamp)
{
    Load({ Criterion(P::sokModificationDate, C::cmpGreaterThan, QStringLiteral("20231224T183000")) });
    EXPECT_FALSE(Row()->DatePicker()->isHidden());
    EXPECT_FALSE(Row()->TimePicker()->isHidden());
    EXPECT_EQ(Row()->DatePicker()->date(), QDate(2023, 12, 24));
    EXPECT_EQ(Row()->TimePicker()->time(), QTime(18, 30, 0, 500));
    QSignalSpy changes(&view, &TRowListView::Change);
    // Changing only the time must raise exactly one Change and keep the date, so the rebuilt stamp
    // pairs 2023-12-24 with 07:05:09.
    Row()->TimePicker()->setTime(QTime(7, 5, 9));
    EXPECT_EQ(changes.count(), 1);
    const QString stamp = Row()->FilterItem()->Text();
    EXPECT_EQ(stamp, QStringLiteral("20231224T070509"));
    EXPECT_TRUE(IsCompactDateTimeStr(stamp));
}

// At 89 pixels a row, six rows are taller than the 400-pixel view, so a scroll bar exists. The
// date picker never gets focus, so the row's eventFilter should pass the wheel to the list.
TEST_F(FilterListView, AWheelOverAnUnfocusedPickerScrollsTheListNotTheDate)
{
    std::vector<fileprops::TFilterItem> many(
        6, Criterion(P::sokModificationDate, C::cmpIsEqual, QStringLiteral("20240101T000000")));
    fileprops::TFilterItemList list;
    for (const auto& item : many)
        list.Add(std::make_unique<fileprops::TFilterItem>(item));
    view.SetFilterItemList(list);
    RunPendingEvents();
    QDateEdit* date = Row(0)->DatePicker();
    const QPoint at = date->rect().center();
    // A vertical angle delta of -120 is one notch downwards; no pixel delta is given.
    QWheelEvent wheel(at, date->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(date, &wheel);
    // The unchanged date proves the picker ignored the notch, and a scroll value above 0 proves
    // the list took it instead.
    EXPECT_EQ(date->date(), QDate(2024, 1, 1));
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
}

TEST_F(FilterListView, ChoosingAPropertyOffersItsOperators)
{
    QSignalSpy changes(&view, &TRowListView::Change);
    // TriggerMenuItem returns false when no entry has that ID, so the ASSERT also guards the
    // fixture's entry list.
    ASSERT_TRUE(Row()->PropertyLink()->TriggerMenuItem(static_cast<int>(P::sokSize)));
    EXPECT_EQ(changes.count(), 1);
    // Ten is the size property's operator count as OfferOperators fills it; a change to that set
    // shows up here first.
    EXPECT_EQ(Row()->CompareDataList().Count(), 10);
    EXPECT_EQ(Row()->CompareTextId(), static_cast<int>(C::cmpContainsStr));
    ASSERT_TRUE(Row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpGreaterThan)));
    EXPECT_FALSE(Row()->SizeUnitButton()->isHidden());
    Row()->NumberEdit()->SetValue64(3);
    // The size unit is read back from the button, not the number, so 3 with gigabyte stays "3"
    // plus suGigaByte rather than a byte count.
    Row()->SizeUnitButton()->TriggerMenuItem(static_cast<int>(TSizeUnit::suGigaByte));
    const auto item = Row()->FilterItem();
    EXPECT_EQ(item->FileProperty(), P::sokSize);
    EXPECT_EQ(item->CompareType(), C::cmpGreaterThan);
    EXPECT_EQ(item->Text(), QStringLiteral("3"));
    EXPECT_EQ(item->SizeUnit(), TSizeUnit::suGigaByte);

    // Switching to a yes/no property must hide the operator and the number editor left over from
    // the size criterion.
    ASSERT_TRUE(Row()->PropertyLink()->TriggerMenuItem(static_cast<int>(P::sokIsFolder)));
    EXPECT_TRUE(Row()->OperatorLink()->isHidden());
    EXPECT_TRUE(Row()->NumberEdit()->isHidden());
}

TEST_F(FilterListView, TheCharacterTypeIsOfferedOnlyForTheSixTextCompares)
{
    // kTypeEntry turns the current text compare into its character-type counterpart, so
    // cmpContainsStr becomes cmpContainsType once a type is chosen.
    ASSERT_TRUE(Row()->TextOrTypeLink()->TriggerMenuItem(kTypeEntry));
    EXPECT_FALSE(Row()->CharTypeButton()->isHidden());
    EXPECT_TRUE(Row()->TextEdit()->isHidden());
    Row()->CharTypeButton()->TriggerMenuItem(static_cast<int>(TCharType::chtDigit));
    EXPECT_EQ(Row()->FilterItem()->CompareType(), C::cmpContainsType);

    // Equality never becomes a character type that passes every file.
    Row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpIsEqualToStr));
    EXPECT_TRUE(Row()->TextOrTypeLink()->isHidden());
    EXPECT_TRUE(Row()->CharTypeButton()->isHidden());
    EXPECT_FALSE(Row()->TextEdit()->isHidden());
    Row()->TextEdit()->SetText(QStringLiteral("readme"));
    auto item = Row()->FilterItem();
    EXPECT_EQ(item->CompareType(), C::cmpIsEqualToStr);
    EXPECT_EQ(item->Text(), QStringLiteral("readme"));

    // A stored equality criterion shows its text, without the link.
    Load({ Criterion(P::sokExtension, C::cmpIsUnequalToStr, QStringLiteral("bak")) });
    EXPECT_TRUE(Row()->TextOrTypeLink()->isHidden());
    EXPECT_EQ(Row()->TextEdit()->Text(), QStringLiteral("bak"));
}

TEST_F(FilterListView, WritingAListRaisesChangeAndAnEmptyListLeavesTheDefaultRow)
{
    QSignalSpy changes(&view, &TRowListView::Change);
    Load({ Criterion(P::sokExtension, C::cmpEndsStr, QStringLiteral("txt")),
           Criterion(P::sokSize, C::cmpLessThan, QStringLiteral("10")) });
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(view.Count(), 2);
    // An empty list still leaves one row showing the default property, and still raises Change,
    // unlike Clear.
    view.SetFilterItemList(fileprops::TFilterItemList());
    EXPECT_EQ(changes.count(), 2);
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(Row()->CriteriaTextId(), static_cast<int>(P::sokName));
    view.Clear();
    EXPECT_EQ(changes.count(), 2) << "Clear raises no change";
}

TEST_F(FilterListView, DeletingTheOnlyRowOrAllButAnEmptyOneGivesAFreshRow)
{
    Row()->TextEdit()->SetText(QStringLiteral("abc"));
    QSignalSpy changes(&view, &TRowListView::Change);
    // The first click clears the only row's text, since a single row keeps its delete button to
    // reset itself.
    Click(Row()->DelButton());
    Click(Row()->DelButton()); // twice quickly: the second finds its row gone
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(Row()->TextEdit()->Text(), QString()) << "a fresh row";
    EXPECT_TRUE(Row()->ShowDelBtn());
    // The second click finds its row already replaced, so only one Change is counted.
    EXPECT_EQ(changes.count(), 1);

    // The second row names no property (sokNone), so deleting the first leaves a row with no
    // property. That row gives way to a fresh row with the default sokName.
    Load({ Criterion(P::sokName, C::cmpContainsStr, QStringLiteral("x")), Criterion(P::sokNone, C::cmpUnknown) });
    Click(Row(0)->DelButton());
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(Row()->CriteriaTextId(), static_cast<int>(P::sokName)) << "the row without property gave way";

    // Here both rows are real criteria, so after deleting the first the size row survives as it
    // is.
    Load({ Criterion(P::sokName, C::cmpContainsStr, QStringLiteral("x")),
           Criterion(P::sokSize, C::cmpLessThan, QStringLiteral("10")) });
    Click(Row(0)->DelButton());
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(Row()->CriteriaTextId(), static_cast<int>(P::sokSize));
}

TEST_F(FilterListView, AddInsertsAFreshRowAfterTheClickedOne)
{
    Load({ Criterion(P::sokExtension, C::cmpEndsStr, QStringLiteral("txt")),
           Criterion(P::sokSize, C::cmpLessThan, QStringLiteral("10")) });
    // The new row goes right after the clicked one, so the size row moves from index 1 to 2.
    Click(Row(0)->AddButton());
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 3);
    EXPECT_EQ(Row(1)->CriteriaTextId(), static_cast<int>(P::sokName));
    EXPECT_EQ(Row(2)->CriteriaTextId(), static_cast<int>(P::sokSize));
    // At least 10 pixels separate the new row from the one above, so rows never overlap after the
    // insert.
    EXPECT_GE(Row(1)->y(), Row(0)->y() + Row(0)->height() + 10);
}

TEST_F(FilterListView, UpdateLanguageRenamesTheEntriesAndKeepsTheChoices)
{
    Load({ Criterion(P::sokSize, C::cmpGreaterThan, QStringLiteral("1")) });
    // Renaming entry 0 (sokName) while the row shows sokSize proves that UpdateLanguage replaces
    // the row's entries without resetting its chosen property or operator.
    view.DataList()[0].Caption = QStringLiteral("Dateiname");
    view.UpdateLanguage();
    EXPECT_EQ(Row()->CriteriaTextId(), static_cast<int>(P::sokSize));
    EXPECT_EQ(Row()->CriteriaDataList()[0].Caption, QStringLiteral("Dateiname"));
    EXPECT_EQ(Row()->OperatorLink()->Caption(), GetCompareTypeText(C::cmpGreaterThan));
}

TEST_F(FilterListView, TheCriteriaGoToLinesAndComeBack)
{
    // The second text holds a semicolon, an equals sign and a line break, the characters the line
    // format uses as separators, so the line must escape them to read back unchanged.
    Load({ Criterion(P::sokSize, C::cmpGreaterThan, QStringLiteral("2"), TSizeUnit::suMegaByte),
           Criterion(P::sokName, C::cmpContainsStr, QStringLiteral("a;b=c\r\nd")),
           Criterion(P::sokName, C::cmpEndsNotType, QString(), TSizeUnit::suByte, TCharType::chtPunct) });
    // Each criterion becomes one line whose fields start in the order FileProperty, CompareType,
    // SizeUnit.
    const QStringList lines = view.SaveToStringList();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("FileProperty=sokSize;CompareType=cmpGreaterThan;SizeUnit=suMegaByte;")))
        << lines[0].toStdString();

    view.Clear();
    QSignalSpy changes(&view, &TRowListView::Change);
    ASSERT_TRUE(view.LoadFromStringList(lines));
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(view.Count(), 3);
    EXPECT_EQ(Row(0)->NumberEdit()->Value64(), 2);
    EXPECT_EQ(Row(0)->SizeUnitButton()->ShownText(), GetSizeUnitName(TSizeUnit::suMegaByte));
    EXPECT_EQ(Row(1)->TextEdit()->Text(), QStringLiteral("a;b=c\r\nd"));
    EXPECT_EQ(Row(2)->FilterItem()->CompareType(), C::cmpEndsNotType);
    EXPECT_EQ(Row(2)->FilterItem()->CharType(), TCharType::chtPunct);
    // Saving again yields the same lines, so reading and writing are exact inverses for these
    // criteria.
    EXPECT_EQ(view.SaveToStringList(), lines);

    // A line that cannot be read names its number and leaves the rows alone.
    const auto read = view.LoadFromStringList({ lines[0], QStringLiteral("FileProperty=sokNoSuchThing") });
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.ErrorText().contains(QStringLiteral("2"))) << read.ErrorText().toStdString();
    EXPECT_EQ(view.Count(), 3);
    // A failed load must not leave the rows half replaced; the three earlier rows still save to
    // the same lines.
    EXPECT_EQ(view.SaveToStringList(), lines);
}

// The system locale is set to German while the program language is English, so the pickers must
// follow the program's language and not Qt's default locale.
TEST_F(FilterListView, ThePickersSpeakTheProgramsLanguage)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TLanguageManager::Instance().SetLanguage(TLanguageType::lngEn);
    TFilterListView english;
    // A second view is built so its rows are made while English is active; the fixture's view was
    // made earlier.
    english.DataList() = view.DataList();
    english.UpdateLanguage();
    english.SetFilterItemList([] {
        fileprops::TFilterItemList list;
        list.Add(std::make_unique<fileprops::TFilterItem>(
            Criterion(P::sokModificationDate, C::cmpIsEqual, QStringLiteral("20231224T183000"))));
        return list;
    }());
    QDateEdit* date = english.Item(0)->DatePicker();
    EXPECT_EQ(date->locale().language(), QLocale::English);
    EXPECT_EQ(
        date->displayFormat(),
        FourDigitYearDateFormat(QLocale(QLocale::English, QLocale::UnitedStates).dateFormat(QLocale::ShortFormat)));

    // UpdateLanguage on the existing view must also switch the pickers' locale and format of rows
    // already made, while their date stays.
    TLanguageManager::Instance().SetLanguage(TLanguageType::lngDe);
    english.UpdateLanguage();
    EXPECT_EQ(date->locale().language(), QLocale::German);
    EXPECT_EQ(date->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(date->date(), QDate(2023, 12, 24)) << "the date stays";
    // The default locale is process-wide, so it is restored here to keep it from leaking into
    // later tests.
    QLocale::setDefault(before);
}

} // namespace
} // namespace pyrax
