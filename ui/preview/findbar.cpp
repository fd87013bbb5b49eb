/*
 * The find bar and the link between its text finder and one editor. TFrameFindText builds a row of
 * parts: a search edit, a hit count, first, previous and next buttons, and case, word and regex
 * switches. Each of them forwards to its TTextFinder. The finder drives a TEditorFindTarget, which
 * hands it the text to search, marks the hits with kFindHitIndicator and selects the current hit.
 * The target turns the finder's UTF-16 hit positions into editor byte positions through a
 * TUtf8Positions made once per text. A change of the editor's text leaves the target stale, and it
 * draws no marks until ShowHits brings a new search.
 */
#include "ui/preview/findbar.h"

#include "kit/base/dpi.h"
#include "kit/base/imagelist.h"
#include "kit/buttons/cmdimage.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/edit.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "runtime/system/translation.h"
#include "ui/shell/hinttable.h"

#include <Qsci/qsciscintilla.h>

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>

#include <algorithm>

namespace pyrax {
namespace {

// The caption's German source text. It is registered for translation and also gives the search
// edit its accessible name.
constexpr const char16_t* kFind = u"Finde:";
// The edge of the navigation buttons before DPI scaling.
constexpr int kButtonEdge = 24; // design pixels

using Sci = QsciScintillaBase;

// Indices into the bar's image list, in the order in which BuildBar adds kFindImageNames.
enum TFindImage { imgFirst, imgPrev, imgNext };
const char* const kFindImageNames[] = { "go-top", "go-up", "go-down" };

} // namespace

void RegisterFindBarTexts()
{
    // The static initializer registers the texts once per process, however many find bars are
    // made, and its first run is thread-safe under the language rules.
    static const bool done = [] {
        RegisterTexts({ kFind });
        RegisterTextFinderTexts();
        return true;
    }();
    (void)done;
}

// --- TEditorFindTarget --------------------------------------------------------------

TEditorFindTarget::TEditorFindTarget(QsciScintilla* editor, std::function<QString()> textSource, QObject* parent)
    : QObject(parent)
    , FEditor(editor)
    , FTextSource(std::move(textSource))
{
    // Any change drops the cached editor text and the position converter, and sets FStale, because
    // the current search's hit positions point into the old text.
    connect(editor, &QsciScintilla::textChanged, this, [this] {
        FTextKnown = false;
        FText.clear();
        FStale = true;
        // The old text is not kept alive for its positions.
        FPositions.reset();
        FPositionsText.clear();
    });
    // The marks follow the view: scrolled or resized, the lines on screen get theirs.
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        // Only vertical scrolls and content changes bring new lines into view; selection-only
        // updates leave the marks as they are.
        if (updated & (Sci::SC_UPDATE_V_SCROLL | Sci::SC_UPDATE_CONTENT))
            MarkVisibleHits();
    });
    // Every paint also checks the marks; MarkVisibleHits returns at once while the lines in view
    // lie inside the range already marked.
    connect(editor, &QsciScintillaBase::SCN_PAINTED, this, [this] { MarkVisibleHits(); });
}

TEditorFindTarget::~TEditorFindTarget() = default;

// With a text source, its answer is returned on every call; otherwise the editor's text is read
// once and kept until the next textChanged.
QString TEditorFindTarget::SearchText()
{
    if (FTextSource)
        return FTextSource();
    if (!FTextKnown) {
        FText = FEditor->text();
        FTextKnown = true;
    }
    return FText;
}

TUtf8Positions& TEditorFindTarget::Positions()
{
    // The search's own text is preferred, so the converter works on exactly the text whose UTF-16
    // offsets the hits carry.
    const QString text = FSearch ? FSearch->Text() : SearchText();
    // Each typed letter makes a new search of the same text: its positions stay.
    const bool same = FPositions && text.size() == FPositionsText.size()
                      && (text.isEmpty() || text.constData() == FPositionsText.constData());
    if (!same) {
        // Keeping a copy keeps its data alive, so the pointer comparison above can never match a
        // freed buffer that was later reused; a text with equal characters but its own data gets a
        // new converter.
        FPositionsText = text;
        FPositions = std::make_unique<TUtf8Positions>(FPositionsText);
    }
    return *FPositions;
}

