// What a screen reader asks a 40 MB preview editor, through Qt's text
// interface: the character count, a character's rectangle and the line at
// the caret near the end; and the first questions about a new text. "Kit"
// is the program's editor with the kit's own interface; "Component" a plain
// editor of the editor component, with the interface the component brings
// (its rectangle at the very end is left out: it crashes there).
#include "kit/edits/memo.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace pyrax;

constexpr int kLineCount = 500000;

QString LargeText()
{
    QString text;
    text.reserve(kLineCount * 82);
    const QString line =
        QStringLiteral("Zeile mit Umlauten äöü und einem Wort, das sich wiederholt: Pyrax Pyrax %1\r\n");
    for (int i = 0; i < kLineCount; ++i)
        text += line.arg(i, 7, 10, QLatin1Char('0'));
    return text;
}

struct TEditors {
    TEditors()
    {
        const QString text = LargeText();
        Kit = std::make_unique<TScintillaEditor>();
        Kit->resize(800, 600);
        Kit->setText(text);
        Component = std::make_unique<QsciScintilla>();
        Component->setUtf8(true);
        Component->resize(800, 600);
        Component->setText(text);
    }
    std::unique_ptr<TScintillaEditor> Kit;
    std::unique_ptr<QsciScintilla> Component;
};

std::unique_ptr<TEditors>& EditorsHolder()
{
    static std::unique_ptr<TEditors> editors;
    return editors;
}

TEditors& Editors()
{
    if (!EditorsHolder())
        EditorsHolder() = std::make_unique<TEditors>();
    return *EditorsHolder();
}

QAccessibleTextInterface* TextOf(QWidget* editor)
{
    return QAccessible::queryAccessibleInterface(editor)->textInterface();
}

QWidget* EditorOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? static_cast<QWidget*>(Editors().Kit.get())
                               : static_cast<QWidget*>(Editors().Component.get());
}

void BM_CharacterCount(benchmark::State& state)
{
    QAccessibleTextInterface* text = TextOf(EditorOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(text->characterCount());
    state.SetLabel(state.range(0) == 0 ? "kit" : "component");
}
BENCHMARK(BM_CharacterCount)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CharacterRectNearTheEnd(benchmark::State& state)
{
    QAccessibleTextInterface* text = TextOf(EditorOf(state));
    const int offset = text->characterCount() - 40;
    for (auto _ : state)
        benchmark::DoNotOptimize(text->characterRect(offset));
    state.SetLabel(state.range(0) == 0 ? "kit" : "component");
}
BENCHMARK(BM_CharacterRectNearTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LineAtAnOffsetNearTheEnd(benchmark::State& state)
{
    QAccessibleTextInterface* text = TextOf(EditorOf(state));
    const int offset = text->characterCount() - 40;
    int start = 0;
    int end = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end));
    state.SetLabel(state.range(0) == 0 ? "kit" : "component");
}
BENCHMARK(BM_LineAtAnOffsetNearTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first questions about a text just put into a new document (as the
// preview shows a file): the caret at its start, then the line there and the
// character count, as a screen reader asks them.
void BM_FirstQuestionsOnANewText(benchmark::State& state)
{
    const QString text = LargeText();
    const bool caretOnly = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<TScintillaEditor>();
        editor->resize(800, 600);
        editor->setText(text);
        QAccessibleTextInterface* face = TextOf(editor.get());
        state.ResumeTiming();
        benchmark::DoNotOptimize(face->cursorPosition());
        if (!caretOnly) {
            int start = 0;
            int end = 0;
            benchmark::DoNotOptimize(face->textAtOffset(0, QAccessible::LineBoundary, &start, &end));
            benchmark::DoNotOptimize(face->characterCount());
        }
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetLabel(caretOnly ? "caret" : "caret, line and count");
}
BENCHMARK(BM_FirstQuestionsOnANewText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EditorsHolder().reset();
    return 0;
}
