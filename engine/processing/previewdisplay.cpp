#include "engine/processing/previewdisplay.h"

#include "runtime/encodings/encodings.h"
#include "runtime/system/parallel.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pyrax {

namespace {

using TClock = std::chrono::steady_clock;

// Texts below this many characters are prepared on the calling thread alone.
constexpr qsizetype kParallelSize = 1 << 18;
// A large text goes to its document in pieces of this many characters: small
// enough that their bytes stay in the cache, large enough to cost no time.
constexpr qsizetype kPieceUnits = 1 << 18;

// Counts the editor lines of UTF-8 bytes fed piece by piece and finds the
// longest (see TPreparedText).
class TLineMeasure {
public:
    void Feed(const char* bytes, qsizetype size)
    {
        qsizetype i = 0;
        if (FPendingCr) {
            // A CR at the end of the last piece: with an LF here it is one break.
            FPendingCr = false;
            if (size > 0 && bytes[0] == '\n') {
                EndLine(FOffset + 1);
                i = 1;
            } else {
                EndLine(FOffset);
            }
        }
        for (i = NextBreak(bytes, i, size); i < size; i = NextBreak(bytes, i + 1, size)) {
            if (bytes[i] == '\r') {
                if (i + 1 == size) {
                    FPendingCr = true;
                    break;
                }
                if (bytes[i + 1] == '\n')
                    ++i;
            }
            EndLine(FOffset + i + 1);
        }
        FOffset += size;
    }

    void Finish(TPreparedText& prepared)
    {
        if (FPendingCr)
            EndLine(FOffset);
        EndLine(FOffset);
        prepared.EditorLineCount = FLine;
        prepared.LongestLine = FLongest;
    }

private:
    // The first CR or LF from `pos` on; `size` when none.
    static qsizetype NextBreak(const char* bytes, qsizetype pos, qsizetype size)
    {
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        for (; pos + 16 <= size; pos += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
            const unsigned mask =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            if (mask != 0)
                return pos + std::countr_zero(mask);
        }
#endif
        for (; pos < size; ++pos)
            if (bytes[pos] == '\r' || bytes[pos] == '\n')
                return pos;
        return size;
    }

    void EndLine(qsizetype next)
    {
        if (next - FLineStart > FLongestLength) {
            FLongestLength = next - FLineStart;
            FLongest = FLine;
        }
        ++FLine;
        FLineStart = next;
    }

    qsizetype FOffset = 0;
    qsizetype FLineStart = 0;
    qsizetype FLongestLength = -1;
    int FLine = 0;
    int FLongest = 0;
    bool FPendingCr = false;
};

// At least the number of UTF-8 bytes of `text` (exact unless it holds
// surrogates, each of which counts a byte more than it takes).
qsizetype Utf8BytesAtMost(QStringView text)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qsizetype bytes = size;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units at a time: one byte more from U+0080 on, two from U+0800 on.
    const __m128i ascii = _mm_set1_epi16(0x7F);
    const __m128i twoBytes = _mm_set1_epi16(0x7FF);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i above = _mm_subs_epu16(units, ascii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, zero)) == 0xFFFF)
            continue;
        const unsigned first = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(above, zero)));
        const unsigned second =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(units, twoBytes), zero)));
        bytes += (16 - std::popcount(first)) / 2 + (16 - std::popcount(second)) / 2;
    }
#endif
    for (; i < size; ++i)
        bytes += (data[i] >= 0x80) + (data[i] >= 0x800);
    return bytes;
}

// Cuts `text` into pieces of about kPieceUnits characters (never inside a
// surrogate pair), turns each into UTF-8 and measures the lines.
class TUtf8Cutter {
public:
    TUtf8Cutter(QStringView text, const std::function<bool()>& isCanceled) : FText(text), FIsCanceled(isCanceled) {}

    // The next piece into `piece` (its room is kept from piece to piece);
    // false when the text is done or the work was canceled.
    bool Next(QByteArray& piece)
    {
        const qsizetype size = FText.size();
        if (FPos >= size || (FIsCanceled && FIsCanceled()))
            return false;
        qsizetype end = std::min(FPos + kPieceUnits, size);
        if (end < size && QChar::isHighSurrogate(FText[end - 1].unicode()))
            ++end;
        piece.truncate(0);
        AppendUtf8(FText.sliced(FPos, end - FPos), piece);
        FMeasure.Feed(piece.constData(), piece.size());
        FPos = end;
        return true;
    }

