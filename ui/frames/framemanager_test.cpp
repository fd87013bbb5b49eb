/*
 * Checks the frame cache. Each part type with settings data gets exactly one named, hidden frame,
 * and a second request returns the same frame. Part types without a frame yield null and cache
 * nothing. PlaceFrame moves a frame between hosts and back, and a frame destroyed with its host is
 * made again. Freeing the program-wide cache uncouples it from the action list, and language
 * changes reach frames made before and after them. Most tests build their own TFrames on the
 * stack, and the last ones pass a maker that builds a test frame class instead of the program's
 * classes.
 */
#include "ui/frames/framemanager.h"

#include "ui/frames/frametesting_test.h"
#include "ui/frames/optioncaptions.h"
#include "ui/frames/placeholderframe.h"

#include "engine/actions/actionlist.h"
#include "engine/operations/serdatasample_test.h"
#include "testing/widgets.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace pyrax {
namespace {

using OT = TOperationType;
using P = TOperationPartType;

TEST(FrameManager, EveryPartTypeGetsItsNamedFrameOnce)
{
    TFrames frames;
    int created = 0;
    int withData = 0;
    // Walks every ordinal of the part-type enum and counts the part types with settings data and
    // those that got a frame. The two counts must match, so a part type with data but no frame row
    // fails here.
    for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
        const P part = static_cast<P>(ordinal);
        if (CreateSerData(part))
            ++withData;
        TSettingsFrame* frame = frames.Frame(part);
        if (!HasFrame(part)) {
            EXPECT_EQ(frame, nullptr) << ordinal;
            continue;
        }
        ++created;
        ASSERT_NE(frame, nullptr) << ordinal;
        EXPECT_EQ(frame->GetOpPartType(), part);
        EXPECT_EQ(frame->objectName(), GetFrameName(part));
        EXPECT_EQ(frame->parentWidget(), &frames);
        // Frame() reparents the new frame into TFrames, which is never shown, and hides it, so it
        // stays invisible until PlaceFrame puts it in a host.
        EXPECT_FALSE(IsShown(frame)) << "a frame that is not placed stays hidden";
        // The second request is answered by Cached() from FFrames, without calling the maker
        // again.
        EXPECT_EQ(frames.Frame(part), frame) << "asked for twice, the same object";
        EXPECT_EQ(frames.GetFrame(part), static_cast<IAmOpFrame*>(frame));
        // Every control must carry an object name, because the translation manager records texts
        // under the controls' complete names.
        EXPECT_TRUE(testing::UnnamedControls(frame).isEmpty()) << GetFrameName(part).toStdString();
        // Every frame takes the settings data its part type makes.
        const std::unique_ptr<TSerData> data = CreateSerData(part);
        ASSERT_TRUE(data) << ordinal;
        EXPECT_TRUE(frame->IsOwnData(*data)) << ordinal;
        // The program's maker must build a real frame class for each part type, not the
        // placeholder class.
        EXPECT_EQ(dynamic_cast<TPlaceholderFrame*>(frame), nullptr) << "no stand-in is left: " << ordinal;
    }
    EXPECT_EQ(created, withData) << "a frame for every part type with settings data";
    EXPECT_EQ(frames.FrameCount(), created);
}

TEST(FrameManager, TheReservedPartTypeHasNoFrameAndNothingCrashes)
{
    TFrames frames;
    // The third value is one past the last enum member, so the test also covers a value that is no
    // member at all.
    for (P part : { P::optTextAdjustLbPosBeforeAfter, P::optUnKnown, static_cast<P>(EnumCount<P>()) }) {
        EXPECT_EQ(frames.Frame(part), nullptr);
        EXPECT_EQ(frames.GetFrame(part), nullptr);
    }
    // Frame() stores a frame in FFrames only after the maker returned one, so these null results
    // leave the count at 0.
    EXPECT_EQ(frames.FrameCount(), 0) << "nothing is cached";
    EXPECT_TRUE(GetOptionCaption(P::optTextAdjustLbPosBeforeAfter).isEmpty());

    // An action of the reserved operation, as a profile may hold one: the
    // action list couples no frame and saves nothing.
    TOpActionList list;
    list.SetFrameProvider(&frames);
    // AddAction may yield null for the reserved operation, so the insert and the later save are
    // guarded.
    std::unique_ptr<TSerInfo> action = list.AddAction(OT::otTextAdjustLbPos);
    TSerInfo* reserved = action.get();
    if (action)
        list.InsertAction(std::move(action), nullptr, 0);
    QWidget host;
    // Coupling with null data asks the provider for the reserved part type's frame. GetFrame
    // returns null, so the list must keep no left frame.
    list.CoupleFrame(TFrameType::tftLeft, nullptr, P::optTextAdjustLbPosBeforeAfter, &host);
    EXPECT_EQ(list.OpFrameLeft(), nullptr);
    list.DecoupleFrame(TFrameType::tftLeft);
    if (reserved)
        list.SaveAction(reserved);
    // Nothing was placed, so the host has no child, not even a layout.
    EXPECT_TRUE(host.children().isEmpty());
}

