/*
 * Tests the settings-frame base through a small frame on TTextOcsData, and tests TextWithCrLf. The
 * fixture builds one TSampleFrame for the line-text replacement part type next to a change-report
 * counter. Each test drives Load, Save and Reset on it and then reads the controls, the saved data
 * and the counted reports. The sample frame counts its FillItemLists and AdjustOnChange calls, so
 * the tests can check how often the base runs each step.
 */
#include "ui/frames/settingsframe.h"

#include "ui/frames/frametesting_test.h"

#include "engine/operations/serdatasample_test.h"
#include "runtime/gui/fonts.h"
#include "testing/widgets.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using P = TOperationPartType;

// A sub-frame with one number, as the occurrence sub-frames have.
class TNumberSubFrame : public TSubFrame {
public:
    explicit TNumberSubFrame(QWidget* parent) : TSubFrame(parent)
    {
        setObjectName(QStringLiteral("FrameNumber1"));
        auto* layout = new QVBoxLayout(this);
        FSpin = new QSpinBox(this);
        FSpin->setObjectName(QStringLiteral("spedtIndex"));
        FSpin->setRange(1, 10000);
        layout->addWidget(FSpin);
        // The spin box's valueChanged leads straight to Change, so setValue during the owner's
        // Load also signals. The owner's ValuesChanged holds back the report.
        connect(FSpin, &QSpinBox::valueChanged, this, &TSubFrame::Change);
    }
    QSpinBox* FSpin;
};

// A frame on the base, the way the frame classes are written: it maps Text,
// IgnoreCase (as "Aa") and OcrIndex and leaves WholeWords, Regex and OcrType
// alone. Its reset state differs from the data class's defaults in the text
// ("0001" where a new object holds an empty text), as some frames' do.
class TSampleFrame : public TSettingsFrameOf<TTextOcsData> {
public:
    explicit TSampleFrame(P partType) : TSettingsFrameOf(partType)
    {
        auto* layout = new QVBoxLayout(this);
        FMemo = new QPlainTextEdit(this);
        FMemo->setObjectName(QStringLiteral("edtSearchPhrase"));
        FCase = new QCheckBox(QStringLiteral("Aa"), this);
        FCase->setObjectName(QStringLiteral("chkCase"));
        FNumber = new TNumberSubFrame(this);
        FDependent = new QLineEdit(this);
        FDependent->setObjectName(QStringLiteral("edtDependent"));
        layout->addWidget(FMemo);
        layout->addWidget(FCase);
        layout->addWidget(FNumber);
        layout->addWidget(FDependent);
        // Each keystroke in the memo, each toggle of the box and each value of the sub-frame
        // reaches ValuesChanged once.
        ReportChanges(FMemo, &QPlainTextEdit::textChanged);
        ReportChanges(FCase, &QCheckBox::toggled);
        ReportChanges(FNumber);
    }

    QPlainTextEdit* FMemo;
    QCheckBox* FCase;
    TNumberSubFrame* FNumber;
    QLineEdit* FDependent;
    int FItemFills = 0;
    int FAdjustments = 0;

protected:
    void FillItemLists() override { ++FItemFills; }
    void LoadData(const TTextOcsData& partData) override
    {
        FMemo->setPlainText(partData.FText);
        // The box shows case sensitivity, the inverse of FIgnoreCase, so the sample's false loads
        // as ticked.
        FCase->setChecked(!partData.FIgnoreCase);
        FNumber->FSpin->setValue(partData.FOcrIndex);
    }
    void SaveData(TTextOcsData& partData) override
    {
        // The memo hands back its lines joined by LF, so "alpha\r\nbeta" loads as "alpha\nbeta"
        // and TextWithCrLf turns it back into the original.
        partData.FText = TextWithCrLf(FMemo->toPlainText());
        partData.FIgnoreCase = !FCase->isChecked();
        partData.FOcrIndex = FNumber->FSpin->value();
    }
    void ResetData() override
    {
        TTextOcsData empty;
        // Only the text differs from a new object; the other shown properties keep the data
        // class's defaults.
        empty.FText = QStringLiteral("0001");
        LoadData(empty);
    }
    // The dependent edit is shown while "Aa" is ticked.
    void UpdateVisibility() override { FDependent->setVisible(FCase->isChecked()); }
    void AdjustOnChange() override { ++FAdjustments; }
};

