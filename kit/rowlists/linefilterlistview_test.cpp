#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/rowlists/filterrowitems.h"
#include "kit/rowlists/linefilterlistview.h"
#include "kit/buttons/lvbutton.h"
#include "kit/edits/memo.h"
#include "kit/rowlists/rowbar.h"
#include "kit/buttons/textcheckbox.h"
#include "testing/widgets.h"

#include <QtWidgets/QApplication>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace pyrax {
namespace {

using testing::RunPendingEvents;

using C = TCompareType;

TFilterItem makeItem(C type, TCharType charType, const QString& value, bool ignoreCase, bool wholeWords)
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

    TLineFilterItem* row(int i = 0) const { return view.Item(i); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4)); }

    testing::TPinnedDpi dpi{ 115 };
    TVYXLineFilterListView view;
};

TEST_F(LineFilterListView, ANewRowOffersContainsWithTheTextEntryAndNoTerms)
{
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(row()->OperatorLink()->TextId(), static_cast<int>(C::cmpContainsStr));
    EXPECT_EQ(row()->OperatorLink()->Caption(), QStringLiteral("Zeile enthält"));
    EXPECT_EQ(row()->TextOrTypeLink()->TextId(), kTextEntry);
    EXPECT_EQ(row()->TextOrTypeLink()->Caption(), QStringLiteral("<Text>"));
    EXPECT_TRUE(row()->TermsEditor()->text().isEmpty());
    EXPECT_FALSE(row()->TermsArea()->isHidden());
    EXPECT_FALSE(row()->WholeWordsSwitch()->Checked());
    EXPECT_FALSE(row()->CaseSwitch()->Checked());
    EXPECT_EQ(row()->height(), 100);
    EXPECT_FALSE(row()->ShowDelBtn());
    EXPECT_EQ(row()->TermsEditor()->toolTip(),
              QStringLiteral("Eingegebene Begriffe werden zeilenweise ausgewertet (Begriff 1 oder Begriff 2 ...)"));
}

TEST_F(LineFilterListView, EveryConditionKindShownAndReadBackUnchanged)
{
    const TFilterItem cases[] = {
        makeItem(C::cmpContainsStr, TCharType::chtDigit, QStringLiteral("foo\r\nbar"), true, false),
        makeItem(C::cmpContainsNotStr, TCharType::chtDigit, QStringLiteral("x"), false, true),
        makeItem(C::cmpStartsStr, TCharType::chtDigit, QStringLiteral("Abc"), false, false),
        makeItem(C::cmpStartsNotStr, TCharType::chtDigit, QStringLiteral("#"), true, true),
        makeItem(C::cmpEndsStr, TCharType::chtDigit, QStringLiteral(";"), true, false),
        makeItem(C::cmpEndsNotStr, TCharType::chtDigit, QStringLiteral("\\"), true, false),
        makeItem(C::cmpIsEqualToStr, TCharType::chtDigit, QStringLiteral("exact line"), false, false),
        makeItem(C::cmpIsUnequalToStr, TCharType::chtDigit, QStringLiteral("a\r\nb"), true, true),
        makeItem(C::cmpIsEmpty, TCharType::chtDigit, QString(), true, true),
        makeItem(C::cmpIsNotEmpty, TCharType::chtDigit, QString(), false, false),
        makeItem(C::cmpMatchesRegex, TCharType::chtDigit, QStringLiteral("^\\d+$"), true, false),
        makeItem(C::cmpDoesNotContainRegex, TCharType::chtDigit, QStringLiteral("todo|fixme"), false, false),
        makeItem(C::cmpContainsType, TCharType::chtSpace, QString(), true, true),
        makeItem(C::cmpContainsNotType, TCharType::chtPunct, QString(), true, false),
        makeItem(C::cmpStartsType, TCharType::chtUpper, QString(), false, true),
        makeItem(C::cmpStartsNotType, TCharType::chtLower, QString(), false, false),
        makeItem(C::cmpEndsType, TCharType::chtAlnum, QString(), true, true),
        makeItem(C::cmpEndsNotType, TCharType::chtPunctExclAp, QString(), true, true),
    };
    TFilterItemList list;
    for (const TFilterItem& item : cases)
        list.Add(TFilterItem::CreateAndAssign(item));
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
        EXPECT_EQ(back[i].Flags(), list[i].Flags()) << name;
    }
    for (int i = 1; i < view.Count(); ++i)
        EXPECT_GT(view.Item(i)->y(), view.Item(i - 1)->y() + view.Item(i - 1)->height()) << "rows do not overlap";
}

