/*
 * Converts text to and from code pages through the C library's iconv, with UTF-16 in QString's own
 * byte order on the text side. Each thread opens at most one descriptor per direction and charset,
 * caches it in a thread_local map and resets it before each use. A separate mutex-guarded cache
 * records whether a charset opens in both directions. Encoding decodes its own output again and
 * refuses text that does not come back unchanged. TJohabCodec wraps the JOHAB charset, turning its
 * 5C won sign into a backslash and refusing U+327E in both directions.
 */
#include "runtime/encodings/iconvcodec.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pyrax {

namespace {

// Text crosses iconv as UTF-16 in the byte order of QString's units, so no
// copy is needed on either side (and iconv writes no byte-order mark for it).
constexpr const char* kUnits = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";
// The value iconv_open returns when it cannot open a conversion.
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// The descriptors of one thread; a descriptor keeps state and must never be
// shared between threads.
class TThreadDescriptors {
public:
    // Runs when the owning thread ends, closing every descriptor that opened; failed opens are
    // cached as kNoDescriptor and skipped here.
    ~TThreadDescriptors()
    {
        for (auto& [key, cd] : FOpen) {
            if (cd != kNoDescriptor)
                iconv_close(cd);
        }
    }

    // A descriptor in its initial state, or kNoDescriptor.
    iconv_t Get(const char* to, const char* from)
    {
        // The newline separates the two names in the key.
        std::string key = std::string(to) + '\n' + from;
        auto it = FOpen.find(key);
        // A failed iconv_open is cached too, so an unknown charset is not reopened on every call
        // from this thread.
        if (it == FOpen.end())
            it = FOpen.emplace(std::move(key), iconv_open(to, from)).first;
        // The all-null call resets the shift state left by an earlier conversion, which may have
        // stopped partway through an error.
        if (it->second != kNoDescriptor)
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        return it->second;
    }

private:
    std::unordered_map<std::string, iconv_t> FOpen;
};

iconv_t Descriptor(const char* to, const char* from)
{
    // Because the map is per thread, no lock is needed here.
    thread_local TThreadDescriptors descriptors;
    return descriptors.Get(to, from);
}

constexpr char16_t kWonSign = 0x20A9;
constexpr char16_t kCircledHieuh = 0x327E;

} // namespace

bool IconvHasCharset(const char* charset)
{
    // The cache is shared by all threads, so every lookup and insert holds the mutex.
    static std::mutex mutex;
    static std::unordered_map<std::string, bool> known;
    std::lock_guard lock(mutex);
    auto it = known.find(charset);
    if (it == known.end()) {
        bool has = true;
        // A charset counts only if both directions open; each test descriptor is closed again at
        // once.
        for (const auto& [to, from] : { std::pair{ kUnits, charset }, std::pair{ charset, kUnits } }) {
            const iconv_t cd = iconv_open(to, from);
            if (cd == kNoDescriptor)
                has = false;
            else
                iconv_close(cd);
        }
        it = known.emplace(charset, has).first;
    }
    return it->second;
}

bool IconvDecode(const char* charset, QByteArrayView bytes, QString& text, TCodecStop& stop)
{
    const iconv_t cd = Descriptor(kUnits, charset);
    if (cd == kNoDescriptor) {
        // With no descriptor the first byte is reported, or an empty stop for empty input.
        stop = { 0, std::min<qsizetype>(bytes.size(), 1) };
        return false;
    }
    const qsizetype start = text.size();
    // No page here gives more than one unit per byte, bar supplementary characters.
    text.resize(start + bytes.size() + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    qsizetype written = start;
    bool flushed = false;
    while (!flushed) {
        char* out = reinterpret_cast<char*>(text.data() + written);
        // outLeft is counted in bytes, two per QChar unit.
        size_t outLeft = size_t(text.size() - written) * 2;
        // Once all input is consumed, one more call with null input flushes any pending output and
        // ends the loop.
        const bool flushing = inLeft == 0;
        const size_t result =
            flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft) : iconv(cd, &in, &inLeft, &out, &outLeft);
        // errno is read at once, before any other call can change it.
        const int code = errno;
        // The resize below may move the buffer, so the position is kept as a unit index rather
        // than a pointer.
        written = reinterpret_cast<QChar*>(out) - text.data();
        if (result != size_t(-1)) {
            flushed = flushing;
            continue;
        }
        if (code == E2BIG) {
            // Doubling keeps growth geometric; the loop resumes from `written` with the input left
            // over.
            text.resize(text.size() * 2 + 16);
            continue;
        }
        // EILSEQ: invalid bytes; EINVAL: the bytes end inside a character.
        const qsizetype offset = in - bytes.data();
        // An incomplete character covers all remaining bytes; an invalid sequence is reported as
        // one byte. On either failure the text is cut back to its length before the call.
        stop = { offset, code == EINVAL ? qsizetype(inLeft) : std::min<qsizetype>(qsizetype(inLeft), 1) };
        text.truncate(start);
        return false;
    }
    text.truncate(written);
    return true;
}

