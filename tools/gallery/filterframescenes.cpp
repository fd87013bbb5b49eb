// Scenes of the line-filter, area, filter-group, repeater, info, multi-replace
// and CSV frames, each showing values other than its empty state.

#include "kit/base/controltranslation.h"
#include "kit/base/dpi.h"
#include "kit/edits/memo.h"
#include "kit/rowlists/linefilterlistview.h"
#include "tools/gallery/framewindow.h"
#include "tools/gallery/gallery.h"
#include "ui/frames/areafilterframe.h"
#include "ui/frames/csvframe.h"
#include "ui/frames/frametable.h"
#include "ui/frames/labelframe.h"
#include "ui/frames/linefilterframe.h"
#include "ui/frames/multireplace.h"
#include "ui/frames/repeaterframe.h"
#include "ui/frames/textfilterframe.h"

#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace pyrax::gallery {
namespace {

using P = TOperationPartType;
using T = TOccurrenceType;
using W = TWorkAreaRestriction;

// Builds the line-filter sample that three scenes share: three items, with the occurrence counted
// from the end at index 2. Only the first item carries text, two lines joined by CRLF, so the
// frame shows more than one entry for it; the other two leave their text empty.
TLineFilterData lineFilter(TSceneContext& scene)
{
    TLineFilterData data;
    data.FList.Add(
        LineFilterItemOf({ TCompareType::cmpStartsStr, false, TCharType::chtDigit,
                           scene.Text(u"Rechnung\r\nGutschrift"_s, u"Invoice\r\nCredit note"_s), true, false }));
    data.FList.Add(LineFilterItemOf({ TCompareType::cmpEndsNotStr, true, TCharType::chtDigit, {}, false, false }));
    data.FList.Add(LineFilterItemOf({ TCompareType::cmpIsNotEmpty, false, TCharType::chtDigit, {}, false, false }));
    data.FOcrType = T::octIndexFromEnd;
    data.FOcrIndex = 2;
    // Called once the item list and the occurrence fields are all set, just before the data is
    // copied out and handed to FrameWindow, which passes it to the frame's Load.
    data.EncodeValues();
    return data;
}

// The three line-filter scenes load identical data into frames built for different operation part
// types, so any difference between their pictures comes from the part type. Only the window height
// differs: 320 design pixels here, 360 in the other two.
const TScene kLineFilterGroup("ui-frame-linefilter-group", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameLineFilter(P::optLineFilter), lineFilter(scene), 560, 320);
});

const TScene kLineFilterFull("ui-frame-linefilter-full", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameLineFilter(P::optRemoveLinesByFilter), lineFilter(scene), 560, 360);
});

const TScene kLineFilterSimple("ui-frame-linefilter-simple", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameLineFilter(P::optMoveLinesToAfterLineByFilter), lineFilter(scene), 560, 360);
});

// Area sample: the start is found by a line beginning with the sample word, whole words,
// case-sensitive, occurrence 2 from the end, moved down by 1. The end is line number 12 with an
// adjustment of 3, and the area repeats 4 times. Fields not set here keep TAreaFilterData's
// defaults.
TAreaFilterData area(TSceneContext& scene)
{
    TAreaFilterData data;
    data.FStartInfo.FRestriction = W::warLineStartsWith;
    data.FStartInfo.FValue = scene.Text(u"Kapitel"_s, u"Chapter"_s);
    data.FStartInfo.FIgnoreCase = false;
    data.FStartInfo.FWholeWords = true;
    data.FStartInfo.FOcrType = T::octIndexFromEnd;
    data.FStartInfo.FOcrIndex = 2;
    data.FStartInfo.FAdjustmentInfo.FVertDirection = TVertDirection::vdDown;
    data.FStartInfo.FAdjustmentInfo.FValue = 1;
    data.FEndInfo.FRestriction = W::warLineNumberEquals;
    data.FEndInfo.FOcrIndex = 12;
    data.FEndInfo.FAdjustmentInfo.FValue = 3;
    data.FRepetition = TWorkAreaRepetition::warXTimes;
    data.FRepetitionCount = 4;
    return data;
}

// The four area scenes load the same data. This scene keeps whatever page the frame starts on; the
// others pick a page through `after`, which FrameWindow runs after Load, so the chosen page
// already shows the loaded values.
const TScene kAreaBegin("ui-frame-areafilter-begin", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameAreaFilter(P::optAreaLimiter, TRepeatType::rptAllowRepeat), area(scene), 460,
                       190);
});

