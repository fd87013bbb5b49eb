// Scenes of the settings frames for case changes, indents, line breaks,
// blank lines, repeated lines, term lists, encodings, variables, file
// contents and dates, each showing values other than its empty state.

#include "kit/base/controltranslation.h"
#include "kit/base/dpi.h"
#include "kit/edits/memo.h"
#include "tools/gallery/framewindow.h"
#include "tools/gallery/gallery.h"
#include "ui/frames/blanklines.h"
#include "ui/frames/frametable.h"
#include "ui/frames/indentframes.h"
#include "ui/frames/linebreakframes.h"
#include "ui/frames/notationcriteria.h"
#include "ui/frames/sourceframes.h"
#include "ui/frames/textframes.h"
#include "ui/frames/variableframes.h"

#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pyrax::gallery {
namespace {

using P = TOperationPartType;

// Only the amount, its value and the white space differ between the indent scenes. The number 12,
// repeBeyond and the text Kapitel stay the same, so the fields for them are never empty.
TIndentData indent(TAmountType amount, int value, TWhiteSpace whiteSpace)
{
    TIndentData data;
    data.FPartInfo.FAmount = amount;
    data.FPartInfo.FValue = value;
    data.FPartInfo.FWhitespace = whiteSpace;
    data.FIntValue = 12;
    data.FRelPos = TRelativePosition::repBeyond;
    data.FTextValue = u"Kapitel"_s;
    return data;
}

// Each scene hands FrameWindow a new frame, its data and a width and height. The sizes differ per
// frame, from 420 x 90 here to 460 x 200 for the text list.
const TScene kNotation("ui-frame-notation", [](TSceneContext& scene) {
    TNotationData data;
    data.FOperation = TNotationOperation::nooUpAfterNonLit;
    return FrameWindow(scene, new TFrameNotationCriteria(P::optChangeTextCaseBySpecification), data, 420, 90);
});

const TScene kIndent("ui-frame-indent", [](TSceneContext& scene) {
    // Exactly 4 spaces.
    return FrameWindow(scene, new TFrameIndent(P::optIndentLinesLikeSpecified),
                       indent(TAmountType::amtExactly, 4, TWhiteSpace::wstSpace), 420, 90);
});

const TScene kIndentLikeLineX("ui-frame-indent-likelinex", [](TSceneContext& scene) {
    // One tab less than the chosen line.
    return FrameWindow(scene, new TFrameIndentLikeLineX(P::optIndentLinesLikeLineByNumber),
                       indent(TAmountType::amtMinus, 1, TWhiteSpace::wstTab), 420, 120);
});

const TScene kIndentLikeLineRel("ui-frame-indent-likelinerel", [](TSceneContext& scene) {
    // Two spaces more than the relative line.
    return FrameWindow(scene, new TFrameIndentLikeLineRel(P::optIndentLinesLikeRelativeLine),
                       indent(TAmountType::amtPlus, 2, TWhiteSpace::wstSpace), 420, 120);
});

const TScene kIndentLikeLineWithTxt("ui-frame-indent-likelinewithtxt", [](TSceneContext& scene) {
    return FrameWindow(scene, new TFrameIndentLikeLineWithTxt(P::optIndentLinesLikeLineWithText),
                       indent(TAmountType::amtPlus, 1, TWhiteSpace::wstTab), 460, 120);
});

// The line break kind and a count of 2 are set; the delete operation keeps its default.
const TScene kLineBreak("ui-frame-linebreak", [](TSceneContext& scene) {
    TLineBreakData data;
    data.FLineBreak = TLineBreak::lbr10;
    data.FCount = 2;
    return FrameWindow(scene, new TFrameLineBreak(P::optInsertTextLineBreak), data, 420, 120);
});

// Only the delete operation is set; the line break and count keep the defaults of TLineBreakData.
const TScene kRemoveLineBreaks("ui-frame-removelinebreaks", [](TSceneContext& scene) {
    TLineBreakData data;
    data.FDeleteOperation = TDeleteOperation::deoDeleteTrailingLineBreak;
    return FrameWindow(scene, new TFrameRemoveLineBreaks(P::optRemoveTextLineBreaks), data, 420, 90);
});

// The same data type as the line break scene, with only the kind set, shown in the conversion
// frame.
const TScene kConvertLineBreaks("ui-frame-convertlinebreaks", [](TSceneContext& scene) {
    TLineBreakData data;
    data.FLineBreak = TLineBreak::lbr10;
    return FrameWindow(scene, new TFrameConvertLineBreaks(P::optChangeLineBreaks), data, 420, 130);
});

const TScene kRemoveBlankLines("ui-frame-removeblanklines", [](TSceneContext& scene) {
    TBlankLineData data;
    // Deleting by line number, with index 2 counted from the end, i.e. the second blank line from
    // the last.
    data.FOperation = TLineDeleteOperation::ldoDeleteBlanksLineNumber;
    data.FOcrIndex = 2;
    data.FOcrType = TOccurrenceType::octIndexFromEnd;
    return FrameWindow(scene, new TFrameRemoveBlankLines(P::optRemoveLinesBlanks), data, 420, 180);
});

const TScene kTextAndCount("ui-frame-textandcount", [](TSceneContext& scene) {
    TTextAndCountData data;
    // scene.Text picks the German or the English text by the scene's language, German first.
    data.FText = scene.Text(u"Seite"_s, u"Page"_s);
    data.FCount = 2;
    return FrameWindow(scene, new TFrameTextAndCount(P::optRemoveLinesRepetitions), data, 420, 100);
});

const TScene kLinesAsColumn("ui-frame-linesascolumn", [](TSceneContext& scene) {
    TLinesAsColumnData data;
    // Three lines joined with CR LF.
    data.FText = scene.Text(u"Montag\r\nDienstag\r\nMittwoch"_s, u"Monday\r\nTuesday\r\nWednesday"_s);
    data.FPrefix = u"- "_s;
    data.FSuffix = u";"_s;
    // Prefix, suffix and the repeat option are all set, so every field of the frame holds a value.
    data.FRepeatText = true;
    return FrameWindow(scene, new TFrameLinesAsColumn(P::optInsertLineTextList), data, 460, 200);
});

const TScene kEncoding("ui-frame-encoding", [](TSceneContext& scene) {
    TEncodingData data;
    // The code page is passed as a number, with the BOM option on.
    data.FCodePage = 65001;
    data.FWriteBOM = true;
    return FrameWindow(scene, new TFrameEncoding(P::optChangeEncoding), data, 420, 110);
});

const TScene kVariable("ui-frame-variable", [](TSceneContext& scene) {
    TVariableData data;
    data.FValue = 11;
    return FrameWindow(scene, new TFrameVariable(P::optInsertTextFromVariable), data, 420, 90);
});

const TScene kSaveToVariable("ui-frame-savetovariable", [](TSceneContext& scene) {
    TVariableData data;
    // A value of 2 together with a name, unlike the variable scene above, which sets only a value.
    data.FValue = 2;
    data.FName = scene.Text(u"Rechnungsnummer"_s, u"Invoice number"_s);
    return FrameWindow(scene, new TFrameSaveToVariable(P::optSaveToVariable), data, 420, 140);
});

const TScene kFileContent("ui-frame-filecontent", [](TSceneContext& scene) {
    TFileContentData data;
    data.FFilePath = u"/home/anna/Vorlagen/kopf.txt"_s;
    // The script option is on and both paths are filled.
    data.FExecuteScript = true;
    data.FScriptPath = u"/home/anna/bin/kopf-erzeugen.sh"_s;
    return FrameWindow(scene, new TFrameFileContent(P::optSaveFileContent), data, 460, 140);
});

const TScene kCurrentDate("ui-frame-currentdate", [](TSceneContext& scene) {
    TDateTimeFormatData data;
    // The format is passed as a pattern text, not as a date value.
    data.FText = u"dd.mm.yyyy hh:nn"_s;
    return FrameWindow(scene, new TFrameCurrentDate(P::optSaveCurrentDateTime), data, 420, 90);
});

} // namespace
} // namespace pyrax::gallery
