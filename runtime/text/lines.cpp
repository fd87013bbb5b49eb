#include "runtime/text/lines.h"

#include "runtime/system/hugepages.h"
#include "runtime/text/largestring.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

bool IsBlank(const TLinePtr& line)
{
    return line->Text().isEmpty();
}

bool IsBreakChar(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == 0;
}

// The position of the first CR, LF or NUL at or behind `pos`; `size` when none.
qsizetype FindBreakChar(const char16_t* data, qsizetype pos, qsizetype size)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i zero = _mm_setzero_si128();
    const auto breaksIn = [&](__m128i v) {
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)), _mm_cmpeq_epi16(v, zero));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    };
    for (; pos + 16 <= size; pos += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + 8));
        // Every break character is at most CR: most blocks of text have no such
        // character and are passed with one test.
        const __m128i low =
            _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(a, cr), zero), _mm_cmpeq_epi16(_mm_subs_epu16(b, cr), zero));
        if (_mm_movemask_epi8(low) == 0)
            continue;
        const unsigned mask = breaksIn(a) | (breaksIn(b) << 16);
        if (mask != 0)
            return pos + std::countr_zero(mask) / 2;
    }
#endif
    for (; pos < size; ++pos) {
        if (IsBreakChar(data[pos]))
            return pos;
    }
    return size;
}

// The number of lines cutting the first `size` characters gives: each LF, NUL
// and CR not followed by LF ends one, and a rest behind the last of them is
// one more.
qsizetype CountCutLines(const char16_t* data, qsizetype size)
{
    qsizetype ends = 0;
    for (qsizetype pos = 0; pos < size; ++pos) {
        const char16_t c = data[pos];
        if (c == u'\n' || c == 0 || (c == u'\r' && (pos + 1 == size || data[pos + 1] != u'\n')))
            ++ends;
    }
    return ends + (size > 0 && !IsBreakChar(data[size - 1]) ? 1 : 0);
}

// The number of lines expected in `rest` characters at `linesPerChar`, with a
// margin, so that storage sized by it rarely has to grow.
std::size_t ExpectedLines(qsizetype rest, double linesPerChar)
{
    return static_cast<std::size_t>(static_cast<double>(rest) * linesPerChar * (17.0 / 16.0)) + 16;
}

// Writes the characters of `lineBreak` at `out`; returns the position behind them.
char16_t* WriteBreak(char16_t* out, TLineBreak lineBreak)
{
    switch (lineBreak) {
    case TLineBreak::lbrAuto:
    case TLineBreak::lbr1310:
        *out++ = u'\r';
        *out++ = u'\n';
        break;
    case TLineBreak::lbr13:
        *out++ = u'\r';
        break;
    case TLineBreak::lbr10:
        *out++ = u'\n';
        break;
    case TLineBreak::lbrNone:
        break;
    }
    return out;
}

} // namespace

// --- Lists -------------------------------------------------------------------

