/*
 * Implements the string and integer arrays and the natural text comparison. NaturalCompareText
 * falls back to a plain case-blind comparison unless both texts hold a digit. Otherwise it skips
 * their common digit-free start and steps two TNaturalCursor walkers in lockstep. Each walker
 * yields its text's rewritten form as characters with repeat counts, so long runs of inserted "9"s
 * compare in one step.
 */
#include "runtime/text/utils.h"

#include "runtime/storage/base64.h"

#include <QtCore/QtGlobal>

#include <algorithm>

namespace pyrax {

void TStringArray::AssignDynArray(const QStringList& items)
{
    FItems = items;
}

QString TStringArray::GetLast() const
{
    return FItems.isEmpty() ? QString() : FItems.last();
}

void TStringArray::SetLast(const QString& text)
{
    if (!FItems.isEmpty())
        FItems.last() = text;
}

QString TStringArray::Join() const
{
    return FItems.join(QString());
}

void TIntArray::AssignDynArray(std::span<const std::int32_t> items)
{
    FItems.assign(items.begin(), items.end());
}

void TIntArray::FillRange(std::int32_t a, std::int32_t b)
{
    // Widened to 64 bits so the loop can end at INT32_MAX: filling (INT32_MAX, INT32_MAX - 1)
    // would otherwise overflow n on its last increment.
    const std::int64_t lo = std::min(a, b);
    const std::int64_t hi = std::max(a, b);
    FItems.clear();
    FItems.reserve(static_cast<std::size_t>(hi - lo + 1));
    for (std::int64_t n = lo; n <= hi; ++n)
        FItems.push_back(static_cast<std::int32_t>(n));
}

void TIntArray::AddArray(std::span<const std::int32_t> items)
{
    FItems.insert(FItems.end(), items.begin(), items.end());
}

std::int32_t TIntArray::Get(int index) const
{
    Q_ASSERT(index >= 0 && index < GetCount());
    // The assertion is gone in release builds, so out-of-range reads return 0 instead of touching
    // the vector.
    if (index < 0 || index >= GetCount())
        return 0;
    return FItems[static_cast<std::size_t>(index)];
}

std::int32_t TIntArray::GetLast() const
{
    Q_ASSERT(!FItems.empty());
    return FItems.empty() ? 0 : FItems.back();
}

namespace {

// Each digit of a run adds this many "9"s. For example, "a2" becomes "a", 320 nines, "2", while
// "a10" becomes "a", 640 nines, "10". At the 322nd unit "2" meets "9", so "a2" sorts first.
constexpr std::int64_t kNinesPerDigit = 320;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsNonZeroDigit(char16_t c)
{
    return c >= u'1' && c <= u'9';
}

// ASCII letters are shifted directly; any other unit goes through QChar::toUpper, one UTF-16 unit
// at a time.
char16_t Upper(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    return static_cast<char16_t>(QChar::toUpper(c));
}

// Compares upper-cased units; on a common prefix the shorter text sorts first.
int PlainCompareIgnoringCase(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ca = Upper(a[i].unicode());
        const char16_t cb = Upper(b[i].unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Walks the rewritten form of a text (each digit run preceded by 320 "9"s per
// digit, inserted where its start mark was; with drop zeros, zeros that a
// non-zero digit follows are left out) without building it: the inserted
// "9"s come as one unit with a repeat count, so two runs of "9"s compare in
// one step. The walk keeps the rewrite's exact order of decisions.
class TNaturalCursor {
public:
    // With drop zeros, only zeros before FLastNonZero are left out, since each of them has a
    // non-zero digit somewhere later.
    TNaturalCursor(QStringView text, bool dropZeros) : FText(text), FDropZeros(dropZeros)
    {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (IsNonZeroDigit(text[i].unicode())) {
                FLastNonZero = i;
                break;
            }
        }
        Fetch();
    }

    bool AtEnd() const { return FRemaining == 0; }
    char16_t Char() const { return FChar; }
    std::int64_t Remaining() const { return FRemaining; }

    // count must not exceed Remaining; a used-up unit is replaced at once, so Char and AtEnd
    // describe the next unit.
    void Consume(std::int64_t count)
    {
        FRemaining -= count;
        if (FRemaining == 0)
            Fetch();
    }

private:
    // Counts digits from from on, zeros included, up to the first non-digit.
    qsizetype RunLength(qsizetype from) const
    {
        qsizetype end = from;
        while (end < FText.size() && IsDigit(FText[end].unicode()))
            ++end;
        return end - from;
    }

    void Emit(char16_t c, std::int64_t count)
    {
        FChar = c;
        FRemaining = count;
    }

    // Decides in the rewrite's order: pending "9"s first, then the end of the text, then digits
    // inside the current run, which are emitted unchanged and never dropped, then dropped zeros,
    // then the mark.
    void Fetch()
    {
        for (;;) {
            if (FPendingNines > 0) {
                Emit(u'9', FPendingNines);
                FPendingNines = 0;
                return;
            }
            if (FPos >= FText.size()) {
                FRemaining = 0;
                return;
            }
            const char16_t c = FText[FPos].unicode();
            if (FPos < FRunEnd) {
                ++FPos;
                Emit(c, 1);
                return;
            }
            if (c == u'0' && FDropZeros && FPos < FLastNonZero) {
                ++FPos;
                continue;
            }
            // The first digit after the previous run sets the mark. For "0a12" without drop zeros
            // the mark is the "0" and the run is "12", so 640 "9"s come before that "0".
            if (IsDigit(c) && !FMarkSet) {
                FMarkSet = true;
                // The "9"s belong at the mark: find the run that will use it.
                qsizetype runStart = -1;
                if (IsNonZeroDigit(c)) {
                    runStart = FPos;
                } else if (!FDropZeros) {
                    // (With drop zeros a kept zero has no non-zero digit after it.)
                    for (qsizetype j = FPos + 1; j < FText.size(); ++j) {
                        if (IsNonZeroDigit(FText[j].unicode())) {
                            runStart = j;
                            break;
                        }
                    }
                }
                // A kept zero with no run after it leaves runStart at -1, so no "9"s are owed and
                // the zero is emitted as it is.
                if (runStart >= 0) {
                    FPendingNines = static_cast<std::int64_t>(RunLength(runStart)) * kNinesPerDigit;
                    continue; // emit them, then look at this character again
                }
            }
            // A run starts only at a non-zero digit; clearing the mark lets the first digit after
            // this run set a new one.
            if (IsNonZeroDigit(c)) {
                FRunEnd = FPos + RunLength(FPos);
                FMarkSet = false;
            }
            ++FPos;
            Emit(Upper(c), 1);
            return;
        }
    }

    QStringView FText;
    bool FDropZeros;
    qsizetype FLastNonZero = -1;
    qsizetype FPos = 0;
    qsizetype FRunEnd = 0;
    bool FMarkSet = false;
    // The count of "9"s still owed at the mark; FChar and FRemaining hold the unit now offered to
    // the comparer.
    std::int64_t FPendingNines = 0;
    char16_t FChar = 0;
    std::int64_t FRemaining = 0;
};

bool ContainsDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return IsDigit(c.unicode()); });
}

} // namespace

