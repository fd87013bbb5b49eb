/*
 * Provides the tabbed pager that holds two term frames and an optional continuation page, and two
 * helpers that the part frames use to switch between one-term and two-term layouts. The
 * constructor moves each term widget into a page of its own and builds the third page: a checkbox,
 * an "alle" radio button, and a radio button without text beside a count edit, each turned into
 * Change signals. SetRepetition and SaveRepetition map these controls to and from a
 * TWorkAreaRepetition and a count. SetCaptions writes the texts of the first two tabs once the
 * position is known.
 */
#include "ui/frames/twotermpager.h"

#include "kit/base/dpi.h"
#include "kit/edits/spinedit.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// Upper bound of the count edit, whose range runs from 0.
constexpr int kMaxRepetitions = 1000000;
// Index of the "Fortsetzen" page, the third tab added in the constructor.
constexpr int kRepeatPage = 2;

// The content is moved into the page with stretch 1; with null content the page is left empty with
// a QVBoxLayout, which the constructor later fills.
QWidget* NewPage(QTabWidget* pages, const QString& name, QWidget* content)
{
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    const int margin = ScaleForDpi(6);
    layout->setContentsMargins(margin, margin, margin, margin);
    if (content) {
        content->setParent(page);
        layout->addWidget(content, 1);
    }
    return page;
}

} // namespace

bool IsTwoTermPosition(TRelativePosition position)
{
    // Only "between" and "from-to" use two terms; every other position uses one.
    return position == TRelativePosition::repBetween || position == TRelativePosition::repFromTo;
}

// The third widget may be null; when given, it is hidden in both modes.
void ShowTermMode(bool twoTerms, QWidget* pager, QWidget* oneTermPart, QWidget* unused)
{
    pager->setHidden(!twoTerms);
    oneTermPart->setHidden(twoTerms);
    if (unused)
        unused->setHidden(true);
}

void TTwoTermPager::RegisterTexts()
{
    // The pager's fixed texts and both caption templates are registered, so they can be
    // translated.
    pyrax::RegisterTexts(
        { u"Text %s1", u"Typ %s1", u"von", u"bis", u"Fortsetzen", u"nachfolgende passende Bereiche finden:", u"alle" });
}

TTwoTermPager::TTwoTermPager(QWidget* firstTerm, QWidget* secondTerm, const QString& termCaption, QWidget* parent)
    : TSubFrame(parent)
    , FTermCaption(termCaption)
{
    RegisterTexts();
    setObjectName(QStringLiteral("pnlSearchTerms"));
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("pcSearchTerms"));
    FPages->setDocumentMode(true);
    // The term captions are set in code (SetCaptions); "Fortsetzen" is a
    // fixed text the frame's translation walk takes care of.
    FPages->addTab(NewPage(FPages, QStringLiteral("tbsTerm1"), firstTerm), QString());
    FPages->addTab(NewPage(FPages, QStringLiteral("tbsTerm2"), secondTerm), QString());
    FRepeatPage = NewPage(FPages, QStringLiteral("tbsRepeat"), nullptr);
    FPages->addTab(FRepeatPage, QStringLiteral("Fortsetzen"));

    FRepeat = new QCheckBox(QStringLiteral("nachfolgende passende Bereiche finden:"), FRepeatPage);
    FRepeat->setObjectName(QStringLiteral("chkRepeat"));
    FAll = new QRadioButton(QStringLiteral("alle"), FRepeatPage);
    FAll->setObjectName(QStringLiteral("rbtnAll"));
    FXTimes = new QRadioButton(FRepeatPage);
    FXTimes->setObjectName(QStringLiteral("rbtnXTimes"));
    auto* group = new QButtonGroup(this);
    group->addButton(FAll);
    group->addButton(FXTimes);
    FCount = new TVYXSpinEdit(FRepeatPage);
    FCount->setObjectName(QStringLiteral("spedtRepetitionCount"));
    // The count allows 0 to kMaxRepetitions and starts at 1, with "alle" preselected.
    FCount->SetMinValue(0);
    FCount->SetMaxValue(kMaxRepetitions);
    FCount->SetValue(1);
    FAll->setChecked(true);

    // The cast relies on NewPage having given the page a QVBoxLayout.
    auto* repeatLayout = static_cast<QVBoxLayout*>(FRepeatPage->layout());
    repeatLayout->addWidget(FRepeat);
    // The number belongs to its radio button (which has no text of its own):
    // they sit side by side, not in columns sized by "alle".
    auto* choices = new QVBoxLayout;
    choices->setContentsMargins(ScaleForDpi(20), 0, 0, 0);
    choices->addWidget(FAll);
    auto* xTimes = new QHBoxLayout;
    xTimes->setSpacing(ScaleForDpi(4));
    xTimes->addWidget(FXTimes);
    xTimes->addWidget(FCount);
    xTimes->addStretch(1);
    choices->addLayout(xTimes);
    repeatLayout->addLayout(choices);
    repeatLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);

    connect(FRepeat, &QCheckBox::toggled, this, &TSubFrame::Change);
    // One report per choice: the button that becomes checked reports it.
    connect(FAll, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            emit Change();
    });
    connect(FXTimes, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            emit Change();
    });
    connect(FCount, &TCustomSpinEdit::Change, this, &TSubFrame::Change);
}