bool IconvEncode(const char* charset, QStringView text, QByteArray& bytes, TCodecStop& stop)
{
    const iconv_t cd = Descriptor(charset, kUnits);
    if (cd == kNoDescriptor) {
        stop = { 0, 1 };
        return false;
    }
    const qsizetype start = bytes.size();
    // Two bytes per unit plus 16 is only a first guess; E2BIG grows the buffer.
    bytes.resize(start + text.size() * 2 + 16);
    const char* begin = reinterpret_cast<const char*>(text.utf16());
    char* in = const_cast<char*>(begin);
    size_t inLeft = size_t(text.size()) * 2;
    qsizetype written = start;
    bool flushed = false;
    while (!flushed) {
        char* out = bytes.data() + written;
        size_t outLeft = size_t(bytes.size() - written);
        const bool flushing = inLeft == 0;
        const size_t result =
            flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft) : iconv(cd, &in, &inLeft, &out, &outLeft);
        const int code = errno;
        written = out - bytes.data();
        if (result != size_t(-1)) {
            flushed = flushing;
            continue;
        }
        if (code == E2BIG) {
            bytes.resize(bytes.size() * 2 + 16);
            continue;
        }
        // The input offset is in bytes of UTF-16, so halving gives the unit index of the character
        // that has no bytes.
        stop = { (in - begin) / 2, 1 };
        bytes.truncate(start);
        return false;
    }
    bytes.truncate(written);
    // A module may map a character to a near one without saying so: what does
    // not read back as itself has no bytes in the page.
    QString back;
    TCodecStop ignored;
    const QByteArrayView encoded = QByteArrayView(bytes).sliced(start);
    // Read-back decoding appends to an empty string, so `back` holds only this call's output.
    const bool decoded = IconvDecode(charset, encoded, back, ignored);
    if (decoded && QStringView(back) == text)
        return true;
    // When the read-back cannot be decoded, position 0 is reported; in both failure cases `bytes`
    // is restored to its original length.
    stop = { decoded ? FirstDifference(back, text) : 0, 1 };
    bytes.truncate(start);
    return false;
}

bool IconvByteTable(const char* charset, std::array<char16_t, 256>& table)
{
    // FFFF marks every byte that does not qualify, including all bytes of a charset iconv lacks.
    table.fill(0xFFFF);
    if (!IconvHasCharset(charset))
        return false;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QString ch;
        TCodecStop stop;
        // A byte that decodes to nothing, to a surrogate pair or to several units stays FFFF.
        if (!IconvDecode(charset, QByteArrayView(&byte, 1), ch, stop) || ch.size() != 1)
            continue;
        QByteArray back;
        // Only a character that encodes back to exactly the same single byte enters the table.
        if (IconvEncode(charset, ch, back, stop) && back.size() == 1 && back[0] == byte)
            table[size_t(b)] = ch[0].unicode();
    }
    return true;
}

// ---------------------------------------------------------------------------

bool TIconvCodec::Available() const
{
    return IconvHasCharset(FCharset);
}

bool TIconvCodec::Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const
{
    return IconvDecode(FCharset, bytes, text, stop);
}

bool TIconvCodec::Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const
{
    return IconvEncode(FCharset, text, bytes, stop);
}

// ---------------------------------------------------------------------------

bool TJohabCodec::Available() const
{
    return IconvHasCharset("JOHAB");
}

bool TJohabCodec::Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const
{
    const qsizetype start = text.size();
    if (!IconvDecode("JOHAB", bytes, text, stop))
        return false;
    // Only the units this call appended are rewritten or checked.
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == kWonSign) {
            // Only the single byte 5C reads as the won sign.
            text[i] = QLatin1Char('\\');
        } else if (ch == kCircledHieuh) {
            // Its bytes start where the text before it ends.
            QByteArray before;
            TCodecStop ignored;
            // Encoding the text before the character gives its byte offset; Encode maps each
            // backslash back to one 5C byte, so the offset matches the input.
            Encode(QStringView(text).sliced(start, i - start), before, ignored);
            // The stop has a fixed length of two bytes.
            stop = { before.size(), 2 };
            text.truncate(start);
            return false;
        }
    }
    return true;
}

bool TJohabCodec::Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const
{
    QString units = text.toString();
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t ch = units[i].unicode();
        // Both characters are refused before iconv runs, so `bytes` is left unchanged.
        if (ch == kWonSign || ch == kCircledHieuh) {
            stop = { i, 1 };
            return false;
        }
        // The backslash goes to iconv as the won sign, which iconv writes as byte 5C.
        if (ch == u'\\')
            units[i] = QChar(kWonSign);
    }
    return IconvEncode("JOHAB", units, bytes, stop);
}

} // namespace pyrax