TEST_F(LineFilterListView, ChoosingTheTypeEntryShowsTheCharacterTypeInALowerRow)
{
    QSignalSpy changes(&view, &TRowListView::Change);
    ASSERT_TRUE(row()->TextOrTypeLink()->TriggerMenuItem(kTypeEntry));
    EXPECT_TRUE(row()->TermsArea()->isHidden());
    EXPECT_FALSE(row()->CharTypeBar()->isHidden());
    EXPECT_EQ(row()->height(), 60);
    ASSERT_TRUE(row()->CharTypeButton()->TriggerMenuItem(static_cast<int>(TCharType::chtSpace)));
    EXPECT_EQ(row()->CharTypeButton()->ShownText(), QStringLiteral("Leerzeichen"));
    const auto item = row()->FilterItem();
    EXPECT_EQ(item->CompareType(), C::cmpContainsType);
    EXPECT_EQ(item->CharType(), TCharType::chtSpace);
    EXPECT_EQ(item->Value(), QString());
    EXPECT_EQ(changes.count(), 2);

    ASSERT_TRUE(row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpIsEmpty)));
    EXPECT_TRUE(row()->TextOrTypeLink()->isHidden());
    EXPECT_TRUE(row()->CharTypeBar()->isHidden());
    EXPECT_TRUE(row()->TermsArea()->isHidden());
    EXPECT_EQ(row()->height(), 28);
}

TEST_F(LineFilterListView, BackOnTheTextEntryTheChosenCharacterTypeIsNotSaved)
{
    ASSERT_TRUE(row()->TextOrTypeLink()->TriggerMenuItem(kTypeEntry));
    ASSERT_TRUE(row()->CharTypeButton()->TriggerMenuItem(static_cast<int>(TCharType::chtPunct)));
    ASSERT_TRUE(row()->TextOrTypeLink()->TriggerMenuItem(0)); // the text entry
    row()->TermsEditor()->setText(QStringLiteral("Kapitel"));
    const auto item = row()->FilterItem();
    EXPECT_EQ(item->CompareType(), C::cmpContainsStr);
    EXPECT_EQ(item->Value(), QStringLiteral("Kapitel"));
    EXPECT_EQ(item->CharType(), TCharType::chtDigit);
}

TEST_F(LineFilterListView, EqualityOperatorsOfferNoCharacterType)
{
    row()->TextOrTypeLink()->TriggerMenuItem(kTypeEntry);
    ASSERT_TRUE(row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpIsEqualToStr)));
    EXPECT_TRUE(row()->TextOrTypeLink()->isHidden());
    EXPECT_FALSE(row()->TermsArea()->isHidden());
    EXPECT_TRUE(row()->CharTypeBar()->isHidden());
    row()->TermsEditor()->setText(QStringLiteral("Kapitel"));
    const auto item = row()->FilterItem();
    EXPECT_EQ(item->CompareType(), C::cmpIsEqualToStr);
    EXPECT_EQ(item->Value(), QStringLiteral("Kapitel"));
}

TEST_F(LineFilterListView, ARegexRowWrapsOnePatternWithoutSwitches)
{
    row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpMatchesRegex));
    EXPECT_FALSE(row()->TermsArea()->isHidden());
    EXPECT_TRUE(row()->SideBar()->isHidden());
    EXPECT_TRUE(row()->TermsEditor()->WordWrap());
    EXPECT_TRUE(row()->TermsEditor()->toolTip().isEmpty());
    row()->OperatorLink()->TriggerMenuItem(static_cast<int>(C::cmpStartsStr));
    EXPECT_FALSE(row()->TermsEditor()->WordWrap());
    EXPECT_FALSE(row()->SideBar()->isHidden());
}