void TEditorFindTarget::ShowHits(std::shared_ptr<const TTextSearch> search)
{
    // A null search clears every mark and leaves nothing to draw.
    FSearch = std::move(search);
    FStale = false;
    if (!FSearch) {
        FPositions.reset();
        FPositionsText.clear();
    }
    FEditor->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kFindHitIndicator);
    // The old marks may lie anywhere in the document, so the whole length is cleared, not only the
    // range marked last.
    FEditor->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, FEditor->SendScintilla(Sci::SCI_GETLENGTH));
    // An empty marked range, so the next call marks afresh unless the view itself is empty.
    FMarkedFrom = FMarkedTo = 0;
    MarkVisibleHits();
}

void TEditorFindTarget::MarkVisibleHits()
{
    // No marks without a search that can find, or while the text has changed under the search.
    if (!FSearch || !FSearch->CanFind() || FStale)
        return;
    const long lineCount = FEditor->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long firstVisible = FEditor->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = std::max(1L, FEditor->SendScintilla(Sci::SCI_LINESONSCREEN));
    const long firstLine = FEditor->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstVisible);
    const long lastLine = std::min(lineCount - 1, firstLine + onScreen + 1);
    const long from = FEditor->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine);
    const long to = FEditor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, lastLine);
    // The view still lies inside the lines marked last: nothing to do, which keeps the paint and
    // scroll notices cheap.
    if (from >= FMarkedFrom && to <= FMarkedTo)
        return;
    // One screen more on either side, so that scrolling a little needs no new marks.
    const long markFirst = std::max(0L, firstLine - onScreen);
    const long markLast = std::min(lineCount - 1, lastLine + onScreen);
    const long markFrom = FEditor->SendScintilla(Sci::SCI_POSITIONFROMLINE, markFirst);
    const long markTo = FEditor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, markLast);

    FEditor->SendScintilla(Sci::SCI_SETINDICATORCURRENT, kFindHitIndicator);
    // Only the window marked last is cleared; all other marks were already cleared by ShowHits or
    // by earlier calls.
    if (FMarkedTo > FMarkedFrom)
        FEditor->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(FMarkedFrom),
                               static_cast<long>(FMarkedTo - FMarkedFrom));
    // The range starts at a line start, where the search can start too.
    TUtf8Positions& positions = Positions();
    // The byte bounds are turned into UTF-16 offsets, because the search works on the QString.
    const qsizetype unitTo = positions.ToUtf16(markTo);
    const qsizetype unitFrom = positions.ToUtf16(markFrom);
    for (const TTextHit& hit : FSearch->FindHitsIn(unitFrom, unitTo)) {
        const qsizetype start = positions.ToUtf8(hit.Start);
        const qsizetype end = positions.ToUtf8(hit.End);
        // A hit whose two ends map to the same byte gets no mark.
        if (end > start)
            FEditor->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                                   static_cast<long>(end - start));
    }
    // Recorded, so that the next call can skip work and clear exactly these marks.
    FMarkedFrom = markFrom;
    FMarkedTo = markTo;
}

void TEditorFindTarget::SelectHit(const TTextHit& hit)
{
    // The hit's UTF-16 offsets are turned into editor bytes, in the same way as for the marks.
    TUtf8Positions& positions = Positions();
    const qsizetype start = positions.ToUtf8(hit.Start);
    const qsizetype end = positions.ToUtf8(hit.End);
    // The anchor at the end and the caret at the start: the view shows the
    // hit's beginning even when the hit is longer than the screen.
    FEditor->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(end), static_cast<long>(start));
    // In SCI_SCROLLRANGE the second argument is the position kept in view first, here the hit's
    // start; the end is shown as far as the room allows.
    FEditor->SendScintilla(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(end), static_cast<long>(start));
    // The scroll may have moved the view, so the marks are updated now rather than on the next
    // update notice.
    MarkVisibleHits();
}