    // Every piece into `loader`; false when one did not go in.
    bool FillInto(IEditorDocumentLoader& loader)
    {
        QByteArray piece;
        while (Next(piece))
            if (!loader.Add(piece.constData(), piece.size()))
                return false;
        return true;
    }

    // Measures what is left without keeping any bytes.
    void MeasureAll()
    {
        QByteArray piece;
        while (Next(piece)) {}
    }

    void Finish(TPreparedText& prepared) { FMeasure.Finish(prepared); }

private:
    QStringView FText;
    const std::function<bool()>& FIsCanceled;
    qsizetype FPos = 0;
    TLineMeasure FMeasure;
};

struct TBuilderSlot {
    // Builds hold it shared; a removal waits for them.
    std::shared_mutex Lock;
    const void* Owner = nullptr;
    TEditorDocumentBuilder Builder;
};

TBuilderSlot& BuilderSlot()
{
    static TBuilderSlot slot;
    return slot;
}

} // namespace

// A loader made by the registered builder, which stays registered while the
// loader lives (a removal waits for it).
struct TDisplayPreparation::TDocumentRoom {
    std::shared_lock<std::shared_mutex> Lock;
    std::unique_ptr<IEditorDocumentLoader> Loader;
    qsizetype Bytes = 0;

    // A room of `bytes`; null without a builder or when it cannot be made.
    static std::unique_ptr<TDocumentRoom> Make(qsizetype bytes)
    {
        TBuilderSlot& slot = BuilderSlot();
        auto room = std::make_unique<TDocumentRoom>();
        room->Lock = std::shared_lock(slot.Lock);
        if (!slot.Builder)
            return nullptr;
        room->Loader = slot.Builder(bytes);
        room->Bytes = bytes;
        return room->Loader ? std::move(room) : nullptr;
    }
};

namespace {

using TDocumentRoom = TDisplayPreparation::TDocumentRoom;

// The room an edited text most likely needs, given the UTF-8 bytes of its
// unedited text: a little more.
qsizetype EditedRoomFor(qsizetype uneditedBytes)
{
    return uneditedBytes + uneditedBytes / 32 + 64 * 1024;
}

// The UTF-8 bytes of the whole text, measured.
void PrepareBytes(TPreparedText& prepared)
{
    prepared.Utf8.clear();
    AppendUtf8(prepared.Text, prepared.Utf8);
    TLineMeasure measure;
    measure.Feed(prepared.Utf8.constData(), prepared.Utf8.size());
    measure.Finish(prepared);
}

// A text that the window shows already: its line facts only.
TPreparedText PrepareShownText(const QString& text, const std::function<bool()>& isCanceled)
{
    TPreparedText prepared;
    prepared.Text = text;
    TUtf8Cutter cutter(text, isCanceled);
    cutter.MeasureAll();
    cutter.Finish(prepared);
    return prepared;
}

// True when `a` and `b` hold the same characters, at once when they share their data.
bool SameText(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    return a.isEmpty() || a.constData() == b.constData()
           || std::memcmp(a.constData(), b.constData(), static_cast<std::size_t>(a.size()) * sizeof(QChar)) == 0;
}

} // namespace

void SetEditorDocumentBuilder(const void* owner, TEditorDocumentBuilder builder)
{
    TBuilderSlot& slot = BuilderSlot();
    std::unique_lock lock(slot.Lock);
    slot.Owner = owner;
    slot.Builder = std::move(builder);
}

void RemoveEditorDocumentBuilder(const void* owner)
{
    // A room being made holds the lock shared until it is made.
    TBuilderSlot& slot = BuilderSlot();
    std::unique_lock lock(slot.Lock);
    if (slot.Owner != owner)
        return;
    slot.Owner = nullptr;
    slot.Builder = nullptr;
}

bool TPreparedText::IsMadeFrom(const QString& text) const
{
    return text.size() == Text.size() && (text.isEmpty() || text.constData() == Text.constData());
}

namespace {

// PrepareText, into `room` when one was made for it and is large enough.
TPreparedText PrepareTextIn(const QString& text, const std::function<bool()>& isCanceled,
                            std::unique_ptr<TDocumentRoom> room)
{
    TPreparedText prepared;
    prepared.Text = text;
    // Three bytes at most per character: only a text that may reach the size is measured.
    if (text.size() * 3 >= kEditorDocumentMinSize) {
        const qsizetype bytes = Utf8BytesAtMost(text);
        if (bytes >= kEditorDocumentMinSize) {
            if (!room || room->Bytes < bytes) {
                room.reset();
                room = TDocumentRoom::Make(bytes);
            }
            if (room) {
                // The bytes go from the text into the document piece by piece;
                // no copy of the whole text in UTF-8 is made.
                TUtf8Cutter cutter(text, isCanceled);
                if (cutter.FillInto(*room->Loader))
                    prepared.EditorDocument = room->Loader->Finish();
                if (prepared.EditorDocument) {
                    cutter.Finish(prepared);
                    return prepared;
                }
            }
        }
    }
    PrepareBytes(prepared);
    return prepared;
}

} // namespace