TEST_F(LineFilterListView, StoredCharacterTypeComparesShowTheirTextOperator)
{
    row()->SetFilterItem(makeItem(C::cmpEndsNotType, TCharType::chtPunct, QString(), true, false));
    EXPECT_EQ(row()->OperatorLink()->TextId(), static_cast<int>(C::cmpEndsNotStr));
    EXPECT_EQ(row()->TextOrTypeLink()->TextId(), kTypeEntry);
    EXPECT_EQ(row()->CharTypeButton()->TextId(), static_cast<int>(TCharType::chtPunct));
    EXPECT_FALSE(row()->CharTypeBar()->isHidden());
}

TEST_F(LineFilterListView, UserEditsRaiseChangeAndTheSwitchesSetTheFlags)
{
    QSignalSpy changes(&view, &TRowListView::Change);
    row()->SetFilterItem(makeItem(C::cmpStartsStr, TCharType::chtDigit, QStringLiteral("a"), true, false));
    EXPECT_EQ(changes.count(), 0) << "showing a condition raises no change";
    click(row()->CaseSwitch());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(row()->FilterItem()->GetIgnoreCase()) << "\"Aa\" checked: case matters";
    click(row()->WholeWordsSwitch());
    EXPECT_TRUE(row()->FilterItem()->GetWholeWordsOnly());
    row()->TermsEditor()->setFocus();
    QTest::keyClick(row()->TermsEditor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(row()->TermsEditor(), QStringLiteral("b"));
    EXPECT_GE(changes.count(), 3);
    QTest::keyClick(row()->TermsEditor(), Qt::Key_Return);
    QTest::keyClicks(row()->TermsEditor(), QStringLiteral("c"));
    EXPECT_EQ(row()->FilterItem()->Value(), QStringLiteral("ab\r\nc")) << "terms one a line, CR LF";
}

TEST_F(LineFilterListView, AddInsertsAfterTheClickedRowAndAFreshListHasOneRow)
{
    TFilterItemList list;
    list.Add(TFilterItem::CreateAndAssign(makeItem(C::cmpContainsStr, TCharType::chtDigit, QStringLiteral("1"), true, false)));
    list.Add(TFilterItem::CreateAndAssign(makeItem(C::cmpIsEmpty, TCharType::chtDigit, QString(), true, false)));
    view.SetFilterItems(list);
    EXPECT_TRUE(row(0)->ShowDelBtn());
    QSignalSpy changes(&view, &TRowListView::Change);
    click(row(0)->AddButton());
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 3);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(row(1)->FilterItem()->CompareType(), C::cmpContainsStr);
    EXPECT_EQ(row(1)->FilterItem()->Value(), QString());
    EXPECT_EQ(row(2)->FilterItem()->CompareType(), C::cmpIsEmpty);

    view.Clear();
    EXPECT_EQ(changes.count(), 1) << "Clear raises no change";
    ASSERT_EQ(view.Count(), 1);
    EXPECT_FALSE(row()->ShowDelBtn());
    view.SetFilterItems(TFilterItemList());
    EXPECT_EQ(view.Count(), 1);
    EXPECT_EQ(view.FilterItems().Count(), 1) << "one fresh condition";
}

TEST_F(LineFilterListView, DeletingTheOnlyRowLeavesOneFreshRow)
{
    view.AddItem();
    row(0)->TermsEditor()->setText(QStringLiteral("x"));
    QSignalSpy changes(&view, &TRowListView::Change);
    click(row(0)->DelButton());
    click(row(1)->DelButton()); // both queued before either ran
    RunPendingEvents();
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(row()->FilterItem()->Value(), QString());
    EXPECT_FALSE(row()->ShowDelBtn());
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace pyrax
