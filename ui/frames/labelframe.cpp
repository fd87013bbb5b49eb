/*
 * Shows a part type that has no settings as "Info:" plus one sentence taken from the frame table.
 * The sentence text is German; it is registered with the translation manager and translated each
 * time the language changes. A part type whose table row is missing or is not a label frame gets
 * an empty sentence.
 */
#include "ui/frames/labelframe.h"

#include "ui/frames/frametable.h"

#include "kit/base/dpi.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {

QString LabelFrameSentence(TOperationPartType partType)
{
    const std::optional<TFrameRecipe> recipe = FrameRecipeOf(partType);
    // An empty string is the answer for every type that has no label-frame row.
    if (!recipe || recipe->Class != TFrameClass::fcLabel)
        return {};
    return QString::fromUtf16(recipe->Args.Sentence);
}

void RegisterLabelFrameTexts()
{
    // Walks every part type from 0 to EnumCount-1; the empty results are skipped.
    for (int ordinal = 0; ordinal < EnumCount<TOperationPartType>(); ++ordinal) {
        const QString sentence = LabelFrameSentence(static_cast<TOperationPartType>(ordinal));
        if (!sentence.isEmpty())
            RegisterText(sentence);
    }
}

TFrameLabel::TFrameLabel(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    // The sentences must be registered before UpdateLanguage below looks them up with Tr.
    RegisterLabelFrameTexts();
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