// --- TFrameFindText -------------------------------------------------------------------

TFrameFindText::TFrameFindText(QWidget* parent) : QWidget(parent)
{
    // Registers the German texts before any caption of the bar is set.
    RegisterFindBarTexts();
    setObjectName(QStringLiteral("FrameFindText"));
    // The finder's Change signal keeps the hit count label current.
    FTextFinder = new TTextFinder(this);
    connect(FTextFinder, &TTextFinder::Change, this, [this] { RefreshOccurrences(); });
    BuildBar();
    // Sets the accessible name and the count text in the current language.
    AfterLanguageChanged();
}

TFrameFindText::~TFrameFindText()
{
    // The finder goes first: it must not reach the target after it is gone.
    delete FTextFinder;
    // FTarget is a member and is destroyed only after this body, by which time the finder is
    // already gone.
    FTextFinder = nullptr;
}

void TFrameFindText::BuildBar()
{
    // The icons are added in the order of TFindImage, so each image index picks its icon.
    auto* images = TImageList::ForDpi(16, this);
    for (const char* name : kFindImageNames)
        images->AddThemeIcon(QString::fromLatin1(name));

    auto* row = new QHBoxLayout(this);
    const int gap = ScaleForDpi(4);
    row->setContentsMargins(gap, gap, gap, gap);
    row->setSpacing(gap);

    FPnlFind = new TVYXPanel(this);
    FPnlFind->setObjectName(QStringLiteral("pnlFind"));
    FPnlFind->SetUseParentColor(true);
    FPnlFind->Border().SetEnabled(false);
    auto* find = new QHBoxLayout(FPnlFind);
    find->setContentsMargins(0, 0, 0, 0);
    find->setSpacing(gap);
    auto* caption = new TVYXLabel(FPnlFind);
    caption->setObjectName(QStringLiteral("lblFind"));
    caption->SetCaption(QString::fromUtf16(kFind));
    find->addWidget(caption);
    FEdtFindTerm = new TVYXEdit(FPnlFind);
    FEdtFindTerm->setObjectName(QStringLiteral("edtFindTerm"));
    FEdtFindTerm->SetMaxLength(0);
    FEdtFindTerm->setMinimumWidth(ScaleForDpi(80));
    FEdtFindTerm->setToolTip(GermanHintFor(FEdtFindTerm->objectName()));
    find->addWidget(FEdtFindTerm, 1);
    FLblOccurences = new TVYXLabel(FPnlFind);
    FLblOccurences->setObjectName(QStringLiteral("lblOccurences"));
    FLblOccurences->SetKind(TLabelKind::lkDescription);
    FLblOccurences->SetHorzAlignment(THAlignment::haRight);
    find->addWidget(FLblOccurences);
    row->addWidget(FPnlFind, 1);
    // Each change of the term starts a new search.
    connect(FEdtFindTerm, &TBorderedEdit::Change, this, [this] { FTextFinder->Find(FEdtFindTerm->Text()); });
    // The filter watches the inner edit, where the key presses arrive, so that Enter can be
    // handled.
    FEdtFindTerm->Edit()->installEventFilter(this);

    auto* navi = new TVYXPanel(this);
    navi->setObjectName(QStringLiteral("pnlNavi"));
    navi->SetUseParentColor(true);
    navi->Border().SetEnabled(false);
    auto* naviRow = new QHBoxLayout(navi);
    naviRow->setContentsMargins(0, 0, 0, 0);
    naviRow->setSpacing(ScaleForDpi(2));
    const auto newButton = [&](const char* name, int image) {
        auto* button = new TVYXImageButton(navi);
        button->setObjectName(QString::fromLatin1(name));
        button->SetSymbols(images);
        button->SetImageIndex(image);
        button->SetHint(GermanHintFor(button->objectName()));
        button->setFixedSize(ScaleForDpi(kButtonEdge), ScaleForDpi(kButtonEdge));
        naviRow->addWidget(button);
        return button;
    };
    FBtnFindFirst = newButton("btnFindFirst", imgFirst);
    FBtnFindPrev = newButton("btnFindPrev", imgPrev);
    FBtnFindNext = newButton("btnFindNext", imgNext);
    row->addWidget(navi);
    // The first button restarts the search from the beginning; the other two step through the
    // hits.
    connect(FBtnFindFirst, &TMouseEventPanel::Click, this, [this] { FTextFinder->Restart(); });
    connect(FBtnFindPrev, &TMouseEventPanel::Click, this, [this] { FTextFinder->Prev(); });
    connect(FBtnFindNext, &TMouseEventPanel::Click, this, [this] { FTextFinder->Next(); });

    auto* options = new TVYXPanel(this);
    options->setObjectName(QStringLiteral("pnlOptions"));
    options->SetUseParentColor(true);
    options->Border().SetEnabled(false);
    auto* optionsRow = new QHBoxLayout(options);
    optionsRow->setContentsMargins(0, 0, 0, 0);
    optionsRow->setSpacing(ScaleForDpi(2));
    // The switches set the finder's options, and each change goes straight to the finder.
    const auto newToggle = [&](const char* name, const char* text) {
        auto* toggle = new TVYXTextCheckBox(options);
        toggle->setObjectName(QString::fromLatin1(name));
        toggle->SetCaption(QString::fromLatin1(text));
        toggle->SetHint(GermanHintFor(toggle->objectName()));
        toggle->setMinimumHeight(ScaleForDpi(kButtonEdge));
        optionsRow->addWidget(toggle);
        return toggle;
    };
    FChkFindCaseSensitive = newToggle("chkFindCaseSensitive", "Aa");
    FChkFindWholeWords = newToggle("chkFindWholeWords", "W");
    FChkFindRegex = newToggle("chkFindRegex", "Rx");
    row->addWidget(options);
    connect(FChkFindCaseSensitive, &TTextCheckBox::CheckedChanged, this,
            [this](bool checked) { FTextFinder->SetCaseSensitive(checked); });
    connect(FChkFindWholeWords, &TTextCheckBox::CheckedChanged, this,
            [this](bool checked) { FTextFinder->SetWholeWords(checked); });
    connect(FChkFindRegex, &TTextCheckBox::CheckedChanged, this,
            [this](bool checked) { FTextFinder->SetRegex(checked); });
}

