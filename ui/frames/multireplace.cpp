/*
 * Edits a multi-replace as two line-numbered editors side by side, old terms left and new terms
 * right: line n of each forms pair n. Saving pairs the editors' lines into one line per pair;
 * loading splits the pairs back and joins each side with CR LF. Two toggle buttons hold case
 * sensitivity and whole words and map onto the replace flags. The number margins are refitted
 * whenever the line count changes and each time the frame is shown.
 */
#include "ui/frames/multireplace.h"

#include "ui/frames/termeditor.h"

#include "kit/base/dpi.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/memo.h"
#include "runtime/storage/base64.h"
#include "runtime/system/translation.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

constexpr int kNumberMargin = 0;

// The line-number margin as wide as the widest number needs, and a digit more.
void FitNumberMargin(TSynEditMemo* memo)
{
    // Two digits at least, plus one: 1 to 99 lines give "999", 1234 lines give "99999"; the margin
    // is as wide as that sample text.
    const int digits = std::max(2, static_cast<int>(QString::number(std::max(1, memo->lines())).size()));
    memo->setMarginWidth(kNumberMargin, QString(digits + 1, QLatin1Char('9')));
}

TSynEditMemo* NewTermMemo(QWidget* parent, const QString& name)
{
    auto* memo = new TSynEditMemo(parent);
    memo->setObjectName(name);
    memo->SetWantTabs(true);
    // A typed tab becomes blanks: a term list is no place for tab characters.
    memo->setIndentationsUseTabs(false);
    memo->setMarginType(kNumberMargin, QsciScintilla::NumberMargin);
    memo->setMarginLineNumbers(kNumberMargin, true);
    FitNumberMargin(memo);
    // Refitting on every change of the line count keeps numbers such as 100 from being cut.
    QObject::connect(memo, &QsciScintilla::linesChanged, memo, [memo] { FitNumberMargin(memo); });
    return memo;
}

QString WithoutLineBreaks(QString term)
{
    // CR LF counts as one break, so "a\r\nb" becomes "a b". Each lone CR, LF, U+2028 or U+2029
    // becomes one blank.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    return term.replace(breaks, QStringLiteral(" "));
}

} // namespace