// The lambda is wrapped in std::function because FrameWindow deduces TFrame from the frame
// pointer, and a bare lambda cannot match std::function<void(TFrame*)> during that deduction. This
// scene also uses a different part type and rptDoNotAllowRepeat.
const TScene kAreaEnd("ui-frame-areafilter-end", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameAreaFilter(P::optMoveLinesRangeByText, TRepeatType::rptDoNotAllowRepeat),
                       area(scene), 460, 190,
                       std::function([](TFrameAreaFilter* frame) { frame->Pages()->setCurrentIndex(1); }));
});

const TScene kAreaOther("ui-frame-areafilter-other", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameAreaFilter(P::optAreaLimiter, TRepeatType::rptAllowRepeat), area(scene), 460,
                       190, std::function([](TFrameAreaFilter* frame) { frame->Pages()->setCurrentIndex(2); }));
});

const TScene kAreaRepeat("ui-frame-areafilter-repeat", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameAreaFilter(P::optAreaLimiter, TRepeatType::rptAllowRepeat), area(scene), 460,
                       190, std::function([](TFrameAreaFilter* frame) { frame->Pages()->setCurrentIndex(3); }));
});

// Text-filter sample: the "does not start with" comparison against two CRLF-separated entries,
// whole words, case-sensitive.
const TScene kTextFilter("ui-frame-textfilter", [](TSceneContext& scene) {
    TTextFilterData data;
    data.FCompareType = TCompareType::cmpStartsNotStr;
    data.FText = scene.Text(u"Entwurf\r\nVorlage"_s, u"Draft\r\nTemplate"_s);
    data.FIgnoreCase = false;
    data.FWholeWords = true;
    return FrameWindow(scene, new TFrameTextFilter(P::optTextFilter), data, 460, 170);
});

// Variable-filter sample: compares variable index 11 with a regular expression; the doubled
// backslashes are C++ escapes, so the frame receives single backslashes.
const TScene kVariableFilter("ui-frame-variablefilter", [](TSceneContext& scene) {
    TTextFilterData data;
    data.FCompareObjectType = TTextFilterData::TCompareObjectType::cotVariable;
    data.FCompareType = TCompareType::cmpMatchesRegex;
    data.FText = u"^\\d{4}-\\d{2}$"_s;
    data.FVarIndex = 11;
    return FrameWindow(scene, new TFrameVariableFilter(P::optVariableFilter), data, 460, 170);
});

// Repeater sample with a repeat-while type, a count of 25 and 3 allowed rounds without change.
const TScene kRepeater("ui-frame-repeater", [](TSceneContext& scene) {
    TRepetitionData data;
    data.FRepetitionType = TActionRepetitionType::artRepeatWhile;
    data.FRepetitionCount = 25;
    data.FAllowedNumberOfNoChanges = 3;
    return FrameWindow(scene, new TFrameRepeater(P::optRepeater), data, 420, 140);
});

// The label frame is given an empty TSerData, so the picture shows only what the part type alone
// puts on it.
const TScene kLabel("ui-frame-label", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameLabel(P::optChangeCaseOfLineTextWholeText), TSerData(), 300, 80);
});

// Each list entry is one string built by PairToStr from a search and a replacement; the last pair
// has an empty replacement, so the list shows an entry with nothing on its right side.
const TScene kMultiReplace("ui-frame-multireplace", [](TSceneContext& scene) {
    TStringListData data;
    data.FList = { TStringListData::PairToStr(u"Stra\u00dfe"_s, u"Str."_s),
                   TStringListData::PairToStr(scene.Text(u"Telefon:"_s, u"Phone:"_s), u"Tel.:"_s),
                   TStringListData::PairToStr(u"\u0151\u2192"_s, u"o->"_s), TStringListData::PairToStr(u"GmbH"_s, {}) };
    data.FReplaceFlags = { TReplaceFlag::rfReplaceAll, TReplaceFlag::rfWholeWordsOnly };
    return FrameWindow(scene, new TFrameMultiReplace(P::optMultiReplace), data, 460, 200);
});

// CSV sample: a per-language file path, a custom "|" delimiter, two column pairs, (1, 2) and (3,
// 4), each encoded by ValuesToStr, and a first row that is skipped.
const TScene kCsv("ui-frame-csv", [](TSceneContext& scene) {
    TCsvData data;
    data.FFileName = scene.Text(u"/home/anna/Dokumente/Begriffe.csv"_s, u"/home/anna/Documents/terms.csv"_s);
    data.FDelimType = TCsvDelimType::cdtOther;
    data.FOtherDelim = u"|"_s;
    data.FValuePairs = { TCsvData::ValuesToStr(1, 2), TCsvData::ValuesToStr(3, 4) };
    data.FReplaceFlags = { TReplaceFlag::rfReplaceAll, TReplaceFlag::rfWholeWordsOnly };
    data.FIgnoreFirstRow = true;
    return FrameWindow(scene, new TFrameCsv(P::optCsv), data, 480, 330);
});

} // namespace
} // namespace pyrax::gallery