QString LineListToString(const TLineList& list)
{
    qsizetype length = 0;
    for (const auto& line : list)
        length += line->Text().size() + LineBreakLength(line->LineBreak());
    if (length == 0)
        return QString(u""_s); // empty, not null, as before
    QString result = NewUninitializedString(length);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (const auto& line : list) {
        const QString& text = line->Text();
        if (!text.isEmpty())
            std::memcpy(out, text.constData(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
        out = WriteBreak(out + text.size(), line->LineBreak());
    }
    return result;
}

void AssignLineList(TLineList& target, const TLineList& source)
{
    TLineList copy;
    copy.reserve(source.size());
    for (const auto& line : source)
        copy.push_back(line->Clone());
    target = std::move(copy);
}

void AddFromLineList(TLineList& target, TLineList& source)
{
    target.reserve(target.size() + source.size());
    for (auto& line : source)
        target.push_back(std::move(line));
    source.clear();
}

void AssignFilteredLines(TFilteredLinesList& target, const TFilteredLinesList& source)
{
    TFilteredLinesList copy(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        AssignLineList(copy[i], source[i]);
    target = std::move(copy);
}

void AssignEmptyFilteredLines(TFilteredLinesList& target, const TFilteredLinesList& source)
{
    target = TFilteredLinesList(source.size());
}

void AddFromFilteredLines(TFilteredLinesList& target, TFilteredLinesList& source)
{
    if (&target == &source)
        return;
    if (target.empty())
        target.emplace_back();
    for (TLineList& layer : source)
        AddFromLineList(target.back(), layer);
}

// --- Line memory -------------------------------------------------------------

void* AllocateLineMemory(std::size_t bytes)
{
    if (bytes < kHugePageMinBytes)
        return ::operator new(bytes);
    const std::size_t rounded = (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    void* memory = std::aligned_alloc(kHugePageBytes, rounded);
    if (memory == nullptr)
        throw std::bad_alloc();
    AdviseHugePages(memory, rounded);
    return memory;
}

void FreeLineMemory(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kHugePageMinBytes)
        ::operator delete(memory);
    else
        std::free(memory);
}

// The block that holds the lines of one cut: a header, then the lines in
// slots 0, 1, ... It counts its living lines and frees itself with the last.
class TLineBlocks {
public:
    struct THeader {
        std::atomic<std::size_t> Lines;
        std::size_t Bytes;
    };
    static constexpr std::size_t kLinesOffset =
        (sizeof(THeader) + alignof(TLine) - 1) / alignof(TLine) * alignof(TLine);

    // A block with room for `capacity` lines (at most kOwnSlot of them) and no line yet.
    static THeader* New(std::size_t capacity)
    {
        const std::size_t bytes = kLinesOffset + capacity * sizeof(TLine);
        auto* header = new (AllocateLineMemory(bytes)) THeader{ {}, bytes };
        header->Lines.store(0, std::memory_order_relaxed);
        return header;
    }
    static TLine* Slot(THeader* header, std::size_t slot)
    {
        return reinterpret_cast<TLine*>(reinterpret_cast<char*>(header) + kLinesOffset) + slot;
    }
    // The block of a line from a block; null for a line of its own.
    static THeader* Of(const TLine* line)
    {
        if (line->FSlot == TLine::kOwnSlot)
            return nullptr;
        const TLine* first = line - line->FSlot;
        return reinterpret_cast<THeader*>(const_cast<char*>(reinterpret_cast<const char*>(first)) - kLinesOffset);
    }
    // Notes that `count` lines of the block are gone; frees it after its last line.
    static void Release(THeader* header, std::size_t count) noexcept
    {
        if (header == nullptr || count == 0)
            return;
        if (header->Lines.fetch_sub(count, std::memory_order_acq_rel) == count) {
            const std::size_t bytes = header->Bytes;
            header->~THeader();
            FreeLineMemory(header, bytes);
        }
    }
    // Builds new lines in the slots of blocks, one block after the other.
    class TFiller {
    public:
        // True when the next line needs a new block (StartBlock).
        bool Full() const { return FUsed == FRoom; }
        // Starts a block with room for `room` lines (at least one).
        void StartBlock(std::size_t room)
        {
            FRoom = std::clamp<std::size_t>(room, 1, TLine::kOwnSlot);
            FUsed = 0;
            FBlock = New(FRoom);
        }
        // A new line in the next slot of the block, which must not be Full().
        TLinePtr Place(QString text, TLineBreak lineBreak) noexcept
        {
            TLine* line = new (Slot(FBlock, FUsed)) TLine(std::move(text), lineBreak);
            line->FSlot = static_cast<std::uint32_t>(FUsed++);
            FBlock->Lines.store(FUsed, std::memory_order_relaxed);
            return TLinePtr(line);
        }

    private:
        THeader* FBlock = nullptr;
        std::size_t FUsed = 0;
        std::size_t FRoom = 0;
    };

    // Frees every line of `list` and empties it; the lines of one block are
    // counted off together.
    static void FreeAll(TLineList& list) noexcept
    {
        THeader* run = nullptr;
        std::size_t runCount = 0;
        for (TLinePtr& owner : list) {
            TLine* line = owner.get();
            if (line == nullptr)
                continue;
            THeader* header = Of(line);
            if (header == nullptr) {
                owner.reset();
                continue;
            }
            if (header != run) {
                Release(run, runCount);
                run = header;
                runCount = 0;
            }
            // Lines this one hides may belong to the same block; they count
            // themselves off while this run still holds the block.
            owner.release();
            line->~TLine();
            ++runCount;
        }
        Release(run, runCount);
        list.clear();
    }
};

void TLineDelete::operator()(TLine* line) const noexcept
{
    TLineBlocks::THeader* header = TLineBlocks::Of(line);
    if (header == nullptr) {
        delete line;
        return;
    }
    line->~TLine();
    TLineBlocks::Release(header, 1);
}

TLinePtr MakeLine(QString text, TLineBreak lineBreak)
{
    return TLinePtr(new TLine(std::move(text), lineBreak));
}

// --- TLine -------------------------------------------------------------------

TLine::TLine(QString text, TLineBreak lineBreak) : FText(std::move(text)), FLineBreak(lineBreak)
{
}

TLine::TLine(TLine&& other) noexcept
    : FText(std::move(other.FText))
    , FFilteredLines(std::move(other.FFilteredLines))
    , FLineBreak(other.FLineBreak)
{
}

TLine& TLine::operator=(TLine&& other) noexcept
{
    FText = std::move(other.FText);
    FFilteredLines = std::move(other.FFilteredLines);
    FLineBreak = other.FLineBreak;
    return *this;
}

void TLine::Clear()
{
    FText.clear();
    FLineBreak = TLineBreak::lbrAuto;
    FFilteredLines.clear();
}

QString TLine::ToString() const
{
    return FText + LineBreakToStr(FLineBreak);
}

QString TLine::GetTextIncludingLbType() const
{
    switch (FLineBreak) {
    case TLineBreak::lbrAuto:
    case TLineBreak::lbr1310:
        return FText + QString::fromUtf16(u"§§lbr1310§§");
    case TLineBreak::lbr13:
        return FText + QString::fromUtf16(u"§§lbr13§§");
    case TLineBreak::lbr10:
        return FText + QString::fromUtf16(u"§§lbr10§§");
    case TLineBreak::lbrNone:
        break;
    }
    return FText;
}

qsizetype TLine::GetFilteredLinesCount() const
{
    qsizetype count = 0;
    for (const TLineList& layer : FFilteredLines) {
        for (const auto& line : layer)
            count += 1 + line->GetFilteredLinesCount();
    }
    return count;
}

void TLine::AddFilteredLines(TLine& source)
{
    if (FFilteredLines.empty() || &source == this)
        return;
    AddFromFilteredLines(FFilteredLines, source.FFilteredLines);
}

void TLine::Assign(const TLine& source)
{
    if (&source == this)
        return;
    FText = source.FText;
    FLineBreak = source.FLineBreak;
    AssignFilteredLines(FFilteredLines, source.FFilteredLines);
}

void TLine::AssignFilteredListOnly(const TLine& source)
{
    AssignEmptyFilteredLines(FFilteredLines, source.FFilteredLines);
}

TLinePtr TLine::SimpleCopy() const
{
    return MakeLine(FText, FLineBreak);
}

TLinePtr TLine::Clone() const
{
    auto copy = SimpleCopy();
    AssignFilteredLines(copy->FFilteredLines, FFilteredLines);
    return copy;
}

// --- TLineNumberList ---------------------------------------------------------

void TLineNumberList::AssignRange(TRange range)
{
    FItems.clear();
    if (range.Stop < range.Start)
        return;
    FItems.reserve(static_cast<std::size_t>(range.Stop) - range.Start + 1);
    for (std::int64_t n = range.Start; n <= range.Stop; ++n)
        FItems.push_back(static_cast<std::int32_t>(n));
}

qsizetype TLineNumberList::GetLineFromPos(qsizetype position) const
{
    qsizetype sum = 0;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        sum += FItems[i];
        if (sum > position)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

// --- TLines ------------------------------------------------------------------

TLines::TLines() : FLine(QString(), TLineBreak::lbrNone)
{
}

TLines::TLines(QStringView text) : TLines()
{
    // One copy of the whole text, which the lines then share.
    QString whole = NewUninitializedString(text.size());
    if (!text.isEmpty())
        std::memcpy(whole.data(), text.data(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
    Cut(whole, whole, -1);
}

TLines::TLines(const QString& text) : TLines()
{
    Cut(text, text, -1);
}

TLines::~TLines()
{
    TLineBlocks::FreeAll(FList);
}

bool TLines::Cut(const QString& owner, QStringView text, qsizetype maxLines)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    if (size == 0 || maxLines == 0)
        return size > 0;
    const std::size_t end = maxLines < 0 ? SIZE_MAX : FList.size() + static_cast<std::size_t>(maxLines);

    // Lines share `owner`'s buffer when `text` is all of it; otherwise each is
    // copied. Shared lines take their references on the buffer all at once.
    QTypedArrayData<char16_t>* shared = nullptr;
    if (!owner.isEmpty() && text.constData() == owner.constData() && text.size() == owner.size())
        shared = const_cast<QString&>(owner).data_ptr().d_ptr();
    char16_t* sharedData = shared != nullptr ? const_cast<char16_t*>(data) : nullptr;
    const QString emptyText(reinterpret_cast<const QChar*>(data), 0); // empty, not null, no buffer
    int sharedRefs = 0;
    const auto takeSharedRefs = [&] {
        if (sharedRefs > 0)
            shared->ref_.fetchAndAddRelaxed(sharedRefs);
        sharedRefs = 0;
    };

    // The lines go into one block, sized by the lines of a sample of the
    // text; should the text hold more, further blocks follow, sized by the
    // lines met so far. The list grows the same way.
    const std::size_t first = FList.size();
    const qsizetype sample = std::min<qsizetype>(size, 32768);
    double linesPerChar = static_cast<double>(CountCutLines(data, sample) + 1) / static_cast<double>(sample);
    TLineBlocks::TFiller filler;
    qsizetype lineStart = 0;
    const auto addLine = [&](qsizetype length, TLineBreak lineBreak) {
        if (filler.Full()) {
            if (FList.size() > first)
                linesPerChar = static_cast<double>(FList.size() - first) / static_cast<double>(lineStart);
            const std::size_t expected = std::min(ExpectedLines(size - lineStart, linesPerChar), end - FList.size());
            if (FList.capacity() - FList.size() < expected)
                FList.reserve(FList.size() + expected);
            takeSharedRefs(); // the lines made so far stay sound when allocating fails
            filler.StartBlock(expected);
        }
        QString lineText;
        if (length == 0) {
            lineText = emptyText;
        } else if (sharedData != nullptr) {
            lineText = QString(QString::DataPointer(shared, sharedData + lineStart, length));
            ++sharedRefs;
        } else {
            lineText = text.sliced(lineStart, length).toString();
        }
        FList.push_back(filler.Place(std::move(lineText), lineBreak));
    };

    while (lineStart < size) {
        if (FList.size() == end) {
            takeSharedRefs();
            return true;
        }
        const qsizetype pos = FindBreakChar(data, lineStart, size);
        if (pos == size) {
            addLine(size - lineStart, TLineBreak::lbrNone);
            break;
        }
        TLineBreak lineBreak = TLineBreak::lbrNone;
        qsizetype next = pos + 1;
        if (data[pos] == u'\r') {
            if (next < size && data[next] == u'\n') {
                lineBreak = TLineBreak::lbr1310;
                ++next;
            } else {
                lineBreak = TLineBreak::lbr13;
            }
        } else if (data[pos] == u'\n') {
            lineBreak = TLineBreak::lbr10;
        }
        addLine(pos - lineStart, lineBreak);
        lineStart = next;
    }
    takeSharedRefs();
    return false;
}

void TLines::Clear()
{
    TLineBlocks::FreeAll(FList);
    FLine.Clear();
    FLine.SetLineBreak(TLineBreak::lbrNone);
}

TLine* TLines::AddLine(TLinePtr line)
{
    FList.push_back(std::move(line));
    return FList.back().get();
}

TLine* TLines::AddLine(const QString& text, TLineBreak lineBreak)
{
    return AddLine(MakeLine(text, lineBreak));
}

TLine* TLines::InsertLine(qsizetype index, TLinePtr line)
{
    TLine* result = line.get();
    index = std::clamp<qsizetype>(index, 0, GetCount());
    FList.insert(FList.begin() + index, std::move(line));
    return result;
}

TLinePtr TLines::TakeLine(qsizetype index)
{
    TLinePtr line = std::move(FList[index]);
    FList.erase(FList.begin() + index);
    return line;
}

void TLines::AddFilter(const std::function<bool(const QString& lineText)>& accepts)
{
    FLine.FilteredLines().emplace_back();
    TLine* anchor = &FLine;
    TLineList visible;
    for (auto& line : FList) {
        if (accepts(line->Text())) {
            line->FilteredLines().emplace_back();
            anchor = line.get();
            visible.push_back(std::move(line));
        } else {
            anchor->FilteredLines().back().push_back(std::move(line));
        }
    }
    FList = std::move(visible);
}

void TLines::RemoveFilter()
{
    // The head line carries one layer per active filter; without one there is
    // nothing to put back, and the breaks must stay as they are.
    if (FLine.FilteredLines().empty())
        return;
    bool endsWithoutBreak = false;
    if (!FList.empty()) {
        TLine& last = *FList.back();
        if (!last.FilteredLines().empty() && !last.FilteredLines().back().empty()) {
            if (last.LineBreak() == TLineBreak::lbrNone)
                last.SetLineBreak(FList.front()->LineBreak());
            endsWithoutBreak = last.FilteredLines().back().back()->LineBreak() == TLineBreak::lbrNone;
        } else {
            endsWithoutBreak = last.LineBreak() == TLineBreak::lbrNone;
        }
    }

    TLineList restored;
    restored.reserve(FList.size());
    for (auto& line : FList) {
        TLine* visibleLine = line.get();
        restored.push_back(std::move(line));
        if (!visibleLine->FilteredLines().empty()) {
            AddFromLineList(restored, visibleLine->FilteredLines().back());
            visibleLine->FilteredLines().pop_back();
        }
        // A line that ends a run keeps its own break: a file's mixed breaks
        // must survive a filter that edited nothing. Only a run that an
        // operation left without a break gets the first line's, so that it is
        // not glued to the next run.
        if (restored.back()->LineBreak() == TLineBreak::lbrNone)
            restored.back()->SetLineBreak(restored.front()->LineBreak());
    }
    if (endsWithoutBreak)
        restored.back()->SetLineBreak(TLineBreak::lbrNone);
    FList = std::move(restored);

    TLineList& before = FLine.FilteredLines().back();
    FList.insert(FList.begin(), std::make_move_iterator(before.begin()), std::make_move_iterator(before.end()));
    FLine.FilteredLines().pop_back();
}

void TLines::DeleteFilteredLines()
{
    if (FLine.FilteredLines().empty())
        return;
    for (auto& line : FList) {
        if (!line->FilteredLines().empty())
            line->FilteredLines().pop_back();
        line->SetLineBreak(FList.front()->LineBreak());
    }
    FLine.FilteredLines().pop_back();
}

QString TLines::ToString() const
{
    if (FLine.Text().isEmpty() && FLine.LineBreak() == TLineBreak::lbrNone)
        return LineListToString(FList);
    return FLine.ToString() + LineListToString(FList);
}

void TLines::SimpleCopyFromList(const TLines& source)
{
    if (&source == this)
        return;
    Clear();
    FLine.SetText(source.FLine.Text());
    FLine.SetLineBreak(source.FLine.LineBreak());
    FList.reserve(source.FList.size());
    TLineBlocks::TFiller filler;
    for (const auto& line : source.FList) {
        if (filler.Full())
            filler.StartBlock(source.FList.size() - FList.size());
        FList.push_back(filler.Place(line->Text(), line->LineBreak()));
    }
}

TLineList TLines::DeleteRange(TRange range)
{
    TLineList removed;
    const qsizetype count = GetCount();
    if (range.Start < 0 || range.Start >= count || range.Stop < 0 || range.Stop >= count)
        return removed;
    const qsizetype from = std::min(range.Start, range.Stop);
    const qsizetype to = std::max(range.Start, range.Stop) + 1;
    removed.assign(std::make_move_iterator(FList.begin() + from), std::make_move_iterator(FList.begin() + to));
    FList.erase(FList.begin() + from, FList.begin() + to);
    return removed;
}

TLineArray TLines::GetLineRangeAsArray(TRange range) const
{
    TLineArray array;
    if (range.Start < 0 || range.Stop > GetCount() - 1 || FList.empty() || range.Stop < range.Start)
        return array;
    array.reserve(static_cast<std::size_t>(range.Count()));
    for (qsizetype i = range.Start; i <= range.Stop; ++i)
        array.push_back(FList[i].get());
    return array;
}

TLineList TLines::GetLineRangeCopyAsArray(TRange range) const
{
    return GetLineArrayCopy(GetLineRangeAsArray(range));
}

QString TLines::GetLineRangeAsStr(TRange range) const
{
    QString result;
    const qsizetype from = std::max<qsizetype>(range.Start, 0);
    const qsizetype to = std::min<qsizetype>(range.Stop, GetCount() - 1);
    for (qsizetype i = from; i <= to; ++i)
        result += FList[i]->ToString();
    return result;
}

qsizetype TLines::StrPosToLineNo(qsizetype position) const
{
    if (FList.empty())
        return -1;
    qsizetype end = 0;
    for (std::size_t i = 0; i < FList.size(); ++i) {
        end += FList[i]->Text().size() + LineBreakLength(FList[i]->LineBreak());
        if (position - 1 < end)
            return static_cast<qsizetype>(i);
    }
    return GetCount() - 1;
}

// --- Routines on a string ----------------------------------------------------

qsizetype TLines::CountLines(QStringView text)
{
    if (text.isEmpty())
        return 0;
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qsizetype count = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units at a time: every LF, and every CR that no LF follows (the
    // unit after each of the eight is read too, so the last one stays out).
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 9 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(units, lf),
                                          _mm_andnot_si128(_mm_cmpeq_epi16(next, lf), _mm_cmpeq_epi16(units, cr)));
        count += std::popcount(static_cast<unsigned>(_mm_movemask_epi8(ends))) / 2;
    }
#endif
    for (; i < size; ++i) {
        const char16_t c = data[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == size || data[i + 1] != u'\n')))
            ++count;
    }
    const char16_t last = data[size - 1];
    if (last != u'\r' && last != u'\n')
        ++count;
    return count;
}

QString TLines::DeleteBlankLine(QStringView text, TOccurenceInfo occurrence)
{
    TLines lines(text);
    const qsizetype count = lines.GetCount();
    const qsizetype index = occurrence.FOcrIndex;
    if (occurrence.FOcrType == TOccurrenceType::octAll || index < 0 || index >= count)
        return lines.ToString();
    const bool fromEnd = occurrence.FOcrType == TOccurrenceType::octIndexFromEnd;
    qsizetype seen = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = fromEnd ? count - 1 - k : k;
        if (!IsBlank(lines.FList[i]))
            continue;
        if (seen++ == index) {
            lines.FList.erase(lines.FList.begin() + i);
            break;
        }
    }
    return lines.ToString();
}

QString TLines::DeleteBlankLines(QStringView text, qsizetype maxInARow)
{
    TLines lines(text);
    const qsizetype keep = std::max<qsizetype>(maxInARow, 0);
    // Walking from the end, the first `keep` blank lines of a run (its last
    // ones in text order) stay.
    TLineList kept;
    kept.reserve(lines.FList.size());
    qsizetype run = 0;
    for (auto it = lines.FList.rbegin(); it != lines.FList.rend(); ++it) {
        if (!IsBlank(*it)) {
            run = 0;
            kept.push_back(std::move(*it));
        } else if (run++ < keep) {
            kept.push_back(std::move(*it));
        }
    }
    std::reverse(kept.begin(), kept.end());
    lines.FList = std::move(kept);
    return lines.ToString();
}

QString TLines::DeleteSurroundingBlankLines(QStringView text, TTrimType trimType)
{
    TLines lines(text);
    TLineList& list = lines.FList;
    if (trimType == TTrimType::trtBoth || trimType == TTrimType::trtEnd) {
        while (!list.empty() && IsBlank(list.back()))
            list.pop_back();
    }
    if (trimType == TTrimType::trtBoth || trimType == TTrimType::trtBegin) {
        const auto firstText = std::find_if_not(list.begin(), list.end(), IsBlank);
        list.erase(list.begin(), firstText);
    }
    return lines.ToString();
}

QString TLines::DeleteLineBreaks(QStringView text)
{
    // Joining every line is the text without its break characters (and without
    // NUL, which cutting drops).
    QString result(text.size(), Qt::Uninitialized);
    QChar* dst = result.data();
    qsizetype n = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u != u'\r' && u != u'\n' && u != 0)
            dst[n++] = c;
    }
    result.truncate(n);
    return result;
}

