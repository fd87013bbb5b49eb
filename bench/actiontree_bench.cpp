// The action tree over a text of a million lines and 40 million characters
// (a 40 MB file in a single-byte code page): a line filter with a replace
// child, as the preview runs it (cut into lines, hide, edit, restore, join),
// and a regular-expression replace-all of the whole text. The counter "MB"
// is a million characters per second.
#include "runtime/text/actions.h"
#include "runtime/text/areafilter.h"
#include "runtime/text/fastreplace.h"
#include "runtime/text/linefilter.h"
#include "runtime/text/lines.h"
#include "runtime/text/regex.h"
#include "runtime/text/repeater.h"
#include "runtime/text/textfilter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

using namespace pyrax;

constexpr int kLineCount = 1000000;
constexpr int kLineLength = 38; // plus CR LF: 40 characters a line

// A million lines of words of 3 to 8 letters, 38 characters and CR LF each.
const QString& Text()
{
    static const QString text = [] {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> len(3, 8);
        std::uniform_int_distribution<int> letter(0, 25);
        QString t;
        t.reserve(static_cast<qsizetype>(kLineCount) * (kLineLength + 2));
        for (int i = 0; i < kLineCount; ++i) {
            int used = 0;
            while (used < kLineLength) {
                if (used > 0) {
                    t += u' ';
                    ++used;
                }
                const int l = std::min(len(rng), kLineLength - used);
                for (int c = 0; c < l; ++c)
                    t += QChar(u'a' + letter(rng));
                used += l;
            }
            t += u"\r\n";
        }
        return t;
    }();
    return text;
}

// Replaces a term in each line's text, or a pattern in the whole text.
class TReplaceOperation : public IAmTextOperation {
public:
    explicit TReplaceOperation(bool regex) : FRegex(regex) {}

    QString EditText(const QString& text) override
    {
        if (!FRegex)
            return FastStringReplace(text, u"ab", u"[ab]", kFlags);
        static const auto pattern = TRegex::Get(u"\\b(ab)([c-f]+)"_s, TRegex::TOptions{});
        return pattern->Replace(text, u"<$2$1>"_s, true);
    }
    void EditTextOfLines(TLines& lines, const TFuncIsCanceled& isCanceled) override
    {
        for (qsizetype i = 0; i < lines.GetCount(); ++i) {
            if ((i & 0xFFF) == 0 && isCanceled())
                return;
            TLine* line = lines.GetLine(i);
            line->SetText(FastStringReplace(line->Text(), u"ab", u"[ab]", kFlags));
        }
    }

private:
    static constexpr TReplaceFlags kFlags{ TReplaceFlag::rfReplaceAll, TReplaceFlag::rfIgnoreCase };
    bool FRegex;
};

// The engine side for two kinds of node: the line filter and the replace action.
class TBenchEngine : public IGetOperation {
public:
    TEditingType GetEditingType(const TTextAction& action) override
    {
        return action.Parent() ? TEditingType::editTextOfLines : TEditingType::editText;
    }
    std::unique_ptr<IAmTextOperation> GetTextOperation(const TTextAction& action, TLineBreak) override
    {
        return std::make_unique<TReplaceOperation>(!action.Parent());
    }
    std::unique_ptr<IAmLineOperation> GetLineOperation(const TTextAction&) override { return nullptr; }
    std::unique_ptr<IAmVariableOperation> GetVariableOperation(const TTextAction&) override { return nullptr; }
    TFilterItemList GetLineFilter(const TTextAction&) override
    {
        TFilterItemList list;
        TFilterItem* item = list.Add();
        item->SetCompareType(TCompareType::cmpContainsStr);
        item->SetValue(u"e"_s);
        item->SetFlags(TReplaceFlags{ TReplaceFlag::rfIgnoreCase });
        return list;
    }
    void AssignAreaFilter(const TTextAction&, TWorkAreaInfo&) override {}
    void AssignRepeater(const TTextAction&, TRepetitionInfo&) override {}
    void AssignTextFilter(const TTextAction&, TTextFilter&, QString&) override {}
    int GetVariableData(const TTextAction&, QString&) override { return -1; }
    int GetVariableData(const TTextAction&, TLines&) override { return -1; }
    void SetVariableData(int, const QString&) override {}
    void SetVariableData(int, const TLines&) override {}
};

void Run(benchmark::State& state, const TTextAction& action)
{
    const QString& text = Text();
    TBenchEngine engine;
    const TFuncIsCanceled never = [] { return false; };
    qsizetype size = 0;
    for (auto _ : state) {
        TProcessResult result;
        const QString edited = action.ProcessText(engine, text, never, TLineBreak::lbr1310, result);
        size = edited.size();
        benchmark::DoNotOptimize(edited.constData());
    }
    state.counters["MB"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * text.size() / 1e6, benchmark::Counter::kIsRate);
    state.counters["growth"] = static_cast<double>(size - text.size());
}

void BM_LineFilterWithReplace(benchmark::State& state)
{
    TTextAction filter(TTextActionType::tatLineFilter);
    TTextAction replace(TTextActionType::tatAction);
    filter.AddChild(&replace);
    Run(state, filter);
}

void BM_RegexReplaceAll(benchmark::State& state)
{
    const TTextAction replace(TTextActionType::tatAction);
    Run(state, replace);
}

} // namespace

BENCHMARK(BM_LineFilterWithReplace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexReplaceAll)->Unit(benchmark::kMillisecond);
