// Scenes of the settings frames for terms, text parts, character positions,
// sequences, shifts, file information and character types, each showing
// values other than its empty state.

#include "kit/base/controltranslation.h"
#include "kit/base/dpi.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/edits/memo.h"
#include "tools/gallery/framewindow.h"
#include "tools/gallery/gallery.h"
#include "ui/frames/chartypesimple.h"
#include "ui/frames/fileinfo.h"
#include "ui/frames/frametable.h"
#include "ui/frames/relcharpos.h"
#include "ui/frames/relchars.h"
#include "ui/frames/reltextpos.h"
#include "ui/frames/reltypepos.h"
#include "ui/frames/removespaces.h"
#include "ui/frames/sequence.h"
#include "ui/frames/shiftpos.h"
#include "ui/frames/simplepos.h"
#include "ui/frames/text.h"
#include "ui/frames/textocs.h"
#include "ui/frames/textparttype.h"
#include "ui/frames/textpartword.h"
#include "ui/frames/twotermpager.h"
#include "ui/frames/typeocs.h"

#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace pyrax::gallery {
namespace {

using P = TOperationPartType;
using R = TRelativePosition;
using T = TOccurrenceType;

// Builds gallery scenes that each put one settings frame into a window through FrameWindow, loaded
// with values other than the frame's empty state. Each scene constructs the frame for an operation
// part type, fills the matching data struct and passes both to FrameWindow with two numbers for
// the window. Some scenes add a callback that turns the frame's pager to a later page, and some
// queue OpenPopup to open a drop-down menu over the window. The helpers textOcs, between and
// textType build shared data. Some data types serve more than one frame, such as
// TTextPartWordData, which also feeds the character frame.
TTextOcsData textOcs(const QString& text, bool caseSensitive, bool wholeWords, bool regex, T type, int index)
{
    TTextOcsData data;
    data.FText = text;
    data.FIgnoreCase = !caseSensitive;
    data.FWholeWords = wholeWords;
    data.FRegex = regex;
    data.FOcrType = type;
    data.FOcrIndex = index;
    return data;
}

const TScene kTextOcsAll("ui-frame-textocs-all", [](TSceneContext& scene) {
    // caseSensitive true becomes FIgnoreCase false. The text spans two lines joined by CRLF, and
    // the occurrence is number 2 counted from the end.
    auto* frame = new TFrameTextOcs(P::optReplaceText, TTextOcsType::tooAllOcs, TTextOcsLines::tolMultiLine);
    return FrameWindow(scene, frame,
                       textOcs(scene.Text(u"Sehr geehrte Damen\r\nund Herren"_s, u"Dear Sir\r\nor Madam"_s), true, true,
                               false, T::octIndexFromEnd, 2),
                       460, 170);
});

const TScene kTextOcsRegexOnly("ui-frame-textocs-regex", [](TSceneContext& scene) {
    // A regex with two capture groups, with case kept, whole words off, and occurrence 3 counted
    // from the start.
    auto* frame =
        new TFrameTextOcs(P::optReplaceTextWithText, TTextOcsType::tooSimpleOcsRegexOnly, TTextOcsLines::tolMultiLine);
    return FrameWindow(scene, frame, textOcs(u"(\\d{4})-(\\d{2})"_s, true, false, true, T::octIndexFromStart, 3), 460,
                       170);
});

const TScene kTextOcsSingle("ui-frame-textocs-single", [](TSceneContext& scene) {
    // Case is ignored here, unlike the two scenes above. The single-line frame gets a one-word
    // term and a lower window: 110 instead of 170.
    auto* frame = new TFrameTextOcs(P::optMoveLineText, TTextOcsType::tooSimpleOcs, TTextOcsLines::tolSingleLine);
    return FrameWindow(scene, frame,
                       textOcs(scene.Text(u"Rechnung"_s, u"Invoice"_s), false, true, false, T::octIndexFromEnd, 2), 460,
                       110);
});

const TScene kText("ui-frame-text", [](TSceneContext& scene) {
    // Only FText is set, so every other field keeps its default; the text again holds a CRLF line
    // break.
    auto* frame = new TFrameText(P::optSaveConstant);
    TTextOcsData data;
    data.FText = scene.Text(u"Stand: 2026\r\nAbteilung Einkauf"_s, u"As of: 2026\r\nPurchasing department"_s);
    return FrameWindow(scene, frame, data, 420, 130);
});

// scene is not used. The word pair is the opening and closing bold tag, and repetition is limited
// to 3 times. FOcrIndex and FOcrType2 are set, while FOcrType and FOcrIndex2 keep their defaults.
TTextPartWordData between(TSceneContext& scene, R position)
{
    TTextPartWordData data;
    data.FRelativePos = position;
    data.FSearchWord = u"<b>"_s;
    data.FIgnoreCase = false;
    data.FOcrIndex = 2;
    data.FSearchWord2 = u"</b>"_s;
    data.FOcrType2 = T::octIndexFromEnd;
    data.FRepetition = TWorkAreaRepetition::warXTimes;
    data.FRepetitionCount = 3;
    Q_UNUSED(scene);
    return data;
}

const TScene kTextPartWordOne("ui-frame-textpartword-one", [](TSceneContext& scene) {
    // repUntil with whole words and case kept, so the part runs up to occurrence 2 of the phrase
    // counted from the end.
    auto* frame = new TFrameTextPartWord(P::optReplaceTextPartByText, true, true);
    TTextPartWordData data;
    data.FRelativePos = R::repUntil;
    data.FSearchWord = scene.Text(u"Mit freundlichen Grüßen"_s, u"Kind regards"_s);
    data.FIgnoreCase = false;
    data.FWholeWords = true;
    data.FOcrType = T::octIndexFromEnd;
    data.FOcrIndex = 2;
    return FrameWindow(scene, frame, data, 460, 170);
});

const TScene kTextPartWordBetween("ui-frame-textpartword-fromto", [](TSceneContext& scene) {
    auto* frame = new TFrameTextPartWord(P::optRemoveTextPartByText, true, true);
    // This uses the same word pair as the repBetween scenes below; only the relative position and
    // the constructor flags differ.
    return FrameWindow(scene, frame, between(scene, R::repFromTo), 460, 210);
});

const TScene kTextPartWordRepeat("ui-frame-textpartword-repeat", [](TSceneContext& scene) {
    auto* frame = new TFrameTextPartWord(P::optRemoveLineTextPartByText, false, true);
    // The callback turns the pager to index 2, its third page. The next scene uses the same data
    // but shows index 1.
    return FrameWindow<TFrameTextPartWord>(scene, frame, between(scene, R::repBetween), 460, 210,
                                           [](TFrameTextPartWord* f) { f->Pager()->Pages()->setCurrentIndex(2); });
});

const TScene kTextPartWordSecond("ui-frame-textpartword-second", [](TSceneContext& scene) {
    auto* frame = new TFrameTextPartWord(P::optExtractLineTextPartByText, false, true);
    return FrameWindow<TFrameTextPartWord>(scene, frame, between(scene, R::repBetween), 460, 210,
                                           [](TFrameTextPartWord* f) { f->Pager()->Pages()->setCurrentIndex(1); });
});

const TScene kTextPartWordInsert("ui-frame-textpartword-insert", [](TSceneContext& scene) {
    auto* frame = new TFrameTextPartWord(P::optInsertLineTextOnBeforeOrAfterText, false, false);
    // Only the word, the position and the occurrence type are set; octAll selects every occurrence
    // of the semicolon.
    TTextPartWordData data;
    data.FRelativePos = R::repAfter;
    data.FSearchWord = u";"_s;
    data.FOcrType = T::octAll;
    return FrameWindow(scene, frame, data, 460, 120);
});

const TScene kTextPartWordMenu("ui-frame-textpartword-menu", [](TSceneContext& scene) {
    auto* frame = new TFrameTextPartWord(P::optReplaceLineTextPartByText, false, true);
    TTextPartWordData data;
    data.FRelativePos = R::repFrom;
    data.FSearchWord = u"#"_s;
    auto window = FrameWindow(scene, frame, data, 460, 230);
    // frame is captured as a raw pointer, so it must still exist when the popup callback opens the
    // type button's menu.
    scene.OpenPopup([frame]() -> QWidget* {
        frame->RelTextPos()->TypeButton()->OpenMenu();
        return frame->RelTextPos()->TypeButton()->PopupMenu();
    });
    return window;
});

const TScene kRelCharPosFromTo("ui-frame-relcharpos-fromto", [](TSceneContext& scene) {
    auto* frame = new TFrameRelCharPos(P::optReplaceTextPartByPos);
    // repBetween with both ends counted from the end: start position 3 and end position 2.
    TRelCharPosData data;
    data.FRelativePos = R::repBetween;
    data.FStartPos = 3;
    data.FStartPosType = T::octIndexFromEnd;
    data.FEndPos = 2;
    data.FEndPosType = T::octIndexFromEnd;
    return FrameWindow(scene, frame, data, 460, 110);
});

const TScene kRelCharPosLines("ui-frame-relcharpos-lines", [](TSceneContext& scene) {
    auto* frame = new TFrameRelCharPos(P::optRemoveLinesRangeByNumbers);
    // Only the start is set, with repFrom, so the end fields keep their defaults.
    TRelCharPosData data;
    data.FRelativePos = R::repFrom;
    data.FStartPos = 5;
    return FrameWindow(scene, frame, data, 460, 90);
});

const TScene kRelCharPosMenu("ui-frame-relcharpos-menu", [](TSceneContext& scene) {
    auto* frame = new TFrameRelCharPos(P::optRemoveLinesRangeByNumbers);
    // repBetween sets both ends, 10 and 20, and the popup then opens the menu of the end's type
    // button.
    TRelCharPosData data;
    data.FRelativePos = R::repBetween;
    data.FStartPos = 10;
    data.FEndPos = 20;
    auto window = FrameWindow(scene, frame, data, 460, 170);
    scene.OpenPopup([frame]() -> QWidget* {
        frame->EndTypeButton()->OpenMenu();
        return frame->EndTypeButton()->PopupMenu();
    });
    return window;
});

const TScene kRelChars("ui-frame-relchars", [](TSceneContext& scene) {
    auto* frame = new TFrameRelChars(P::optInsertTextOnBeforeOrAfterChars);
    // The character frame reuses TTextPartWordData, with the four punctuation marks stored in
    // FSearchWord and repSurround as the position.
    TTextPartWordData data;
    data.FSearchWord = u".,;:"_s;
    data.FRelativePos = R::repSurround;
    return FrameWindow(scene, frame, data, 420, 90);
});

const TScene kSequence("ui-frame-sequence", [](TSceneContext& scene) {
    auto* frame = new TFrameSequence(P::optInsertLineTextSequenceOrdered);
    // Letter values start at BA and step by 2. A prefix in the scene's language and a fixed suffix
    // go around each value.
    TSequenceData data;
    data.FSequenceFormat = TSequenceFormat::seqLetters;
    data.FStartValue = u"BA"_s;
    data.FIncrement = 2;
    data.FPrefix = scene.Text(u"Nr. "_s, u"No. "_s);
    data.FSuffix = u") "_s;
    return FrameWindow(scene, frame, data, 480, 100);
});

const TScene kShiftPos("ui-frame-shiftpos", [](TSceneContext& scene) {
    auto* frame = new TFrameShiftPos(P::optMoveTextToLeftOrRight);
    // Both shift scenes use mtoMoveToLeft; they differ in operation part type and in the amount, 3
    // here and 12 for lines.
    TShiftData data;
    data.FMoveToType = TMoveToOperation::mtoMoveToLeft;
    data.FValue = 3;
    return FrameWindow(scene, frame, data, 420, 90);
});

const TScene kShiftPosLines("ui-frame-shiftpos-lines", [](TSceneContext& scene) {
    auto* frame = new TFrameShiftPos(P::optMoveLinesToUpDown);
    TShiftData data;
    data.FMoveToType = TMoveToOperation::mtoMoveToLeft;
    data.FValue = 12;
    return FrameWindow(scene, frame, data, 420, 90);
});

const TScene kSimplePos("ui-frame-simplepos-line", [](TSceneContext& scene) {
    auto* frame = new TFrameSimplePos(P::optRemoveLinesLineByNumber);
    TSimplePosData data;
    data.FPos = 12;
    data.FPosType = T::octIndexFromEnd;
    return FrameWindow(scene, frame, data, 420, 90);
});

const TScene kFileInfo("ui-frame-fileinfo", [](TSceneContext& scene) {
    auto* frame = new TFrameFileInfo(P::optSaveFileInfo);
    TFileInfoData data;
    // The property is set to the name without extension before the popup opens the type menu over
    // the frame.
    data.FFileProperty = TFileProperty::sokNameWithoutExt;
    auto window = FrameWindow(scene, frame, data, 420, 200);
    scene.OpenPopup([frame]() -> QWidget* {
        frame->TypeButton()->OpenMenu();
        return frame->TypeButton()->PopupMenu();
    });
    return window;
});

// Fills the character type and the first occurrence only; the second-occurrence fields keep their
// defaults.
TTextTypeData textType(TCharType type, T ocrType, int index)
{
    TTextTypeData data;
    data.FCharType = type;
    data.FOcrType = ocrType;
    data.FOcrIndex = index;
    return data;
}

const TScene kCharTypeSimple("ui-frame-chartypesimple", [](TSceneContext& scene) {
    auto* frame = new TFrameCharTypeSimple(P::optSwapTextCharType);
    return FrameWindow(scene, frame, textType(TCharType::chtPunctExclAp, T::octIndexFromEnd, 2), 420, 100);
});

const TScene kTypeOcs("ui-frame-typeocs", [](TSceneContext& scene) {
    auto* frame = new TFrameTypeOcs(P::optRemoveTextCharType);
    // octAll with index 1 in the tallest window of this file (330), with the type menu opened on
    // top.
    auto window = FrameWindow(scene, frame, textType(TCharType::chtAlnumGroup, T::octAll, 1), 420, 330);
    scene.OpenPopup([frame]() -> QWidget* {
        frame->TypeButton()->OpenMenu();
        return frame->TypeButton()->PopupMenu();
    });
    return window;
});

const TScene kTextPartTypeOne("ui-frame-textparttype-one", [](TSceneContext& scene) {
    auto* frame = new TFrameTextPartType(P::optReplaceTextPartByType, true);
    // Runs up to occurrence 2 of an uppercase character, counted from the end.
    TTextPartTypeData data;
    data.FRelativePos = R::repUntil;
    data.FCharType = TCharType::chtUpper;
    data.FOcrType = T::octIndexFromEnd;
    data.FOcrIndex = 2;
    return FrameWindow(scene, frame, data, 460, 100);
});

const TScene kTextPartTypeFromTo("ui-frame-textparttype-fromto", [](TSceneContext& scene) {
    auto* frame = new TFrameTextPartType(P::optRemoveTextPartByType, true);
    // The first end is punctuation with its default occurrence fields. The second end is a space,
    // occurrence 2 counted from the end. The callback shows pager page index 1.
    TTextPartTypeData data;
    data.FRelativePos = R::repFromTo;
    data.FCharType = TCharType::chtPunct;
    data.FCharType2 = TCharType::chtSpace;
    data.FOcrType2 = T::octIndexFromEnd;
    data.FOcrIndex2 = 2;
    return FrameWindow<TFrameTextPartType>(scene, frame, data, 460, 170,
                                           [](TFrameTextPartType* f) { f->Pager()->Pages()->setCurrentIndex(1); });
});

const TScene kTextPartTypeInsert("ui-frame-textparttype-insert", [](TSceneContext& scene) {
    auto* frame = new TFrameTextPartType(P::optInsertTextOnBeforeOrAfterType, false);
    // After every digit group, with octAll.
    TTextPartTypeData data;
    data.FRelativePos = R::repAfter;
    data.FCharType = TCharType::chtDigitGroup;
    data.FOcrType = T::octAll;
    return FrameWindow(scene, frame, data, 460, 100);
});

const TScene kRemoveSpaces("ui-frame-removespaces", [](TSceneContext& scene) {
    auto* frame = new TFrameRemoveSpaces(P::optRemoveLineTextSpaces);
    TTrimData data;
    data.FTrimType = TTrimType::trtLinesWoText;
    // The trim options form a flag set, here with spaces and control characters combined.
    data.FTrimOptions = TTrimOptions{ TTrimOption::trmSpaces, TTrimOption::trmControlChars };
    return FrameWindow(scene, frame, data, 460, 90);
});

} // namespace
} // namespace pyrax::gallery
