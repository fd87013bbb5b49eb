#include "runtime/encodings/iso2022.h"

#include "runtime/encodings/doublebytetable.h"

#include <algorithm>
#include <vector>

namespace pyrax {

namespace {

using TKind = TIso2022Set::TKind;

constexpr char kEsc = 0x1B;
constexpr char kShiftOut = 0x0E;
constexpr char kShiftIn = 0x0F;
constexpr char16_t kFirstKana = 0xFF61; // half-width ideographic full stop
constexpr char16_t kLastKana = 0xFF9F;  // half-width semi-voiced sound mark
constexpr char16_t kYen = 0x00A5;
constexpr char16_t kOverline = 0x203E;
constexpr int kNoCode = -1;

// The code of `ch` in `set` (one byte, or two as first << 8 | second), or
// kNoCode. `table` is the set's table, for a double-byte set.
int EncodeInSet(const TIso2022Set& set, const TDoubleByteTable* table, char16_t ch)
{
    switch (set.Kind) {
    case TKind::iskAscii:
        return ch < 0x80 ? ch : kNoCode;
    case TKind::iskJisRoman:
        return ch == kYen ? 0x5C : ch == kOverline ? 0x7E : kNoCode;
    case TKind::iskJisKana:
        return ch >= kFirstKana && ch <= kLastKana ? ch - kFirstKana + 0x21 : kNoCode;
    case TKind::iskDoubleByte: {
        const int code = table->FromUnicode(ch);
        return code == TDoubleByteTable::kNone ? kNoCode : code;
    }
    }
    return kNoCode;
}

// The first designation of `page` that puts `set` into `target`; null when
// the page has none.
const TIso2022Designation* FindDesignation(const TIso2022Page& page, TIso2022Register target, const TIso2022Set& set)
{
    for (const TIso2022Designation& designation : page.Designations) {
        if (designation.Register == target && designation.Set == set)
            return &designation;
    }
    return nullptr;
}

// The page's first designation into G1: it gives G1 its set before any
// designation is read, and writing announces G1 with it. Null when the page has none.
const TIso2022Designation* FirstG1Designation(const TIso2022Page& page)
{
    for (const TIso2022Designation& designation : page.Designations) {
        if (designation.Register == TIso2022Register::irG1)
            return &designation;
    }
    return nullptr;
}

class TWriter {
public:
    TWriter(const TIso2022Page& page, QByteArray& bytes) : FPage(page), FBytes(bytes) {}

    // Puts G1's designation before a text that is not empty, where the page
    // announces it once at the start.
    void Start(QStringView text)
    {
        if (FPage.Announcement == TIso2022Announcement::iaOnceAtStart && !text.isEmpty())
            AnnounceG1();
    }
    // Makes the set of `target` the one the next bytes are read in.
    void Use(const TIso2022WriteSet& target)
    {
        if (target.Register == TIso2022Register::irG1) {
            if (FPage.Announcement == TIso2022Announcement::iaOncePerLine && !FAnnouncedOnLine)
                AnnounceG1();
            Shift();
            return;
        }
        Unshift();
        if (FG0 == target.Set)
            return;
        FG0 = target.Set;
        if (const TIso2022Designation* designation = FindDesignation(FPage, TIso2022Register::irG0, target.Set))
            FBytes.append(designation->Escape);
    }
    // Writes `code` of the set in use.
    void Put(const TIso2022Set& set, int code)
    {
        if (set.Kind == TKind::iskDoubleByte)
            FBytes.append(char(code >> 8));
        FBytes.append(char(code & 0xFF));
        if (set.Kind == TKind::iskAscii && code == u'\n')
            FAnnouncedOnLine = false;
    }

private:
    void AnnounceG1()
    {
        if (const TIso2022Designation* designation = FirstG1Designation(FPage))
            FBytes.append(designation->Escape);
        FAnnouncedOnLine = true;
    }
    void Shift()
    {
        if (!FShifted)
            FBytes.append(kShiftOut);
        FShifted = true;
    }
    void Unshift()
    {
        if (FShifted)
            FBytes.append(kShiftIn);
        FShifted = false;
    }

