/*
 * Tests the line-filter list view on a shown widget at a pinned 115 DPI. The tests cover a fresh
 * row's defaults and a round trip of every compare kind. They check how operator and text-or-type
 * choices show and hide parts and resize the row. They also check that only user choices and edits
 * raise Change, how the switches map to flags, and how rows are added and deleted. Each test gets
 * a new fixture view, sized 420 by 400 and shown before the test body runs.
 */
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/lvbutton.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/memo.h"
#include "kit/rowlists/filterrowitems.h"
#include "kit/rowlists/linefilterlistview.h"
#include "kit/rowlists/rowbar.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace pyrax {
namespace {

using testing::RunPendingEvents;

using C = TCompareType;

// Sets the condition's five fields. ignoreCase is the inverse of the "Aa" switch: true means that
// switch is off.
TFilterItem MakeItem(C type, TCharType charType, const QString& value, bool ignoreCase, bool wholeWords)
{
    TFilterItem item;
    item.SetCompareType(type);
    item.SetCharType(charType);
    item.SetValue(value);
    item.SetIgnoreCase(ignoreCase);
    item.SetWholeWordsOnly(wholeWords);
    return item;
}

class LineFilterListView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(420, 400);
        ASSERT_TRUE(testing::ShowAndWait(&view));
    }

    TLineFilterItem* Row(int i = 0) const { return view.Item(i); }
    // Clicks 4 pixels inside the top-left corner, which lies within even the small row buttons.
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4)); }

    // The pixel heights the tests expect (100, 60, 28) hold at this DPI.
    testing::TPinnedDpi dpi{ 115 };
    TVYXLineFilterListView view;
};

TEST_F(LineFilterListView, ANewRowOffersContainsWithTheTextEntryAndNoTerms)
{
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(Row()->OperatorLink()->TextId(), static_cast<int>(C::cmpContainsStr));
    EXPECT_EQ(Row()->OperatorLink()->Caption(), QStringLiteral("Zeile enthält"));
    EXPECT_EQ(Row()->TextOrTypeLink()->TextId(), kTextEntry);
    EXPECT_EQ(Row()->TextOrTypeLink()->Caption(), QStringLiteral("<Text>"));
    EXPECT_TRUE(Row()->TermsEditor()->text().isEmpty());
    EXPECT_FALSE(Row()->TermsArea()->isHidden());
    EXPECT_FALSE(Row()->WholeWordsSwitch()->Checked());
    EXPECT_FALSE(Row()->CaseSwitch()->Checked());
    // With the terms area shown, the row is 100 pixels at 115 DPI.
    EXPECT_EQ(Row()->height(), 100);
    EXPECT_FALSE(Row()->ShowDelBtn());
    EXPECT_EQ(Row()->TermsEditor()->toolTip(),
              QStringLiteral("Eingegebene Begriffe werden zeilenweise ausgewertet (Begriff 1 oder Begriff 2 ...)"));
}