QStringList MemoLines(const QString& text)
{
    // An empty editor has no lines, not one empty line.
    if (text.isEmpty())
        return {};
    QStringList lines = TextWithCrLf(text).split(QStringLiteral("\r\n"));
    // A final line break adds no term: "a\r\nb\r\n" gives "a" and "b".
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList TermPairLines(const QStringList& oldTerms, const QStringList& newTerms)
{
    QStringList pairs;
    // The longer side gives the count. QStringList::value gives an empty string past the end, so 3
    // old and 1 new terms make 3 pairs, the last two with an empty new term.
    const qsizetype count = std::max(oldTerms.size(), newTerms.size());
    pairs.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        pairs << TStringListData::PairToStr(oldTerms.value(i), newTerms.value(i));
    return pairs;
}

std::pair<QString, QString> TermsOfPairLine(const QString& line)
{
    const qsizetype last = line.lastIndexOf(u':');
    const qsizetype first = line.indexOf(u':');
    // The old term is everything before the last colon, and the whole line when there is none; the
    // new term is everything after the first colon, or empty.
    QString oldTerm = DecodeBase64(last < 0 ? QStringView(line) : QStringView(line).left(last));
    QString newTerm = first < 0 ? QString() : DecodeBase64(QStringView(line).sliced(first + 1));
    // Breaks inside a term become blanks, because one term must stay on one editor line or the
    // pairing by line number would shift.
    return { WithoutLineBreaks(std::move(oldTerm)), WithoutLineBreaks(std::move(newTerm)) };
}

TFrameMultiReplace::TFrameMultiReplace(TOperationPartType partType) : TSettingsFrameOf(partType)
{
    RegisterTexts({ u"Alt", u"Neu" });
    auto* oldLabel = new QLabel(QStringLiteral("Alt:"), this);
    oldLabel->setObjectName(QStringLiteral("lblOld"));
    auto* newLabel = new QLabel(QStringLiteral("Neu:"), this);
    newLabel->setObjectName(QStringLiteral("lblNew"));
    FOld = NewTermMemo(this, QStringLiteral("memoOld"));
    FNew = NewTermMemo(this, QStringLiteral("memoNew"));
    oldLabel->setBuddy(FOld);
    newLabel->setBuddy(FNew);
    auto* controls = new QWidget(this);
    controls->setObjectName(QStringLiteral("pnlCtrls"));
    // The two toggles stand in a column of their own to the right of the editors.
    FCase = NewTermToggle(controls, QStringLiteral("chkCase"), QStringLiteral("Aa"),
                          QStringLiteral("Groß-/Kleinschreibung beachten"));
    FWholeWords = NewTermToggle(controls, QStringLiteral("chkWholeWords"), QStringLiteral("W"),
                                QStringLiteral("Nur ganze Wörter"));
    auto* toggles = new QVBoxLayout(controls);
    toggles->setContentsMargins(0, 0, 0, 0);
    toggles->setSpacing(ScaleForDpi(2));
    toggles->addWidget(FCase);
    toggles->addWidget(FWholeWords);
    toggles->addStretch(1);

    // The two editors share the width evenly.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(ScaleForDpi(6));
    layout->setVerticalSpacing(ScaleForDpi(3));
    layout->addWidget(oldLabel, 0, 0);
    layout->addWidget(newLabel, 0, 1);
    layout->addWidget(FOld, 1, 0);
    layout->addWidget(FNew, 1, 1);
    layout->addWidget(controls, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    ReportChanges(FOld, &QsciScintilla::textChanged);
    ReportChanges(FNew, &QsciScintilla::textChanged);
    ReportChanges(FCase, &TTextCheckBox::CheckedChanged);
    ReportChanges(FWholeWords, &TTextCheckBox::CheckedChanged);
    Reset();
}

void TFrameMultiReplace::showEvent(QShowEvent* event)
{
    // The editors' font is set after they were made; the margins follow it.
    FitNumberMargin(FOld);
    FitNumberMargin(FNew);
    // The fitting runs before the base's show event.
    TSettingsFrameOf::showEvent(event);
}

void TFrameMultiReplace::ResetData()
{
    FOld->clear();
    FNew->clear();
    FCase->SetChecked(false);
    FWholeWords->SetChecked(false);
}

void TFrameMultiReplace::LoadData(const TStringListData& stored)
{
    // Clearing first means the toggles and editors hold no leftovers of an earlier load.
    ResetData();
    QStringList oldTerms;
    QStringList newTerms;
    for (const QString& line : stored.FList) {
        auto [oldTerm, newTerm] = TermsOfPairLine(line);
        oldTerms << std::move(oldTerm);
        newTerms << std::move(newTerm);
    }
    FOld->setText(oldTerms.join(QStringLiteral("\r\n")));
    // Missing trailing terms are empty: the longer editor gives the count.
    FNew->setText(newTerms.join(QStringLiteral("\r\n")));
    // The case toggle is the inverse of the ignore-case flag: checked means case matters.
    FCase->SetChecked(!stored.FReplaceFlags.contains(TReplaceFlag::rfIgnoreCase));
    FWholeWords->SetChecked(stored.FReplaceFlags.contains(TReplaceFlag::rfWholeWordsOnly));
}

void TFrameMultiReplace::SaveData(TStringListData& stored)
{
    stored.FList = TermPairLines(MemoLines(FOld->text()), MemoLines(FNew->text()));
    // Every save sets replace-all; the other two flags follow the toggles, with ignore-case stored
    // inverted.
    TReplaceFlags flags{ TReplaceFlag::rfReplaceAll };
    flags.set(TReplaceFlag::rfIgnoreCase, !FCase->Checked());
    flags.set(TReplaceFlag::rfWholeWordsOnly, FWholeWords->Checked());
    stored.FReplaceFlags = flags;
}

} // namespace pyrax
