/*
 * Parses start values and keeps the running counters, line lists and random orders that the
 * replace and insert workers put into text. TNumberingInfo turns the typed start value into the
 * first value and the pad width, and holds the prefix and suffix. TSequenceInfo keeps one counter
 * per key: the common key in FCommonValue, every other key in FValues. Each counter begins at
 * FMinValue and is written through FormatValue. A caller reads with GetSequenceValue before moving
 * on with AdvanceSequence, so the first read gives FMinValue. TLinesAsColumnInfo walks its lines
 * by FIndex, and TRandomList hands out 0..count-1 once each by removing every drawn entry.
 */
#include "runtime/text/sequences.h"

#include "runtime/text/stringutils.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <limits>

namespace pyrax {

// --- TNumberingInfo -------------------------------------------------------------

void TNumberingInfo::SetStartValue(const QString& startValue)
{
    // An empty start value reads as "0": value 0, one digit wide.
    const QString start = startValue.isEmpty() ? QStringLiteral("0") : startValue;
    const char16_t first = start.front().unicode();
    // Only upper-case letters take the letter path. "abc" falls to the number path, where toInt
    // fails, so the value is 0 while the width stays 3.
    if (first >= u'A' && first <= u'Z') {
        // The clamp keeps a long letter string from overflowing the 32-bit first value.
        // FStartValue then holds it in decimal, e.g. "AB" gives "28" with width 2.
        const std::int64_t value =
            std::min<std::int64_t>(LettersToNumber(start), std::numeric_limits<std::int32_t>::max());
        FMinValue = static_cast<std::int32_t>(value);
        FStartValue = QString::number(FMinValue);
        FMinLength = static_cast<std::int32_t>(start.size());
        return;
    }
    FStartValue = start;
    // A sign is written in front of the padded digits, so it is no digit of the width.
    const bool hasSign = first == u'-' || first == u'+';
    FMinLength = static_cast<std::int32_t>(start.size() - (hasSign ? 1 : 0));
    // Skips leading zeros: "001" leaves "1" (value 1, width 3), while "000" leaves "", which toInt
    // rejects. A sign stops the loop at once, so "-005" is parsed whole as -5.
    qsizetype digits = 0;
    while (digits < start.size() && start.at(digits) == u'0')
        ++digits;
    bool ok = false;
    const std::int32_t value = QStringView(start).mid(digits).toInt(&ok);
    // A number outside the 32-bit range, such as "99999999999", also fails toInt and yields 0,
    // keeping its 11-digit width.
    FMinValue = ok ? value : 0;
}

// --- TSequenceInfo --------------------------------------------------------------

QString TSequenceInfo::GetKey(const QString& folder, const QString& extension, const QString& name) const
{
    // Flagged parts sit between fixed '?' separators, so neighbouring parts never run together.
    // With srFolder and srFileType, folder "/a" and extension "TXT" give "/a?txt?". Folders
    // compare exactly; extension and name compare without case.
    QString key;
    if (FSequenceRestart.contains(TSequenceRestart::srFolder))
        key += folder;
    key += u'?';
    if (FSequenceRestart.contains(TSequenceRestart::srFileType))
        key += extension.toLower();
    key += u'?';
    if (FSequenceRestart.contains(TSequenceRestart::srName))
        key += name.toLower();
    return key;
}

// True when no flagged part carries text. With no flags every call shares the common counter; with
// srName alone, any call with an empty name uses it, whatever its folder or extension.
bool TSequenceInfo::IsCommonKey(const QString& folder, const QString& extension, const QString& name) const
{
    return (folder.isEmpty() || !FSequenceRestart.contains(TSequenceRestart::srFolder))
           && (extension.isEmpty() || !FSequenceRestart.contains(TSequenceRestart::srFileType))
           && (name.isEmpty() || !FSequenceRestart.contains(TSequenceRestart::srName));
}

// Reading never creates an entry: an unused key reports FMinValue until it is advanced or set.
std::int64_t TSequenceInfo::GetCurrentIndex(const QString& folder, const QString& extension, const QString& name) const
{
    if (IsCommonKey(folder, extension, name))
        return FCommonValue.value_or(FNumberingInfo.FMinValue);
    return FValues.value(GetKey(folder, extension, name), FNumberingInfo.FMinValue);
}

void TSequenceInfo::SetCurrentIndex(const QString& folder, const QString& extension, std::int64_t index,
                                    const QString& name)
{
    if (IsCommonKey(folder, extension, name))
        FCommonValue = index;
    else
        FValues.insert(GetKey(folder, extension, name), index);
}

void TSequenceInfo::AdvanceSequence(const QString& folder, const QString& extension, const QString& name)
{
    // Points at the key's stored counter, creating it at FMinValue first, so the first advance of
    // a new key gives FMinValue + FIncrement.
    std::int64_t* value = nullptr;
    if (IsCommonKey(folder, extension, name)) {
        if (!FCommonValue)
            FCommonValue = FNumberingInfo.FMinValue;
        value = &*FCommonValue;
    } else {
        const QString key = GetKey(folder, extension, name);
        auto it = FValues.find(key);
        if (it == FValues.end())
            it = FValues.insert(key, FNumberingInfo.FMinValue);
        value = &it.value();
    }
    // __builtin_add_overflow stores the wrapped sum and reports the overflow. The value is then
    // pinned to the 64-bit limit in FIncrement's direction, e.g. int64 min + 1 plus the int32
    // minimum gives int64 min.
    if (__builtin_add_overflow(*value, std::int64_t{ FIncrement }, value))
        *value = FIncrement < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

QString TSequenceInfo::FormatValue(std::int64_t value) const
{
    // A negative FMinLength pads nothing.
    const qsizetype width = std::max<std::int32_t>(FNumberingInfo.FMinLength, 0);
    QString body;
    QChar pad = u'0';
    bool negative = false;
    if (FSequenceFormat == TSequenceFormat::seqLetters) {
        // Letters have no value below 1; such a value is written as no letters
        // rather than as a padding "A" that would repeat the value 1.
        if (value >= 1)
            body = NumberToLetters(value);
        pad = u'A';
    } else {
        // Unsigned magnitude: the lowest 64-bit value has no positive counterpart.
        negative = value < 0;
        body = QString::number(negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
    }
    // The width counts only digits or letters, never sign, prefix or suffix: width 3 and value -1
    // give "-" + "00" + "1". An empty letter body gets no padding, so 0 prints as prefix and
    // suffix alone.
    const qsizetype padding = body.isEmpty() ? 0 : std::max<qsizetype>(width - body.size(), 0);
    QString result;
    // The extra 1 leaves room for a minus sign.
    result.reserve(FNumberingInfo.FPrefix.size() + 1 + padding + body.size() + FNumberingInfo.FSuffix.size());
    result.append(FNumberingInfo.FPrefix);
    if (negative)
        result.append(u'-');
    // Pads with '0' for numbers and 'A' for letters, e.g. width 2 and letter value 5 give "AE".
    result.resize(result.size() + padding, pad);
    result.append(body);
    result.append(FNumberingInfo.FSuffix);
    return result;
}

QString TSequenceInfo::GetSequenceValue(const QString& folder, const QString& extension, const QString& name) const
{
    return FormatValue(GetCurrentIndex(folder, extension, name));
}

// --- TLinesAsColumnInfo ---------------------------------------------------------

std::int32_t TLinesAsColumnInfo::CurrentIndex() const
{
    const auto count = static_cast<std::int32_t>(FLines.size());
    std::int32_t index = FIndex;
    // With FRepeatText an index outside the list reads as the first line. FIndex itself is left
    // unchanged, so this stays const.
    if ((index < 0 || index >= count) && FRepeatText)
        index = 0;
    // The index is still out of range only without repeat or with an empty list. -1 then makes
    // GetCurrentLine return an empty string.
    return index >= 0 && index < count ? index : -1;
}

QString TLinesAsColumnInfo::GetCurrentLine() const
{
    const std::int32_t index = CurrentIndex();
    return index < 0 ? QString() : FPrefix + FLines.at(index) + FSuffix;
}

void TLinesAsColumnInfo::AdvanceLine()
{
    // Starting again is taken into the index here, so the line after the
    // restart is the second, not the first again.
    std::int32_t index = FIndex;
    // Same wrap as CurrentIndex, but stored. With three lines and FIndex 3 the current line is
    // "one"; advancing sets FIndex to 1, so "two" comes next.
    if ((index < 0 || index >= FLines.size()) && FRepeatText)
        index = 0;
    // Stops at the 32-bit maximum instead of overflowing.
    if (index < std::numeric_limits<std::int32_t>::max())
        ++index;
    FIndex = index;
}

QString TLinesAsColumnInfo::GetText() const
{
    // Joins with CR LF whatever breaks SetText met, so "x", CR, "y", LF, "z" comes back with CR LF
    // between all three lines.
    return FLines.join(QStringLiteral("\r\n"));
}

void TLinesAsColumnInfo::SetText(const QString& text)
{
    FLines.clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    // Each CR, LF or CR LF pair ends one line. CR, CR, LF between "a" and "b" gives "a", "", "b",
    // because the first CR stands alone.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        FLines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break becomes the final line. Text ending in a break adds nothing, so a
    // lone CR LF gives one empty line and "" gives none.
    if (start < n)
        FLines.append(text.mid(start));
}

void TLinesAsColumnInfo::Reset()
{
    FLines.clear();
    FIndex = 0;
}

// --- TRandomList ----------------------------------------------------------------

TRandomList::TRandomList(std::int32_t count, TRandomFunc random) : FRandom(std::move(random))
{
    // Without an injected function, draws come from Qt's global generator, whose bounded(bound)
    // returns a value in [0, bound).
    if (!FRandom)
        FRandom = [](std::uint32_t bound) { return QRandomGenerator::global()->bounded(bound); };
    // A count of zero or below leaves the list empty: HasNext is false at once and GetNext returns
    // -1.
    if (count > 0) {
        FItems.resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            FItems[static_cast<std::size_t>(i)] = i;
    }
}

std::int32_t TRandomList::GetNext()
{
    if (FItems.empty())
        return -1;
    // The order of the entries left does not matter, so the chosen one is
    // swapped with the last and dropped: every draw costs the same.
    const auto size = static_cast<std::uint32_t>(FItems.size());
    // A draw of bound or more is clamped to the last entry, e.g. 99 with two entries picks index
    // 1.
    const std::size_t pick = std::min(FRandom(size), size - 1);
    const std::int32_t result = FItems[pick];
    // Swap-and-pop: from [0, 1, 2, 3], picking index 0 returns 0 and leaves [3, 1, 2].
    FItems[pick] = FItems.back();
    FItems.pop_back();
    return result;
}

} // namespace pyrax
