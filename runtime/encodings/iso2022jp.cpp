#include "runtime/encodings/iso2022jp.h"

#include "runtime/encodings/doublebytetable.h"

namespace pyrax {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kShiftOut = 0x0E;
constexpr char kShiftIn = 0x0F;
constexpr char16_t kFirstKana = 0xFF61; // half-width ideographic full stop
constexpr char16_t kLastKana = 0xFF9F;  // half-width semi-voiced sound mark
constexpr char16_t kYen = 0x00A5;
constexpr char16_t kOverline = 0x203E;

// The set designated to G0.
enum class TSet { setAscii, setRoman, setJis, setKana };

bool IsKana(char16_t ch)
{
    return ch >= kFirstKana && ch <= kLastKana;
}

// The byte of a half-width katakana in JIS X 0201 (21..5F).
char KanaByte(char16_t ch)
{
    return char(ch - kFirstKana + 0x21);
}

char16_t KanaChar(unsigned char byte)
{
    return char16_t(kFirstKana + (byte - 0x21));
}

class TWriter {
public:
    explicit TWriter(QByteArray& bytes) : FBytes(bytes) {}

    void Designate(TSet set)
    {
        Unshift();
        if (FSet == set)
            return;
        FSet = set;
        switch (set) {
        case TSet::setAscii: FBytes.append("\x1B(B", 3); break;
        case TSet::setRoman: FBytes.append("\x1B(J", 3); break;
        case TSet::setJis: FBytes.append("\x1B$B", 3); break;
        case TSet::setKana: FBytes.append("\x1B(I", 3); break;
        }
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
    void Put(char byte) { FBytes.append(byte); }

private:
    QByteArray& FBytes;
    TSet FSet = TSet::setAscii;
    bool FShifted = false;
};

} // namespace

bool TIso2022JpKanaCodec::Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const
{
    const TDoubleByteTable& jis = TDoubleByteTable::Jis0208();
    TWriter writer(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            // Written as they are, these bytes would be read as a shift or an escape.
            if (ch == kEsc || ch == kShiftOut || ch == kShiftIn) {
                stop = { i, 1 };
                return false;
            }
            writer.Designate(TSet::setAscii);
            writer.Put(char(ch));
        } else if (ch == kYen || ch == kOverline) {
            writer.Designate(TSet::setRoman);
            writer.Put(ch == kYen ? '\x5C' : '\x7E');
        } else if (IsKana(ch)) {
            if (FForm == TKanaForm::kfEscape) {
                writer.Designate(TSet::setKana);
            } else {
                writer.Shift();
            }
            writer.Put(KanaByte(ch));
        } else {
            const int code = jis.FromUnicode(ch);
            if (code == TDoubleByteTable::kNone) {
                stop = { i, 1 };
                return false;
            }
            writer.Designate(TSet::setJis);
            writer.Put(char(code >> 8));
            writer.Put(char(code & 0xFF));
        }
    }
    writer.Designate(TSet::setAscii);
    return true;
}

bool TIso2022JpKanaCodec::Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const
{
    const TDoubleByteTable& jis = TDoubleByteTable::Jis0208();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    const qsizetype start = text.size();
    TSet set = TSet::setAscii;
    bool shifted = false;
    auto fail = [&](qsizetype offset, qsizetype length) {
        stop = { offset, std::min(length, n - offset) };
        text.truncate(start);
        return false;
    };
    auto startsWith = [&](qsizetype i, const char* sequence) {
        const QByteArrayView s(sequence);
        return n - i >= s.size() && bytes.sliced(i, s.size()) == s;
    };
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b == kEsc) {
            if (startsWith(i, "\x1B(B")) {
                set = TSet::setAscii;
            } else if (startsWith(i, "\x1B(J")) {
                set = TSet::setRoman;
            } else if (startsWith(i, "\x1B(I")) {
                set = TSet::setKana;
            } else if (startsWith(i, "\x1B$B") || startsWith(i, "\x1B$@")) {
                set = TSet::setJis;
            } else if (!startsWith(i, "\x1B)I")) {
                // G1 is always the katakana set; any other set is not in the page.
                return fail(i, 3);
            }
            i += 3;
            continue;
        }
        if (b == kShiftOut || b == kShiftIn) {
            shifted = b == kShiftOut;
            ++i;
            continue;
        }
        if (b >= 0x80)
            return fail(i, 1);
        // Controls and the space read as themselves in every set, so a line
        // break inside a double-byte run does not lose the rest of the text.
        if (b <= 0x20) {
            text.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        if (shifted || set == TSet::setKana) {
            if (b > 0x5F)
                return fail(i, 1);
            text.append(QChar(KanaChar(b)));
            ++i;
        } else if (set == TSet::setJis) {
            const char16_t ch = i + 1 < n ? jis.ToUnicode(b, p[i + 1]) : 0;
            if (ch == 0)
                return fail(i, 2);
            text.append(QChar(ch));
            i += 2;
        } else if (set == TSet::setRoman && (b == 0x5C || b == 0x7E)) {
            text.append(QChar(b == 0x5C ? kYen : kOverline));
            ++i;
        } else {
            text.append(QChar(char16_t(b)));
            ++i;
        }
    }
    return true;
}

} // namespace pyrax