TPreparedText PrepareText(const QString& text, const std::function<bool()>& isCanceled)
{
    return PrepareTextIn(text, isCanceled, nullptr);
}

// --- TDisplayPreparation ------------------------------------------------------------

TDisplayPreparation::TDisplayPreparation(const TSourceInfo* item, bool compare, QString shownOriginal,
                                         std::function<bool()> isCanceled)
    : FDisplay(std::make_shared<TPreparedDisplay>())
    , FCompare(compare)
    , FShownOriginal(std::move(shownOriginal))
    , FIsCanceled(std::move(isCanceled))
{
    FDisplay->Item = item;
}

TDisplayPreparation::~TDisplayPreparation()
{
    // The work writes into the members: it ends before any of them goes.
    FOriginalWork.reset();
    FRoomWork.reset();
}

void TDisplayPreparation::BeginOriginal(const QString& unedited)
{
    Begin(unedited, true);
}

void TDisplayPreparation::Begin(const QString& unedited, bool roomForEdited)
{
    if (FOriginalWork)
        return;
    FOriginalWork = std::make_unique<TBackgroundWork>();
    FRoomWork = std::make_unique<TBackgroundWork>();
    const auto prepare = [this, unedited] {
        TPreparedText& original = FDisplay->Original;
        // The window keeps the document it shows for equal text (the same
        // file again, or only the actions changed).
        if (!FShownOriginal.isNull() && SameText(unedited, FShownOriginal))
            original = PrepareShownText(FShownOriginal, FIsCanceled);
        else
            original = PrepareTextIn(unedited, FIsCanceled, nullptr);
        FSteps.OriginalPrepared = TClock::now();
    };
    if (unedited.size() < kParallelSize) {
        prepare();
        return;
    }
    FOriginalWork->Start(prepare);
    // New memory is what a large document costs most: the edited text's is
    // made while the actions still run.
    if (roomForEdited)
        FRoomWork->Start([this, unedited] {
            const qsizetype bytes = Utf8BytesAtMost(unedited);
            if (bytes >= kEditorDocumentMinSize && !IsCanceled())
                FEditedRoom = TDocumentRoom::Make(EditedRoomFor(bytes));
        });
}

std::shared_ptr<TPreparedDisplay> TDisplayPreparation::Finish(const QString& unedited, const QString& edited)
{
    Begin(unedited, false);
    std::shared_ptr<TDiffState> diff;
    const auto prepareEdited = [&] {
        FRoomWork->Wait();
        FDisplay->Edited = PrepareTextIn(edited, FIsCanceled, std::move(FEditedRoom));
        FSteps.EditedPrepared = TClock::now();
    };
    const auto compare = [&] {
        if (!IsCanceled())
            diff = std::make_shared<TDiffState>(TDiffManager::Compare(unedited, edited));
    };
    if (!FCompare) {
        prepareEdited();
    } else if (unedited.size() + edited.size() < kParallelSize) {
        prepareEdited();
        compare();
    } else {
        TParallelOptions options;
        options.Threads = 2;
        ParallelFor(
            2, [&](qsizetype part) { part == 0 ? prepareEdited() : compare(); }, options);
    }
    FOriginalWork->Wait();
    if (diff && !IsCanceled()) {
        FDisplay->Original.Markers = MarkerLinesOf(diff->Original, FDisplay->Original.EditorLineCount);
        FDisplay->Edited.Markers = MarkerLinesOf(diff->Edited, FDisplay->Edited.EditorLineCount);
        FDisplay->Diff = std::move(diff);
        FSteps.Compared = TClock::now();
    }
    FDisplay->Steps = FSteps;
    return FDisplay;
}

std::shared_ptr<TPreparedDisplay> PrepareDisplay(const TSourceInfo* item, const QString& unedited,
                                                 const QString& edited, bool compare)
{
    TDisplayPreparation preparation(item, compare, QString());
    return preparation.Finish(unedited, edited);
}

} // namespace pyrax