TEST_F(LineFilterListView, EveryConditionKindShownAndReadBackUnchanged)
{
    // One condition per compare type. The text compares keep chtDigit; the character-type compares
    // have empty values and varied types. Terms with CR LF check that multi-line values survive.
    const TFilterItem cases[] = {
        MakeItem(C::cmpContainsStr, TCharType::chtDigit, QStringLiteral("foo\r\nbar"), true, false),
        MakeItem(C::cmpContainsNotStr, TCharType::chtDigit, QStringLiteral("x"), false, true),
        MakeItem(C::cmpStartsStr, TCharType::chtDigit, QStringLiteral("Abc"), false, false),
        MakeItem(C::cmpStartsNotStr, TCharType::chtDigit, QStringLiteral("#"), true, true),
        MakeItem(C::cmpEndsStr, TCharType::chtDigit, QStringLiteral(";"), true, false),
        MakeItem(C::cmpEndsNotStr, TCharType::chtDigit, QStringLiteral("\\"), true, false),
        MakeItem(C::cmpIsEqualToStr, TCharType::chtDigit, QStringLiteral("exact line"), false, false),
        MakeItem(C::cmpIsUnequalToStr, TCharType::chtDigit, QStringLiteral("a\r\nb"), true, true),
        MakeItem(C::cmpIsEmpty, TCharType::chtDigit, QString(), true, true),
        MakeItem(C::cmpIsNotEmpty, TCharType::chtDigit, QString(), false, false),
        MakeItem(C::cmpMatchesRegex, TCharType::chtDigit, QStringLiteral("^\\d+$"), true, false),
        MakeItem(C::cmpDoesNotContainRegex, TCharType::chtDigit, QStringLiteral("todo|fixme"), false, false),
        MakeItem(C::cmpContainsType, TCharType::chtSpace, QString(), true, true),
        MakeItem(C::cmpContainsNotType, TCharType::chtPunct, QString(), true, false),
        MakeItem(C::cmpStartsType, TCharType::chtUpper, QString(), false, true),
        MakeItem(C::cmpStartsNotType, TCharType::chtLower, QString(), false, false),
        MakeItem(C::cmpEndsType, TCharType::chtAlnum, QString(), true, true),
        MakeItem(C::cmpEndsNotType, TCharType::chtPunctExclAp, QString(), true, true),
    };
    TFilterItemList list;
    for (const TFilterItem& item : cases)
        list.Add(TFilterItem::CreateAndAssign(item));
    // The spy is attached before loading, to prove that SetFilterItems stays quiet.
    QSignalSpy changes(&view, &TRowListView::Change);
    view.SetFilterItems(list);
    EXPECT_EQ(changes.count(), 0) << "loading raises no change";
    ASSERT_EQ(view.Count(), list.Count());
    const TFilterItemList back = view.FilterItems();
    ASSERT_EQ(back.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const std::string name = EnumToName(list[i].CompareType()).toStdString();
        EXPECT_EQ(back[i].CompareType(), list[i].CompareType()) << name;
        EXPECT_EQ(back[i].CharType(), list[i].CharType()) << name;
        EXPECT_EQ(back[i].Value(), list[i].Value()) << name;
        // Flags compares ignore-case and whole-words together.
        EXPECT_EQ(back[i].Flags(), list[i].Flags()) << name;
    }
    // Strictly greater: each row starts below the previous row's bottom edge, so there is at least
    // one pixel between them.
    for (int i = 1; i < view.Count(); ++i)
        EXPECT_GT(view.Item(i)->y(), view.Item(i - 1)->y() + view.Item(i - 1)->height()) << "rows do not overlap";
}

TEST_F(LineFilterListView, ChoosingTheTypeEntryShowsTheCharacterTypeInALowerRow)
{
    QSignalSpy changes(&view, &TRowListView::Change);
    // TriggerMenuItem acts as a user's menu choice, so each call raises Change. Two choices give
    // the count of 2 checked below.
    ASSERT_TRUE(Row()->TextOrTypeLink()->TriggerMenuItem(kTypeEntry));
    EXPECT_TRUE(Row()->TermsArea()->isHidden());
    EXPECT_FALSE(Row()->CharTypeBar()->isHidden());
    // 60 pixels: the top bar plus the character-type bar, with the terms hidden.
    EXPECT_EQ(Row()->height(), 60);
    ASSERT_TRUE(Row()->CharTypeButton()->TriggerMenuItem(static_cast<int>(TCharType::chtSpace)));
    EXPECT_EQ(Row()->CharTypeButton()->ShownText(), QStringLiteral("Leerzeichen"));
    const auto item = Row()->FilterItem();
    // "Contains" with the type entry is read back as cmpContainsType, and its value stays empty.
    EXPECT_EQ(item->CompareType(), C::cmpContainsType);
    EXPECT_EQ(item->CharType(), TCharType::chtSpace);
    EXPECT_EQ(item->Value(), QString());
    EXPECT_EQ(changes.count(), 2);

    ASSERT_TRUE(Row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpIsEmpty)));
    EXPECT_TRUE(Row()->TextOrTypeLink()->isHidden());
    EXPECT_TRUE(Row()->CharTypeBar()->isHidden());
    EXPECT_TRUE(Row()->TermsArea()->isHidden());
    // cmpIsEmpty leaves only the top bar, 28 pixels high.
    EXPECT_EQ(Row()->height(), 28);
}

