#include "engine/sources/naturalkey.h"

#include <algorithm>
#include <cstdint>

namespace pyrax {

namespace {

// NaturalCompareText leads each digit run with this many "9"s per digit.
constexpr std::int64_t kNinesPerDigit = 320;

bool IsDigitUnit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsNonZeroDigitUnit(char16_t c)
{
    return c >= u'1' && c <= u'9';
}

char16_t UpperUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    return QChar::toUpper(c);
}

// Writes the natural form unit by unit; a run of "9"s waits for the unit
// after it, which decides how its length orders.
class TKeyWriter {
public:
    explicit TKeyWriter(QString& key) : FKey(key) {}

    void Put(char16_t c, std::int64_t count)
    {
        if (c == u'9') {
            FNines += count;
            return;
        }
        WriteNines(c);
        for (std::int64_t i = 0; i < count; ++i)
            FKey.append(QChar(c));
    }

    void Finish() { WriteNines(0); }

private:
    // Two natural forms that meet runs of n and m "9"s (n < m) differ where
    // the shorter run ends: the shorter one is the smaller when the unit
    // after its run is below "9" (or it ends there), else the larger. The
    // two units after the "9" say so: n for the first case, a number that
    // falls as n grows above every such n for the second.
    void WriteNines(char16_t next)
    {
        if (FNines == 0)
            return;
        const auto length = static_cast<std::uint32_t>(std::min<std::int64_t>(FNines, 0x7FFFFFFF));
        const std::uint32_t order = next > u'9' ? 0xFFFFFFFFu - length : length;
        FKey.append(QChar(u'9'));
        FKey.append(QChar(static_cast<char16_t>(order >> 16)));
        FKey.append(QChar(static_cast<char16_t>(order & 0xFFFF)));
        FNines = 0;
    }

    QString& FKey;
    std::int64_t FNines = 0;
};

qsizetype RunLength(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && IsDigitUnit(text[end].unicode()))
        ++end;
    return end - from;
}

} // namespace

bool HasDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return IsDigitUnit(c.unicode()); });
}

QString NaturalSortKey(QStringView text, bool dropZeros)
{
    QString key;
    if (!HasDigit(text)) {
        key.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            key[i] = QChar(UpperUnit(text[i].unicode()));
        return key;
    }
    key.reserve(text.size() + 8);
    TKeyWriter writer(key);
    qsizetype lastNonZero = -1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (IsNonZeroDigitUnit(text[i].unicode())) {
            lastNonZero = i;
            break;
        }
    }
    // The natural form's steps, in NaturalCompareText's order of decisions.
    qsizetype runEnd = 0;
    bool markSet = false;
    for (qsizetype pos = 0; pos < text.size();) {
        const char16_t c = text[pos].unicode();
        if (pos < runEnd) {
            writer.Put(c, 1);
            ++pos;
            continue;
        }
        if (c == u'0' && dropZeros && pos < lastNonZero) {
            ++pos;
            continue;
        }
        if (IsDigitUnit(c) && !markSet) {
            markSet = true;
            qsizetype runStart = -1;
            if (IsNonZeroDigitUnit(c)) {
                runStart = pos;
            } else if (!dropZeros) {
                for (qsizetype j = pos + 1; j < text.size(); ++j) {
                    if (IsNonZeroDigitUnit(text[j].unicode())) {
                        runStart = j;
                        break;
                    }
                }
            }
            if (runStart >= 0)
                writer.Put(u'9', static_cast<std::int64_t>(RunLength(text, runStart)) * kNinesPerDigit);
        }
        if (IsNonZeroDigitUnit(c)) {
            runEnd = pos + RunLength(text, pos);
            markSet = false;
        }
        writer.Put(UpperUnit(c), 1);
        ++pos;
    }
    writer.Finish();
    return key;
}

} // namespace pyrax