class SettingsFrame : public ::testing::Test {
protected:
    SettingsFrame() : FFrame(P::optReplaceLineText) {}

    static TTextOcsData Sample()
    {
        TTextOcsData data;
        data.FOpPartType = P::optReplaceLineText;
        // WholeWords, Regex and OcrType are set too, although the frame does not show them, so the
        // tests can tell them apart from the shown ones.
        data.FText = QStringLiteral("alpha\r\nbeta");
        data.FIgnoreCase = false;
        data.FWholeWords = true;
        data.FRegex = true;
        data.FOcrType = TOccurrenceType::octAll;
        data.FOcrIndex = 42;
        return data;
    }

    testing::TChangeReports FReports;
    TSampleFrame FFrame;
};

TEST_F(SettingsFrame, LoadShowsTheDataAndSaveWritesOnlyWhatTheFrameShows)
{
    FFrame.Load(Sample());
    EXPECT_EQ(FFrame.FMemo->toPlainText(), u"alpha\nbeta");
    EXPECT_TRUE(FFrame.FCase->isChecked());
    EXPECT_EQ(FFrame.FNumber->FSpin->value(), 42);
    EXPECT_TRUE(IsShown(FFrame.FDependent)) << "visibility follows the loaded values";
    EXPECT_EQ(FFrame.FItemFills, 1);

    // Saving into an object whose every property holds something else: the
    // frame's properties come back as loaded, the others stay untouched.
    TTextOcsData sentinel;
    testing::FillSample(sentinel);
    const TTextOcsData before = sentinel;
    FFrame.Save(sentinel);
    EXPECT_EQ(sentinel.FOpPartType, P::optReplaceLineText);
    EXPECT_EQ(sentinel.FText, Sample().FText) << "memo lines are saved with CR LF";
    EXPECT_EQ(sentinel.FIgnoreCase, Sample().FIgnoreCase);
    EXPECT_EQ(sentinel.FOcrIndex, Sample().FOcrIndex);
    EXPECT_EQ(sentinel.FWholeWords, before.FWholeWords);
    EXPECT_EQ(sentinel.FRegex, before.FRegex);
    EXPECT_EQ(sentinel.FOcrType, before.FOcrType);
    // Filling the controls in Load sent no report, although their change signals fired.
    EXPECT_EQ(FReports.Count(), 0);
}

TEST_F(SettingsFrame, DataOfAnotherClassChangesNothing)
{
    FFrame.Load(Sample());
    TTextTypeData other;
    other.FOcrIndex = 7;
    // TTextTypeData is another class, so Load returns before FillItemLists: the count stays 1 and
    // the spin keeps 42.
    FFrame.Load(other);
    EXPECT_EQ(FFrame.FNumber->FSpin->value(), 42);
    EXPECT_EQ(FFrame.FItemFills, 1);

    FFrame.Save(other);
    EXPECT_EQ(other.FOcrIndex, 7);
    // Save returned before writing the part type, so it keeps the unknown value of a new object.
    EXPECT_EQ(other.FOpPartType, P::optUnKnown);
    EXPECT_TRUE(StoredPropertyDifferences(other,
                                          [] {
                                              TTextTypeData d;
                                              d.FOcrIndex = 7;
                                              return d;
                                          }())
                    .isEmpty());

    // The class test is exact: the base class is no frame's data either.
    TSerData base;
    // typeid compares the dynamic class exactly, so a plain TSerData is rejected as well.
    EXPECT_FALSE(FFrame.IsOwnData(base));
    EXPECT_TRUE(FFrame.IsOwnData(Sample()));
}