TEST_F(LineFilterListView, BackOnTheTextEntryTheChosenCharacterTypeIsNotSaved)
{
    ASSERT_TRUE(Row()->TextOrTypeLink()->TriggerMenuItem(kTypeEntry));
    ASSERT_TRUE(Row()->CharTypeButton()->TriggerMenuItem(static_cast<int>(TCharType::chtPunct)));
    ASSERT_TRUE(Row()->TextOrTypeLink()->TriggerMenuItem(0)); // the text entry
    Row()->TermsEditor()->setText(QStringLiteral("Kapitel"));
    const auto item = Row()->FilterItem();
    EXPECT_EQ(item->CompareType(), C::cmpContainsStr);
    EXPECT_EQ(item->Value(), QStringLiteral("Kapitel"));
    // After returning to the text entry, the earlier choice of chtPunct is dropped and the default
    // chtDigit is reported.
    EXPECT_EQ(item->CharType(), TCharType::chtDigit);
}

TEST_F(LineFilterListView, EqualityOperatorsOfferNoCharacterType)
{
    Row()->TextOrTypeLink()->TriggerMenuItem(kTypeEntry);
    // Equality has no character-type counterpart. The link hides although the type entry was
    // chosen, and the row stores the text compare.
    ASSERT_TRUE(Row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpIsEqualToStr)));
    EXPECT_TRUE(Row()->TextOrTypeLink()->isHidden());
    EXPECT_FALSE(Row()->TermsArea()->isHidden());
    EXPECT_TRUE(Row()->CharTypeBar()->isHidden());
    Row()->TermsEditor()->setText(QStringLiteral("Kapitel"));
    const auto item = Row()->FilterItem();
    EXPECT_EQ(item->CompareType(), C::cmpIsEqualToStr);
    EXPECT_EQ(item->Value(), QStringLiteral("Kapitel"));
}

TEST_F(LineFilterListView, ARegexRowWrapsOnePatternWithoutSwitches)
{
    Row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpMatchesRegex));
    EXPECT_FALSE(Row()->TermsArea()->isHidden());
    EXPECT_TRUE(Row()->SideBar()->isHidden());
    // A regex row holds one pattern: no switches, word wrap on, and no line-by-line hint.
    EXPECT_TRUE(Row()->TermsEditor()->WordWrap());
    EXPECT_TRUE(Row()->TermsEditor()->toolTip().isEmpty());
    // Back on a text operator, wrapping goes off and the switches return.
    Row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpStartsStr));
    EXPECT_FALSE(Row()->TermsEditor()->WordWrap());
    EXPECT_FALSE(Row()->SideBar()->isHidden());
}

TEST_F(LineFilterListView, StoredCharacterTypeComparesShowTheirTextOperator)
{
    Row()->SetFilterItem(MakeItem(C::cmpEndsNotType, TCharType::chtPunct, QString(), true, false));
    // A stored type compare shows its text operator plus the type entry.
    EXPECT_EQ(Row()->OperatorLink()->TextId(), static_cast<int>(C::cmpEndsNotStr));
    EXPECT_EQ(Row()->TextOrTypeLink()->TextId(), kTypeEntry);
    EXPECT_EQ(Row()->CharTypeButton()->TextId(), static_cast<int>(TCharType::chtPunct));
    EXPECT_FALSE(Row()->CharTypeBar()->isHidden());
}