void TTwoTermPager::SetRepetitionShown(bool value)
{
    // Only the tab is hidden; the continuation controls keep their values, and Repetition() still
    // reads them.
    FPages->setTabVisible(kRepeatPage, value);
}

bool TTwoTermPager::RepetitionShown() const
{
    return FPages->isTabVisible(kRepeatPage);
}

TWorkAreaRepetition TTwoTermPager::Repetition() const
{
    // An unchecked repeat box means no continuation, whichever radio button is checked.
    if (!FRepeat->isChecked())
        return TWorkAreaRepetition::warNone;
    return FAll->isChecked() ? TWorkAreaRepetition::warAll : TWorkAreaRepetition::warXTimes;
}

int TTwoTermPager::RepetitionCount() const
{
    return FCount->Value();
}

void TTwoTermPager::SetRepetition(TWorkAreaRepetition repetition, int count)
{
    // For no continuation "alle" is checked anyway, so checking the box later starts at "alle";
    // the count is set in every case.
    FRepeat->setChecked(repetition != TWorkAreaRepetition::warNone);
    if (repetition == TWorkAreaRepetition::warXTimes)
        FXTimes->setChecked(true);
    else
        FAll->setChecked(true);
    FCount->SetValue(count);
}

void TTwoTermPager::SaveRepetition(TWorkAreaRepetition& repetition, std::int32_t& count) const
{
    repetition = Repetition();
    // The count is written only for "X times"; otherwise the caller's value is kept.
    if (repetition == TWorkAreaRepetition::warXTimes)
        count = RepetitionCount();
}

void TTwoTermPager::SetCaptions(TRelativePosition position)
{
    const TLanguageManager& language = TLanguageManager::Instance();
    // The template gets the number, so "Text %s1" gives "Text 1" and "Text 2".
    const QString first = language.GetWithParam(FTermCaption, QStringLiteral("1"));
    const QString second = language.GetWithParam(FTermCaption, QStringLiteral("2"));
    // From-to adds the translated "von"/"bis" in front, as in "von (Text 1)" and "bis (Text 2)";
    // between uses the plain captions.
    if (position == TRelativePosition::repFromTo) {
        FPages->setTabText(0, Tr(QStringLiteral("von")) + QStringLiteral(" (") + first + u')');
        FPages->setTabText(1, Tr(QStringLiteral("bis")) + QStringLiteral(" (") + second + u')');
    } else {
        FPages->setTabText(0, first);
        FPages->setTabText(1, second);
    }
}

} // namespace pyrax