QString TLines::DeleteRange(QStringView text, TRange range)
{
    TLines lines(text);
    lines.DeleteRange(range);
    return lines.ToString();
}

namespace {

// Where the first `maxLineCount` lines of the cut (see Cut) end when more of
// the text follows them; -1 when the text has no more lines than that.
qsizetype LimitedLineRangeEnd(QStringView text, qsizetype maxLineCount)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    for (qsizetype lines = 0; lineStart < size; ++lines) {
        if (lines >= maxLineCount)
            return lineStart;
        const qsizetype pos = FindBreakChar(data, lineStart, size);
        if (pos == size)
            return -1;
        lineStart = data[pos] == u'\r' && pos + 1 < size && data[pos + 1] == u'\n' ? pos + 2 : pos + 1;
    }
    return -1;
}

// The first `end` characters of `text` as the lines of the cut join them:
// a NUL ends a line without a break of its own, so it is left out.
QString JoinedLinesBefore(QStringView text, qsizetype end)
{
    QString result = text.first(end).toString();
    result.remove(QChar(0));
    return result;
}

} // namespace

QString TLines::GetLimitedLineRange(QStringView text, qsizetype maxLineCount)
{
    const qsizetype end = LimitedLineRangeEnd(text, std::max<qsizetype>(maxLineCount, 0));
    return end < 0 ? text.toString() : JoinedLinesBefore(text, end);
}

QString TLines::GetLimitedLineRange(const QString& text, qsizetype maxLineCount)
{
    const qsizetype end = LimitedLineRangeEnd(text, std::max<qsizetype>(maxLineCount, 0));
    return end < 0 ? text : JoinedLinesBefore(text, end);
}

TLineList TLines::GetLineArrayCopy(const TLineArray& array)
{
    TLineList copy;
    copy.reserve(array.size());
    TLineBlocks::TFiller filler;
    for (const TLine* line : array) {
        if (filler.Full())
            filler.StartBlock(array.size() - copy.size());
        copy.push_back(filler.Place(line->Text(), line->LineBreak()));
    }
    return copy;
}

TLineNumberList TLines::GetLineNumberList(QStringView text)
{
    const TLines lines(text);
    TLineNumberList list;
    for (const auto& line : lines.FList)
        list.Add(static_cast<std::int32_t>(line->Text().size() + LineBreakLength(line->LineBreak())));
    return list;
}

} // namespace pyrax
