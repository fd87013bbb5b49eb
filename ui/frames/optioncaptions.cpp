/*
 * Reads each option caption and its context from the part-type catalogue row and translates it on
 * demand. In English the translation comes through the manager's lower-case lookup. Every caption
 * is registered once per process, on the first translation, and the registration can also be
 * called directly.
 */
#include "ui/frames/optioncaptions.h"

#include "engine/operations/partcatalogue.h"
#include "runtime/system/translation.h"

#include <mutex>

namespace pyrax {
namespace {

using P = TOperationPartType;

void RegisterOnce()
{
    static std::once_flag once;
    // call_once runs the registration a single time even if translations are first asked for from
    // several threads.
    std::call_once(once, [] { RegisterOptionCaptionTexts(); });
}

} // namespace

void RegisterOptionCaptionTexts()
{
    auto& manager = TLanguageManager::Instance();
    for (const TPartTypeInfo& row : PartTypeCatalogue()) {
        // Rows with an empty caption are skipped, optUnKnown's among them.
        if (row.Caption[0] != u'\0')
            manager.Add(QString::fromUtf16(row.Caption), QString::fromUtf16(row.CaptionContext));
    }
}

bool HasOptionCaption(TOperationPartType part)
{
    // optUnKnown is a valid member and so counts as having a caption, although that caption is
    // empty.
    return IsValidOpPartType(part) && part != P::optTextAdjustLbPosBeforeAfter;
}

QString OptionCaptionText(TOperationPartType part)
{
    // The row of a value that is no member is optUnKnown's, without a caption.
    return QString::fromUtf16(GetPartTypeInfo(part).Caption);
}

QString OptionCaptionContext(TOperationPartType part)
{
    return QString::fromUtf16(GetPartTypeInfo(part).CaptionContext);
}

QString TranslateOptionText(const QString& german, const QString& context)
{
    RegisterOnce();
    const auto& manager = TLanguageManager::Instance();
    if (manager.Language() == TLanguageType::lngEn)
        return manager.GetAsLowCase(german, context);
    return manager.Get(german, context);
}

QString GetOptionCaption(TOperationPartType part)
{
    const QString caption = OptionCaptionText(part);
    // An empty caption skips translation entirely, so an empty result stays empty in every
    // language.
    return caption.isEmpty() ? caption : TranslateOptionText(caption, OptionCaptionContext(part));
}

} // namespace pyrax
