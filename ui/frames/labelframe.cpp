#include "ui/frames/labelframe.h"

#include "kit/base/dpi.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

using P = TOperationPartType;

} // namespace

QString LabelFrameSentence(TOperationPartType partType)
{
    switch (partType) {
    case P::optReplaceTextWholeText:
    case P::optReplaceLineTextWholeText:
        return QStringLiteral("der gesamte Text wird ersetzt");
    case P::optReplaceTextLineBreaks:
        return QStringLiteral("sämtliche Zeilenumbrüche werden ersetzt");
    case P::optReplaceLinesAllLines:
        return QStringLiteral("sämtliche Zeilen werden ersetzt");
    case P::optRemoveTextWholeText:
    case P::optRemoveLineTextWholeText:
        return QStringLiteral("der gesamte Text wird entfernt");
    case P::optRemoveLinesDuplicates:
        return QStringLiteral("sämtliche Zeilenduplikate werden entfernt");
    case P::optRemoveLinesAllLines:
        return QStringLiteral("sämtliche Zeilen werden entfernt");
    case P::optChangeCaseOfTextWholeText:
    case P::optChangeCaseOfLineTextWholeText:
        return QStringLiteral("die Schreibweise des gesamten Textes wird geändert");
    case P::optIndentLinesAllLines:
        return QStringLiteral("die Einrückung aller Zeilen wird geändert");
    case P::optSaveTextWholeText:
    case P::optSaveLineTextWholeText:
        return QStringLiteral("der gesamte Text wird gespeichert");
    case P::optSaveLinesAllLines:
        return QStringLiteral("sämtliche Zeilen werden gespeichert");
    default:
        return {};
    }
}

TFrameLabel::TFrameLabel(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    RegisterTexts({ u"der gesamte Text wird ersetzt", u"sämtliche Zeilenumbrüche werden ersetzt",
                    u"sämtliche Zeilen werden ersetzt", u"der gesamte Text wird entfernt",
                    u"sämtliche Zeilenduplikate werden entfernt", u"sämtliche Zeilen werden entfernt",
                    u"die Schreibweise des gesamten Textes wird geändert", u"die Einrückung aller Zeilen wird geändert",
                    u"der gesamte Text wird gespeichert", u"sämtliche Zeilen werden gespeichert" });
    auto* info = new QLabel(QStringLiteral("Info:"), this);
    info->setObjectName(QStringLiteral("lblInfo"));
    // The sentence is set in code (UpdateLanguage), so the translation walk
    // never records it.
    FOpText = new QLabel(this);
    FOpText->setObjectName(QStringLiteral("lblOpTxt"));
    FOpText->setWordWrap(true);
    auto* row = new QHBoxLayout;
    row->setSpacing(ScaleForDpi(6));
    row->addWidget(info, 0, Qt::AlignTop);
    row->addWidget(FOpText, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addStretch(1);
    UpdateLanguage();
}

void TFrameLabel::UpdateLanguage()
{
    FOpText->setText(Tr(LabelFrameSentence(GetOpPartType())));
}

} // namespace pyrax
