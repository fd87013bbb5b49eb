#pragma once
// The shift-state machine that the ISO-2022 pages share (iso2022jp.h,
// iso2022kr.h, iso2022cn.h). A page gives only its designations: which escape
// sequence puts which character set into G0 or G1, and the order in which its
// sets are tried when a character is written. The machine reads and writes
// every page the same way:
//
// - Only bytes below 80 hex occur. G0 holds ASCII at the start and G1 the set
//   of the page's first G1 designation; SO (shift out) reads G1 until SI
//   (shift in).
// - Reading: ESC begins one of the page's designations (any other escape
//   sequence is not in the page and reported as long as the page's longest
//   designation). Controls and the space read as themselves in every set, so a
//   line break inside a double-byte run does not lose the rest of the text.
// - Writing: a character below 80 hex goes in ASCII in G0, except ESC, SO and
//   SI, which would be read as an escape or a shift; any other character in the
//   first of the page's sets that holds it. A set for G0 is designated when G0
//   holds another one; G1 is shifted to and announced as the page says. The
//   text ends in ASCII, not shifted.

#include "runtime/encodings/codecs.h"

#include <vector>

namespace pyrax {

class TDoubleByteTable;

// A character set of an ISO-2022 page.
struct TIso2022Set {
    enum class TKind {
        iskAscii,      // ASCII
        iskJisRoman,   // JIS X 0201 Roman: ASCII with the yen sign at 5C and the overline at 7E
        iskJisKana,    // JIS X 0201 half-width katakana at 21..5F
        iskDoubleByte, // a 94 x 94 set: two bytes a character
    };

    TKind Kind = TKind::iskAscii;
    // iskDoubleByte only: the set's table, built when the page is first used.
    const TDoubleByteTable& (*Table)() = nullptr;

    bool operator==(const TIso2022Set&) const = default;
};

// The two registers that a designation fills.
enum class TIso2022Register { irG0, irG1 };

// An escape sequence that puts `Set` into `Register`.
struct TIso2022Designation {
    QByteArrayView Escape;
    TIso2022Register Register = TIso2022Register::irG0;
    TIso2022Set Set;
};

// A set that characters are written in, and the register it is used from.
struct TIso2022WriteSet {
    TIso2022Set Set;
    TIso2022Register Register = TIso2022Register::irG0;
};

// When writing announces G1 with its designation.
enum class TIso2022Announcement {
    iaOnceAtStart, // once before a text that is not empty
    iaOncePerLine, // before the first SO of every line
    iaNever,       // G1 holds its set without a designation
};

// What a page is made of.
struct TIso2022Page {
    // Every designation the page reads. Writing designates a set into G0
    // with its first designation here, and announces G1 with the first G1
    // designation.
    std::vector<TIso2022Designation> Designations;
    // The sets characters of 80 hex and above are written in, tried in order.
    std::vector<TIso2022WriteSet> WriteSets;
    TIso2022Announcement Announcement = TIso2022Announcement::iaNever;
};

// The codec of one ISO-2022 page.
class TIso2022Codec : public TCodec {
public:
    // `page` must outlive the codec.
    explicit TIso2022Codec(const TIso2022Page& page) : FPage(page) {}
    bool Decode(QByteArrayView bytes, QString& text, TCodecStop& stop) const override;
    bool Encode(QStringView text, QByteArray& bytes, TCodecStop& stop) const override;

private:
    const TIso2022Page& FPage;
};

} // namespace pyrax