void TFrameFindText::SetEdit(QsciScintilla* edit, TEditCtrlType type, std::function<QString()> textSource)
{
    // The finder lets go of the old target first, so it never holds a target that the reset below
    // destroys.
    FTextFinder->SetEdit(nullptr, type);
    // The target has no parent and is owned by FTarget alone; a null edit leaves the finder
    // without a target.
    FTarget.reset(edit ? new TEditorFindTarget(edit, std::move(textSource)) : nullptr);
    FTextFinder->SetEdit(FTarget.get(), type);
    // The count is refreshed for the new editor at once.
    RefreshOccurrences();
}

void TFrameFindText::SetActive(bool active)
{
    FTextFinder->SetActive(active);
    // Queued calls run in the order they were made, so when several bars are activated in turn,
    // the one activated last keeps the focus.
    if (active)
        QMetaObject::invokeMethod(
            this, [this] { FEdtFindTerm->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void TFrameFindText::AfterLanguageChanged()
{
    // The translated caption without its colon, for example "Finde:" becomes "Finde".
    FEdtFindTerm->Edit()->setAccessibleName(Tr(QString::fromUtf16(kFind)).remove(u':').trimmed());
    RefreshOccurrences();
}

void TFrameFindText::RefreshOccurrences()
{
    FLblOccurences->SetCaption(FTextFinder->GetOccurenceString());
}

bool TFrameFindText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEdtFindTerm->Edit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is removed, so Enter on the keypad counts the same as Return.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            if (mods == Qt::ShiftModifier)
                FTextFinder->Prev();
            else
                FTextFinder->Next();
            // The key is consumed, so the edit never sees it.
            return true;
        }
    }
    // All other events take their normal path.
    return QWidget::eventFilter(watched, event);
}

} // namespace pyrax