int NaturalCompareText(QStringView a, QStringView b, bool dropZeros)
{
    if (!ContainsDigit(a) || !ContainsDigit(b))
        return PlainCompareIgnoringCase(a, b);
    // A common start without digits is left alike by the rewrite and leaves
    // no start mark behind: skip it.
    qsizetype skip = 0;
    const qsizetype common = std::min(a.size(), b.size());
    while (skip < common && !IsDigit(a[skip].unicode()) && Upper(a[skip].unicode()) == Upper(b[skip].unicode()))
        ++skip;
    TNaturalCursor ca(a.mid(skip), dropZeros);
    TNaturalCursor cb(b.mid(skip), dropZeros);
    while (!ca.AtEnd() && !cb.AtEnd()) {
        if (ca.Char() != cb.Char())
            return ca.Char() < cb.Char() ? -1 : 1;
        // Both cursors advance by the shorter remaining count, so millions of "9"s on each side
        // cost one step.
        const std::int64_t step = std::min(ca.Remaining(), cb.Remaining());
        ca.Consume(step);
        cb.Consume(step);
    }
    if (ca.AtEnd() && cb.AtEnd())
        return 0;
    // When one walk ends first, its rewrite is a prefix of the other's, and that text sorts first.
    return ca.AtEnd() ? -1 : 1;
}

void TStringArray::LoadFromBase64List(const QStringList& lines)
{
    // Cleared first, so each call replaces the content; an empty list leaves the array empty.
    FItems.clear();
    FItems.reserve(lines.size());
    for (const QString& line : lines)
        FItems.append(DecodeBase64(line));
}

} // namespace pyrax
