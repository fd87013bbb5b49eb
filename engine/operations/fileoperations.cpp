/*
 * Applies per-step changes to a text and its file target; each step acts only when its data has
 * the matching type and ignores any other.
 */
#include "engine/operations/fileoperations.h"

#include "engine/operations/sertypes.h"

namespace pyrax {

QString ChangeLineBreaks(const QString& text, TLineBreak lineBreak)
{
    const QString brk = LineBreakToStr(lineBreak);
    QString result;
    result.reserve(text.size() + text.size() / 16);
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    qsizetype copied = 0;
    // Each \r\n, \r or \n becomes brk; for "a\r\nb" the loop copies "a", appends brk, skips the \n
    // and leaves "b" for the final append.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        result.append(data + copied, i - copied);
        result.append(brk);
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        copied = i + 1;
    }
    if (copied == 0)
        return text; // no break: the text is shared, not copied
    result.append(data + copied, n - copied);
    return result;
}

void ApplyLineBreaksStep(const TSerData& left, QString& text, TFileTarget&)
{
    if (const auto* data = dynamic_cast<const TLineBreakData*>(&left))
        text = ChangeLineBreaks(text, data->FLineBreak);
}

void ApplyEncodingStep(const TSerData& left, QString&, TFileTarget& target)
{
    if (const auto* data = dynamic_cast<const TEncodingData*>(&left)) {
        target.CodePage = data->FCodePage;
        // Code page 65001 without a requested BOM gets bomUnknown; every other case asks
        // CodePageToBomType.
        target.Bom =
            (data->FCodePage == 65001 && !data->FWriteBOM) ? TBomType::bomUnknown : CodePageToBomType(data->FCodePage);
    }
}

} // namespace pyrax