    const TIso2022Page& FPage;
    QByteArray& FBytes;
    TIso2022Set FG0;
    bool FShifted = false;
    bool FAnnouncedOnLine = false;
};

} // namespace

bool TIso2022Codec::Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const
{
    const TIso2022WriteSet ascii{ {}, TIso2022Register::irG0 };
    // The tables of the write sets, looked up once for the whole text.
    std::vector<const TDoubleByteTable*> tables;
    for (const TIso2022WriteSet& candidate : FPage.WriteSets)
        tables.push_back(candidate.Set.Kind == TKind::iskDoubleByte ? &candidate.Set.Table() : nullptr);
    TWriter writer(FPage, bytes);
    writer.Start(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            // Written as they are, these bytes would be read as a shift or an escape.
            if (ch == kEsc || ch == kShiftOut || ch == kShiftIn) {
                stop = { i, 1 };
                return false;
            }
            writer.Use(ascii);
            writer.Put(ascii.Set, ch);
            continue;
        }
        const TIso2022WriteSet* holder = nullptr;
        int code = kNoCode;
        for (std::size_t set = 0; set < tables.size() && !holder; ++set) {
            code = EncodeInSet(FPage.WriteSets[set].Set, tables[set], ch);
            if (code != kNoCode)
                holder = &FPage.WriteSets[set];
        }
        if (!holder) {
            stop = { i, 1 };
            return false;
        }
        writer.Use(*holder);
        writer.Put(holder->Set, code);
    }
    writer.Use(ascii);
    return true;
}

bool TIso2022Codec::Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    const qsizetype start = text.size();
    qsizetype longestEscape = 0;
    for (const TIso2022Designation& designation : FPage.Designations)
        longestEscape = std::max(longestEscape, designation.Escape.size());
    TIso2022Set g0;
    const TIso2022Designation* firstG1 = FirstG1Designation(FPage);
    TIso2022Set g1 = firstG1 ? firstG1->Set : TIso2022Set{};
    bool shifted = false;
    auto fail = [&](qsizetype offset, qsizetype length) {
        stop = { offset, std::min(length, n - offset) };
        text.truncate(start);
        return false;
    };
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b == kEsc) {
            const QByteArrayView rest = bytes.sliced(i);
            const auto designation =
                std::find_if(FPage.Designations.begin(), FPage.Designations.end(),
                             [rest](const TIso2022Designation& d) { return rest.startsWith(d.Escape); });
            if (designation == FPage.Designations.end())
                return fail(i, longestEscape);
            (designation->Register == TIso2022Register::irG0 ? g0 : g1) = designation->Set;
            i += designation->Escape.size();
            continue;
        }
        if (b == kShiftOut || b == kShiftIn) {
            shifted = b == kShiftOut;
            ++i;
            continue;
        }
        if (b >= 0x80)
            return fail(i, 1);
        if (b <= 0x20) {
            text.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        const TIso2022Set& set = shifted ? g1 : g0;
        switch (set.Kind) {
        case TKind::iskAscii:
            text.append(QChar(char16_t(b)));
            ++i;
            break;
        case TKind::iskJisRoman:
            text.append(QChar(b == 0x5C ? kYen : b == 0x7E ? kOverline : char16_t(b)));
            ++i;
            break;
        case TKind::iskJisKana:
            if (b > 0x5F)
                return fail(i, 1);
            text.append(QChar(char16_t(kFirstKana + (b - 0x21))));
            ++i;
            break;
        case TKind::iskDoubleByte: {
            const char16_t ch = i + 1 < n ? set.Table().ToUnicode(b, p[i + 1]) : 0;
            if (ch == 0)
                return fail(i, 2);
            text.append(QChar(ch));
            i += 2;
            break;
        }
        }
    }
    return true;
}

} // namespace pyrax