TEST(FrameManager, PlacingMovesTheFrameIntoItsHostAndBack)
{
    TFrames frames;
    QWidget host;
    TSettingsFrame* frame = frames.Frame(P::optReplaceText);
    frames.PlaceFrame(frame, &host);
    EXPECT_EQ(frame->parentWidget(), &host);
    // The host had no layout, so PlaceFrame made a QVBoxLayout with zero margins and zero spacing,
    // and the frame is its only item.
    ASSERT_NE(host.layout(), nullptr);
    EXPECT_EQ(host.layout()->indexOf(frame), 0);
    EXPECT_EQ(host.layout()->contentsMargins(), QMargins());
    EXPECT_TRUE(IsShown(frame));

    // Placing it again changes nothing; another host takes it over.
    frames.PlaceFrame(frame, &host);
    // The frame's parent already is this host, so PlaceFrame skips the re-adding and the layout
    // still holds one item.
    EXPECT_EQ(host.layout()->count(), 1);
    QWidget other;
    frames.PlaceFrame(frame, &other);
    EXPECT_EQ(frame->parentWidget(), &other);
    // Before reparenting, PlaceFrame removes the frame from the old parent's layout, so the first
    // host is left empty.
    EXPECT_EQ(host.layout()->count(), 0);

    frames.PlaceFrame(frame, nullptr);
    // With a null host the frame is taken out of the layout of `other`, reparented to TFrames and
    // hidden.
    EXPECT_EQ(frame->parentWidget(), &frames);
    EXPECT_FALSE(IsShown(frame));
    EXPECT_EQ(other.layout()->count(), 0);

    // A host that is no widget takes nothing; a frame of another cache is left alone.
    QObject notAWidget;
    // qobject_cast to QWidget fails for a plain QObject, so this call takes the same path as a
    // null host.
    frames.PlaceFrame(frame, &notAWidget);
    EXPECT_EQ(frame->parentWidget(), &frames);
    TFrames second;
    // Cached() of `second` does not return this frame, so PlaceFrame returns at once and the frame
    // stays where it is.
    second.PlaceFrame(frame, &host);
    EXPECT_EQ(frame->parentWidget(), &frames);
    // A null frame fails the dynamic_cast, so the call does nothing.
    second.PlaceFrame(nullptr, &host);
}

TEST(FrameManager, AFrameLostWithItsHostIsMadeAnew)
{
    TFrames frames;
    auto host = std::make_unique<QWidget>();
    // A QPointer becomes null when the frame is deleted, which lets the test see that the frame is
    // destroyed along with its host.
    QPointer<TSettingsFrame> frame = frames.Frame(P::optRemoveLinesBlanks);
    frames.PlaceFrame(frame, host.get());
    host.reset();
    EXPECT_TRUE(frame.isNull());
    // FFrames holds QPointers, and the entry is now null. FrameCount skips null entries, so the
    // count drops to 0.
    EXPECT_EQ(frames.FrameCount(), 0);
    // Cached() returns the null QPointer's data(), so Frame() makes a new frame and overwrites the
    // stale entry.
    TSettingsFrame* again = frames.Frame(P::optRemoveLinesBlanks);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->objectName(), u"ActionFrameRemoveLinesBlanks");
}

TEST(FrameManager, ThePlaceholderKeepsTheActionsSettings)
{
    // Placeholders for every class, whichever frames are built by now.
    TFrames frames([](P partType, const TFrameRecipe& recipe) {
        return std::make_unique<TPlaceholderFrame>(partType, recipe.Class);
    });
    TSettingsFrame* frame = frames.Frame(P::optSaveFileInfo);
    TFileInfoData data;
    testing::FillSample(data);
    data.FOpPartType = P::optSaveFileInfo;
    const TFileInfoData before = data;
    testing::TChangeReports reports;
    frame->Load(data);
    // Reset runs between Load and Save, yet the placeholder must save the loaded values back
    // unchanged and report no change.
    frame->Reset();
    frame->Save(data);
    EXPECT_TRUE(StoredPropertyDifferences(before, data).isEmpty());
    EXPECT_EQ(reports.Count(), 0);
}

