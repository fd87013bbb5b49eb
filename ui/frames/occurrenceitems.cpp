/*
 * Supplies the two direction entries that the occurrence drop-downs share. It also registers those
 * entries, the occurrence captions and the direction name with the translation manager.
 */
#include "ui/frames/occurrenceitems.h"

#include "runtime/system/translation.h"
#include "runtime/text/types.h"

namespace pyrax {

void FillOccurrenceDirectionItems(TPmItemDataList& items)
{
    items.Clear();
    items.Add(static_cast<int>(TOccurrenceType::octIndexFromStart), Tr(QStringLiteral("vom Anfang")));
    items.Add(static_cast<int>(TOccurrenceType::octIndexFromEnd), Tr(QStringLiteral("vom Ende")));
}

void RegisterOccurrenceTexts()
{
    RegisterTexts({ u"vom Anfang", u"vom Ende", u"Vorkommen Nr.:", u"Alle Vorkommen", kDirectionName });
}

} // namespace pyrax
