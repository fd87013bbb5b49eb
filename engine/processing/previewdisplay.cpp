#include "engine/processing/previewdisplay.h"

#include "runtime/system/parallel.h"

#include <mutex>
#include <shared_mutex>

namespace pyrax {

namespace {

// Texts below this many characters are prepared on the calling thread alone.
constexpr qsizetype kParallelSize = 1 << 18;

// Counts the editor lines of UTF-8 bytes and finds the longest.
void MeasureLines(TPreparedText& prepared)
{
    const char* bytes = prepared.Utf8.constData();
    const qsizetype size = prepared.Utf8.size();
    qsizetype lineStart = 0;
    qsizetype longestLength = -1;
    int line = 0;
    const auto endLine = [&](qsizetype next) {
        if (next - lineStart > longestLength) {
            longestLength = next - lineStart;
            prepared.LongestLine = line;
        }
        ++line;
        lineStart = next;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        endLine(i + 1);
    }
    endLine(size);
    prepared.EditorLineCount = line;
}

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

std::shared_ptr<void> BuildEditorDocument(const QByteArray& utf8)
{
    TBuilderSlot& slot = BuilderSlot();
    std::shared_lock lock(slot.Lock);
    return slot.Builder ? slot.Builder(utf8) : nullptr;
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

TPreparedText PrepareText(const QString& text)
{
    TPreparedText prepared;
    prepared.Text = text;
    prepared.Utf8 = text.toUtf8();
    MeasureLines(prepared);
    if (prepared.Utf8.size() >= kEditorDocumentMinSize)
        prepared.EditorDocument = BuildEditorDocument(prepared.Utf8);
    return prepared;
}

std::shared_ptr<TPreparedDisplay> PrepareDisplay(const TSourceInfo* item, const QString& unedited,
                                                 const QString& edited, bool compare)
{
    auto display = std::make_shared<TPreparedDisplay>();
    display->Item = item;
    std::shared_ptr<TDiffState> diff;
    const auto part = [&](qsizetype index) {
        switch (index) {
        case 0:
            display->Original = PrepareText(unedited);
            break;
        case 1:
            display->Edited = PrepareText(edited);
            break;
        default:
            diff = std::make_shared<TDiffState>(TDiffManager::Compare(unedited, edited));
            break;
        }
    };
    const qsizetype parts = compare ? 3 : 2;
    if (unedited.size() + edited.size() < kParallelSize) {
        for (qsizetype index = 0; index < parts; ++index)
            part(index);
    } else {
        TParallelOptions options;
        options.Threads = static_cast<int>(parts);
        ParallelFor(parts, part, options);
    }
    if (diff) {
        display->Original.Markers = MarkerLinesOf(diff->Original, display->Original.EditorLineCount);
        display->Edited.Markers = MarkerLinesOf(diff->Edited, display->Edited.EditorLineCount);
        display->Diff = std::move(diff);
    }
    return display;
}

} // namespace pyrax