TEST_F(SettingsFrame, ResetShowsTheFramesEmptyStateWhereItDiffersFromTheDefaults)
{
    FFrame.Load(Sample());
    FFrame.Reset();
    // Reset refilled the item lists (the second fill). It unticked "Aa", and UpdateVisibility then
    // hid the dependent edit.
    EXPECT_EQ(FFrame.FItemFills, 2);
    EXPECT_FALSE(FFrame.FCase->isChecked());
    EXPECT_FALSE(IsShown(FFrame.FDependent));

    TTextOcsData saved;
    FFrame.Save(saved);
    const TTextOcsData defaults;
    EXPECT_EQ(saved.FText, u"0001");
    EXPECT_NE(saved.FText, defaults.FText) << "the frame's reset state holds, not the data's defaults";
    EXPECT_EQ(saved.FIgnoreCase, defaults.FIgnoreCase);
    EXPECT_EQ(saved.FOcrIndex, defaults.FOcrIndex);
    EXPECT_EQ(FReports.Count(), 0);
}

TEST_F(SettingsFrame, OneChangeReportPerUserEditAndNoneWhileLoadingOrResetting)
{
    FFrame.Load(Sample());
    FFrame.Reset();
    EXPECT_EQ(FReports.Take(), 0);
    // The adjustment ran while the controls were filled, yet the report count stayed 0.
    EXPECT_GT(FFrame.FAdjustments, 0) << "the frame's own adjustment runs also while loading";
    EXPECT_FALSE(FFrame.IsLoading());
    EXPECT_FALSE(FFrame.IsResetting());

    testing::ShowAndWait(&FFrame);
    // A single click on the box toggles it once and gives exactly one report.
    QTest::mouseClick(FFrame.FCase, Qt::LeftButton, {}, QPoint(6, FFrame.FCase->height() / 2));
    EXPECT_TRUE(FFrame.FCase->isChecked());
    EXPECT_EQ(FReports.Take(), 1);

    FFrame.FNumber->FSpin->setFocus();
    // The up key raises the spin by one; the change travels through the sub-frame's Change to the
    // frame.
    QTest::keyClick(FFrame.FNumber->FSpin, Qt::Key_Up);
    EXPECT_EQ(FReports.Take(), 1) << "a sub-frame's change reaches the frame";

    FFrame.FMemo->setFocus();
    QTest::keyClicks(FFrame.FMemo, QStringLiteral("xyz"));
    // Three typed characters give three textChanged signals and so three reports.
    EXPECT_EQ(FReports.Take(), 3) << "one report per keystroke";

    // This Load changes the memo, the box and the spin back from the edited values, yet it reports
    // nothing.
    FFrame.Load(Sample());
    EXPECT_EQ(FReports.Take(), 0);
}

TEST_F(SettingsFrame, EveryControlIsNamedAndTheFrameHasTheSystemFont)
{
    EXPECT_TRUE(testing::UnnamedControls(&FFrame).isEmpty())
        << testing::UnnamedControls(&FFrame).join(u',').toStdString();
    EXPECT_EQ(FFrame.GetOpPartType(), P::optReplaceLineText);
    EXPECT_EQ(FFrame.parentWidget(), nullptr);
    // The constructor gave the frame the system font, and it has no parent until the manager
    // places it.
    EXPECT_EQ(FFrame.font().pointSize(), GetSystemFontSize());
}

TEST(TextWithCrLf, EveryLineBreakBecomesCrLf)
{
    const struct {
        const char16_t* In;
        const char16_t* Out;
    } cases[] = {
        { u"", u"" },
        { u"a", u"a" },
        { u"a\nb", u"a\r\nb" },
        { u"a\r\nb", u"a\r\nb" },
        { u"a\rb", u"a\r\nb" },
        { u"a\n\nb\r\r\n", u"a\r\n\r\nb\r\n\r\n" },
        { u"\r\n\n\r", u"\r\n\r\n\r\n" },
        { u"a\u2028b\u2029", u"a\r\nb\r\n" },
    };
    // "a\n\nb\r\r\n" shows a lone CR and a following CR LF giving two breaks; "\r\n\n\r" gives
    // three.
    for (const auto& c : cases)
        EXPECT_EQ(TextWithCrLf(QString::fromUtf16(c.In)), QString::fromUtf16(c.Out))
            << QString::fromUtf16(c.In).toStdString();
}

} // namespace
} // namespace pyrax
