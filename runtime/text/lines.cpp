#include "runtime/text/lines.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

bool IsBlank(const std::unique_ptr<TLine>& line)
{
    return line->Text().isEmpty();
}

// A line's text as a slice of `whole`'s buffer: no copy and no allocation of
// its own. Qt's copy on write gives the line its own buffer as soon as it is
// changed while the buffer is shared. Without a shared buffer (raw data) the
// slice is copied.
QString SharedSlice(const QString& whole, qsizetype start, qsizetype length)
{
    if (length == 0)
        return QString(whole.constData(), 0); // empty, not null, as a copied slice
    QString::DataPointer& shared = const_cast<QString&>(whole).data_ptr();
    if (!shared.d_ptr())
        return QString(whole.constData() + start, length);
    shared.d_ptr()->ref();
    return QString(QString::DataPointer(shared.d_ptr(), shared.data() + start, length));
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
    QString result(length, Qt::Uninitialized);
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

TLineArray LineListToArray(const TLineList& list)
{
    TLineArray array;
    array.reserve(list.size());
    for (const auto& line : list)
        array.push_back(line.get());
    return array;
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

// --- TLine -------------------------------------------------------------------

TLine::TLine(QString text, TLineBreak lineBreak)
    : FText(std::move(text))
    , FLineBreak(lineBreak)
{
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

std::unique_ptr<TLine> TLine::SimpleCopy() const
{
    return std::make_unique<TLine>(FText, FLineBreak);
}

std::unique_ptr<TLine> TLine::Clone() const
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

TLines::TLines()
    : FLine(QString(), TLineBreak::lbrNone)
{
}

TLines::TLines(QStringView text)
    : TLines()
{
    // One copy of the whole text, which the lines then share.
    const QString whole = text.toString();
    Cut(whole, whole, -1);
}

TLines::TLines(const QString& text)
    : TLines()
{
    Cut(text, text, -1);
}

TLines::~TLines() = default;

bool TLines::Cut(const QString& owner, QStringView text, qsizetype maxLines)
{
    // Lines share `owner`'s buffer when `text` lies in it; otherwise each is copied.
    const bool share = !owner.isEmpty() && text.constData() == owner.constData() && text.size() == owner.size();
    const auto lineText = [&](qsizetype start, qsizetype length) {
        return share ? SharedSlice(owner, start, length) : text.sliced(start, length).toString();
    };
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    qsizetype pos = 0;
    while (pos < size) {
        const char16_t c = data[pos];
        if (c > u'\r' || (c != u'\r' && c != u'\n' && c != 0)) {
            ++pos;
            continue;
        }
        if (maxLines >= 0 && static_cast<qsizetype>(FList.size()) >= maxLines)
            return true;
        TLineBreak lineBreak = TLineBreak::lbrNone;
        qsizetype next = pos + 1;
        if (c == u'\r') {
            if (next < size && data[next] == u'\n') {
                lineBreak = TLineBreak::lbr1310;
                ++next;
            } else {
                lineBreak = TLineBreak::lbr13;
            }
        } else if (c == u'\n') {
            lineBreak = TLineBreak::lbr10;
        }
        FList.push_back(std::make_unique<TLine>(lineText(lineStart, pos - lineStart), lineBreak));
        lineStart = pos = next;
    }
    if (lineStart < size) {
        if (maxLines >= 0 && static_cast<qsizetype>(FList.size()) >= maxLines)
            return true;
        FList.push_back(std::make_unique<TLine>(lineText(lineStart, size - lineStart), TLineBreak::lbrNone));
    }
    return false;
}

void TLines::Clear()
{
    FList.clear();
    FLine.Clear();
    FLine.SetLineBreak(TLineBreak::lbrNone);
}

TLine* TLines::AddLine(std::unique_ptr<TLine> line)
{
    FList.push_back(std::move(line));
    return FList.back().get();
}

TLine* TLines::AddLine(const QString& text, TLineBreak lineBreak)
{
    return AddLine(std::make_unique<TLine>(text, lineBreak));
}

TLine* TLines::InsertLine(qsizetype index, std::unique_ptr<TLine> line)
{
    TLine* result = line.get();
    index = std::clamp<qsizetype>(index, 0, GetCount());
    FList.insert(FList.begin() + index, std::move(line));
    return result;
}

std::unique_ptr<TLine> TLines::TakeLine(qsizetype index)
{
    std::unique_ptr<TLine> line = std::move(FList[index]);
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
            endsWithoutBreak
                = last.FilteredLines().back().back()->LineBreak() == TLineBreak::lbrNone;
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
    FList.insert(FList.begin(), std::make_move_iterator(before.begin()),
                 std::make_move_iterator(before.end()));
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
    for (const auto& line : source.FList)
        FList.push_back(line->SimpleCopy());
}

TLineList TLines::DeleteRange(TRange range)
{
    TLineList removed;
    const qsizetype count = GetCount();
    if (range.Start < 0 || range.Start >= count || range.Stop < 0 || range.Stop >= count)
        return removed;
    const qsizetype from = std::min(range.Start, range.Stop);
    const qsizetype to = std::max(range.Start, range.Stop) + 1;
    removed.assign(std::make_move_iterator(FList.begin() + from),
                   std::make_move_iterator(FList.begin() + to));
    FList.erase(FList.begin() + from, FList.begin() + to);
    return removed;
}

TLineArray TLines::GetLineRangeAsArray(TRange range) const
{
    TLineArray array;
    if (range.Start < 0 || range.Stop > GetCount() - 1 || FList.empty()
        || range.Stop < range.Start)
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
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c == u'\n') {
            ++count;
        } else if (c == u'\r') {
            ++count;
            if (i + 1 < size && data[i + 1] == u'\n')
                ++i;
        }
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

QString TLines::GetLimitedLineRange(QStringView text, qsizetype maxLineCount)
{
    TLines lines;
    if (!lines.Cut(QString(), text, std::max<qsizetype>(maxLineCount, 0)))
        return text.toString();
    return lines.ToString();
}

TLineList TLines::GetLineArrayCopy(const TLineArray& array)
{
    TLineList copy;
    copy.reserve(array.size());
    for (const TLine* line : array)
        copy.push_back(line->SimpleCopy());
    return copy;
}

TLineNumberList TLines::GetLineNumberList(QStringView text)
{
    const TLines lines(text);
    TLineNumberList list;
    for (const auto& line : lines.FList)
        list.Add(static_cast<std::int32_t>(line->Text().size()
                                           + LineBreakLength(line->LineBreak())));
    return list;
}

} // namespace pyrax