TEST(FrameManager, TheActionListLoadsAndPlacesFramesThroughTheCache)
{
    TFrames frames;
    TOpActionList list;
    list.SetFrameProvider(&frames);
    TSerInfo* action = list.InsertNewAction(OT::otTextReplace);
    ASSERT_NE(action, nullptr);
    QWidget left;
    QWidget right;
    list.CoupleFrame(TFrameType::tftLeft, action->GetFrameData(TFrameType::tftLeft), P::optReplaceText, &left);
    list.CoupleFrame(TFrameType::tftRight, nullptr, P::optReplaceTextWithText, &right);
    // The list got its frame from the cache, so the list's pointer and the cache's frame are the
    // same object.
    EXPECT_EQ(list.OpFrameLeft(), frames.GetFrame(P::optReplaceText));
    EXPECT_EQ(frames.Frame(P::optReplaceText)->parentWidget(), &left);
    EXPECT_EQ(frames.Frame(P::optReplaceTextWithText)->parentWidget(), &right);
    list.DecoupleFrame(TFrameType::tftLeft);
    // Decoupling hands the frame back to the cache, which PlaceFrame does by reparenting it to
    // TFrames.
    EXPECT_EQ(frames.Frame(P::optReplaceText)->parentWidget(), &frames);
    // ~TFrames only uncouples the program-wide action list, so a local list is uncoupled by hand.
    list.SetFrameProvider(nullptr);
}

TEST(FrameManager, TheProgramCacheLeavesTheActionListWhenFreed)
{
    TOpActionList& list = TOpActionList::CreateInstance();
    TFrames& frames = TFrames::CreateInstance();
    EXPECT_EQ(TFrames::Instance(), &frames);
    list.SetFrameProvider(&frames);
    TSerInfo* action = list.InsertNewAction(OT::otTextRemove);
    QWidget host;
    list.CoupleFrame(TFrameType::tftLeft, action->GetFrameData(TFrameType::tftLeft), P::optRemoveText, &host);
    ASSERT_NE(list.OpFrameLeft(), nullptr);

    // Freeing runs ~TFrames. This TFrames is the provider of TOpActionList::Instance(), so the
    // destructor clears that hook, then deletes every frame, placed ones too.
    TFrames::FreeInstance();
    EXPECT_EQ(TFrames::Instance(), nullptr);
    EXPECT_EQ(list.FrameProvider(), nullptr);
    EXPECT_EQ(list.OpFrameLeft(), nullptr) << "no reference to a freed frame stays";
    EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty()) << "a placed frame goes with the cache";
    // Saving after the cache is gone must not reach the freed frame.
    list.SaveAction(action);
    TOpActionList::FreeInstance();
}

// A frame with a label of a registered German text and a text it builds
// itself, made by the cache's maker in place of the program's frame classes.
class TLabelFrame : public TSettingsFrameOf<TSerData> {
public:
    // The text is registered with the translation manager before the label shows it, so the frame
    // has a translatable text on a named control.
    explicit TLabelFrame(P partType) : TSettingsFrameOf(partType)
    {
        RegisterText(QStringLiteral("Vorkommen Nr.:"));
        FLabel = new QLabel(QStringLiteral("Vorkommen Nr.:"), this);
        FLabel->setObjectName(QStringLiteral("lblNumber"));
        (new QVBoxLayout(this))->addWidget(FLabel);
    }
    // Counts calls: Frame() calls UpdateLanguage once on creation, and UpdateCtrlsLanguage calls
    // it once per frame each time.
    void UpdateLanguage() override { ++FLanguageUpdates; }

    QLabel* FLabel;
    int FLanguageUpdates = 0;

protected:
    // Empty load and save make the Save and Load pass inside UpdateCtrlsLanguage change nothing.
    void LoadData(const TSerData&) override {}
    void SaveData(TSerData&) override {}
};

// A maker that ignores the recipe and builds a TLabelFrame for any part type.
TFrames::TFrameMaker LabelFrames()
{
    return [](P partType, const TFrameRecipe&) { return std::make_unique<TLabelFrame>(partType); };
}

TEST(FrameManager, AFrameMadeAfterTheLanguageChangedShowsItAtOnce)
{
    TFrames frames(LabelFrames());
    testing::TEnglishLanguage english;
    // The English language is active before the frame exists. Frame() calls
    // UpdateControlProperties and UpdateLanguage, so the label shows the English text at once.
    auto* frame = dynamic_cast<TLabelFrame*>(frames.Frame(P::optReplaceTextWholeText));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FLabel->text(), u"Occurrence no.:");
    EXPECT_EQ(frame->FLanguageUpdates, 1);
}

TEST(FrameManager, FramesMadeEarlierFollowALanguageChange)
{
    TFrames frames(LabelFrames());
    auto* frame = dynamic_cast<TLabelFrame*>(frames.Frame(P::optRemoveLinesAllLines));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FLabel->text(), u"Vorkommen Nr.:");
    {
        testing::TEnglishLanguage english;
        // The frame was made in the registered language. Only this call changes its label, and it
        // raises the count from 1 to 2.
        frames.UpdateCtrlsLanguage();
        EXPECT_EQ(frame->FLabel->text(), u"Occurrence no.:");
        EXPECT_EQ(frame->FLanguageUpdates, 2);
    }
    // Once `english` goes out of scope, another update brings back the registered text.
    frames.UpdateCtrlsLanguage();
    EXPECT_EQ(frame->FLabel->text(), u"Vorkommen Nr.:");
}

} // namespace
} // namespace pyrax