TEST_F(LineFilterListView, UserEditsRaiseChangeAndTheSwitchesSetTheFlags)
{
    QSignalSpy changes(&view, &TRowListView::Change);
    Row()->SetFilterItem(MakeItem(C::cmpStartsStr, TCharType::chtDigit, QStringLiteral("a"), true, false));
    EXPECT_EQ(changes.count(), 0) << "showing a condition raises no change";
    Click(Row()->CaseSwitch());
    EXPECT_EQ(changes.count(), 1);
    // "Aa" checked means case matters, so IgnoreCase reads false.
    EXPECT_FALSE(Row()->FilterItem()->GetIgnoreCase()) << "\"Aa\" checked: case matters";
    Click(Row()->WholeWordsSwitch());
    EXPECT_TRUE(Row()->FilterItem()->GetWholeWordsOnly());
    Row()->TermsEditor()->setFocus();
    // Ctrl+End puts the cursor after "a", so typing yields "ab".
    QTest::keyClick(Row()->TermsEditor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Row()->TermsEditor(), QStringLiteral("b"));
    // At least three Changes: the first switch, the second switch and at least one for the typing.
    EXPECT_GE(changes.count(), 3);
    QTest::keyClick(Row()->TermsEditor(), Qt::Key_Return);
    QTest::keyClicks(Row()->TermsEditor(), QStringLiteral("c"));
    // Return starts a new line in the editor, and Value joins the lines with CR LF.
    EXPECT_EQ(Row()->FilterItem()->Value(), QStringLiteral("ab\r\nc")) << "terms one a line, CR LF";
}

TEST_F(LineFilterListView, AddInsertsAfterTheClickedRowAndAFreshListHasOneRow)
{
    TFilterItemList list;
    list.Add(TFilterItem::CreateAndAssign(
        MakeItem(C::cmpContainsStr, TCharType::chtDigit, QStringLiteral("1"), true, false)));
    list.Add(TFilterItem::CreateAndAssign(MakeItem(C::cmpIsEmpty, TCharType::chtDigit, QString(), true, false)));
    view.SetFilterItems(list);
    // With two rows loaded, the delete buttons show.
    EXPECT_TRUE(Row(0)->ShowDelBtn());
    QSignalSpy changes(&view, &TRowListView::Change);
    Click(Row(0)->AddButton());
    // The add click is handled through queued events, which run here before the counts are
    // checked.
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 3);
    EXPECT_EQ(changes.count(), 1);
    // The new fresh row goes in after the clicked row 0. The former row 1 moves to index 2.
    EXPECT_EQ(Row(1)->FilterItem()->CompareType(), C::cmpContainsStr);
    EXPECT_EQ(Row(1)->FilterItem()->Value(), QString());
    EXPECT_EQ(Row(2)->FilterItem()->CompareType(), C::cmpIsEmpty);

    // Clear leaves one fresh row with no delete button, and raises no Change.
    view.Clear();
    EXPECT_EQ(changes.count(), 1) << "Clear raises no change";
    ASSERT_EQ(view.Count(), 1);
    EXPECT_FALSE(Row()->ShowDelBtn());
    // An empty list also leaves one fresh row, which reads back as one condition.
    view.SetFilterItems(TFilterItemList());
    EXPECT_EQ(view.Count(), 1);
    EXPECT_EQ(view.FilterItems().Count(), 1) << "one fresh condition";
}

TEST_F(LineFilterListView, DeletingTheOnlyRowLeavesOneFreshRow)
{
    view.AddItem();
    Row(0)->TermsEditor()->setText(QStringLiteral("x"));
    QSignalSpy changes(&view, &TRowListView::Change);
    Click(Row(0)->DelButton());
    // Row 0 (terms "x") goes, then the only remaining row. The result is a single row with no
    // terms, and one Change per click.
    Click(Row(1)->DelButton()); // both queued before either ran
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(Row()->FilterItem()->Value(), QString());
    EXPECT_FALSE(Row()->ShowDelBtn());
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace pyrax
