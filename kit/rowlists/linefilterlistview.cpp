/*
 * Builds and drives the line-filter rows. Each TLineFilterItem lays out a top bar with the
 * operator and text-or-type links and the add and delete buttons, a terms editor with two
 * switches, and a character-type bar. It maps these widgets to and from a TFilterItem through
 * TLineFilterRowValues. Every user edit goes through Changed, which FLoading mutes while
 * SetFilterItem fills the widgets, so showing a condition raises no Change. ShowParts asks
 * LineFilterRowParts which parts the current operator and entry need, hides the rest and emits
 * HeightChanged. TLineFilterListView creates its rows through NewRow with its shared settings and
 * converts whole lists of conditions.
 */
#include "kit/rowlists/linefilterlistview.h"

#include "kit/base/dpi.h"
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/lvbutton.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/edits/memo.h"
#include "kit/rowlists/filterrowitems.h"
#include "kit/rowlists/rowbar.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pyrax {

namespace {

using L = TBorder::TEnabledLine;

// Returned in German, untranslated, so the same text serves as the key that
// RegisterLineFilterListTexts adds and that NewSwitch looks up.
QString WholeWordsHint()
{
    return QStringLiteral("Nur ganze Wörter");
}

QString CaseHint()
{
    return QStringLiteral("Groß-/Kleinschreibung beachten");
}

// Asks the translation manager for the current language's form of a German text.
QString Translated(const QString& german)
{
    return TLanguageManager::Instance().Get(german);
}

// Sets the colours and also switches the gradient on; heightPerc is passed straight through.
void SetGradientColors(TGradient& gradient, QColor start, QColor end, int heightPerc)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(heightPerc);
    gradient.SetEnabled(true);
}

// Used for the operator and text-or-type labels: custom colours for the link's inactive and active
// states, then the label becomes a link.
void SetLinkColors(TBasicLabel* link, QColor inactive, QColor active)
{
    TCustomLinkColors& colors = link->CustomLinkColors();
    colors.Enabled = true;
    colors.Inactive = inactive;
    colors.Active = active;
    link->SetKind(TLabelKind::lkLink);
}

// Builds one of the two side-bar switches. The caption is the short mark shown ("W", "Aa") and the
// hint is the translated German text. The size, 28 by 25 scaled for DPI, fits the 33-wide side
// bar.
TVYXTextCheckBox* NewSwitch(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* box = new TVYXTextCheckBox(parent);
    box->setObjectName(name);
    box->SetCaption(caption);
    box->SetHint(Translated(hint));
    box->setFixedSize(ScaleForDpi(28), ScaleForDpi(25));
    return box;
}

} // namespace

// ---------------------------------------------------------------------------
// TLineFilterItemSettings

TLineFilterItemSettings::TLineFilterItemSettings()
{
    SetGradientColors(BgGradient, QColor(236, 240, 242), QColor(166, 202, 240), 80);
    Border.SetRounded(true);
    Border.SetColor(QColor(190, 205, 222));
    // BgColor is copied from the palette's button colour when the settings are built.
    BgColor = QApplication::palette().color(QPalette::Button);
    SetGradientColors(BtnGradients.Inactive(), QColor(242, 245, 249), QColor(237, 240, 246), 90);
    SetGradientColors(BtnGradients.Active(), QColor(235, 241, 250), QColor(200, 224, 244), 90);
    // Down swaps the Active colours, so a pressed button shows the Active gradient upside down.
    SetGradientColors(BtnGradients.Down(), QColor(200, 224, 244), QColor(235, 241, 250), 90);
    SetGradientColors(DbtnGradients.Active(), QColor(231, 242, 250), QColor(207, 236, 248), 90);
    SetGradientColors(DbtnGradients.Inactive(), QColor(234, 240, 247), QColor(222, 237, 241), 90);
    SetGradientColors(DbtnGradients.Down(), QColor(207, 236, 248), QColor(231, 242, 250), 90);
    CtrlsBorder.SetColor(QColor(183, 201, 208));
}

void TLineFilterItemSettings::Assign(const TLineFilterItemSettings& source)
{
    // Assigning settings to themselves does nothing.
    if (&source == this)
        return;
    BgGradient.Assign(source.BgGradient);
    Border.Assign(source.Border);
    UseParentColor = source.UseParentColor;
    BgColor = source.BgColor;
    BtnGradients.Assign(source.BtnGradients);
    DbtnGradients.Assign(source.DbtnGradients);
    CtrlsBorder.Assign(source.CtrlsBorder);
    DefaultTextId = source.DefaultTextId;
}

// ---------------------------------------------------------------------------
// TLineFilterItem

TLineFilterItem::TLineFilterItem(const TLineFilterItemSettings& settings, QWidget* parent) : TListRow(parent)
{
    // Must precede NewSwitch below: its hints are translated on creation. The static flag inside
    // limits the registration to one run per process.
    RegisterLineFilterListTexts();
    // Created in the order Tab visits them.
    FTopBar = new TRowBar(this);
    FTopBar->setObjectName(QStringLiteral("pnlTop"));
    // Only a bottom line separates the top bar from the terms. ApplySettings gives it the border
    // colour.
    FTopBar->SetLines({ L::elBottom });
    FTopBar->setFixedHeight(ScaleForDpi(26));
    FOperator = new TBasicLabel(FTopBar);
    FOperator->setObjectName(QStringLiteral("lblOperator"));
    SetLinkColors(FOperator, QColor(46, 107, 47), QColor(44, 147, 38));
    FTextOrType = new TBasicLabel(FTopBar);
    FTextOrType->setObjectName(QStringLiteral("lblTextOrType"));
    SetLinkColors(FTextOrType, QColor(100, 110, 120), QColor(90, 100, 110));

    FTermsArea = new TRowBar(this);
    FTermsArea->setObjectName(QStringLiteral("pnlTerms"));
    FTerms = new TSynEditMemo(FTermsArea);
    FTerms->setObjectName(QStringLiteral("memTerms"));
    FTerms->setFrameShape(QFrame::NoFrame);
    FTerms->setMinimumHeight(ScaleForDpi(36));
    FTerms->SetWantTabs(false); // Tab leaves the terms: the list stays usable by keyboard
    ApplySynEditOptions(FTerms);
    FSideBar = new TRowBar(FTermsArea);
    FSideBar->setObjectName(QStringLiteral("pnlSwitches"));
    // A left line separates the switches from the terms.
    FSideBar->SetLines({ L::elLeft });
    FSideBar->setFixedWidth(ScaleForDpi(33));
    FWholeWords = NewSwitch(FSideBar, QStringLiteral("chkWholeWords"), QStringLiteral("W"), WholeWordsHint());
    FCaseSensitive = NewSwitch(FSideBar, QStringLiteral("chkCaseSensitive"), QStringLiteral("Aa"), CaseHint());

    FCharTypeBar = new TRowBar(this);
    FCharTypeBar->setObjectName(QStringLiteral("pnlCharType"));
    FCharTypeBar->setFixedHeight(ScaleForDpi(30));
    FCharType = new TVYXDropDownButton(FCharTypeBar);
    FCharType->setObjectName(QStringLiteral("ddbCharType"));
    FCharType->SetAutosize(true);
    FillCharTypeItems(FCharType->Items());
    // chtDigit is also the fallback Values uses for an invalid ID. SetFilterItem below sets it
    // again from the empty condition.
    FCharType->SetTextId(static_cast<int>(TCharType::chtDigit));

    // Created after the other controls, so Tab reaches the add and delete buttons last.
    CreateAddDelButtons(FTopBar);

    auto* top = new QHBoxLayout(FTopBar);
    top->setContentsMargins(1, 1, 3, 2);
    top->setSpacing(ScaleForDpi(2));
    top->addWidget(FOperator);
    top->addWidget(FTextOrType);
    top->addStretch(1);
    top->addWidget(AddButton());
    top->addWidget(DelButton());
    // Square buttons 4 pixels short of the scaled bar height. This leaves room for the layout's
    // 1-pixel top margin and 2-pixel bottom margin.
    const int buttonEdge = ScaleForDpi(26) - 4;
    AddButton()->setFixedSize(buttonEdge, buttonEdge);
    DelButton()->setFixedSize(buttonEdge, buttonEdge);

    auto* switches = new QVBoxLayout(FSideBar);
    switches->setContentsMargins(ScaleForDpi(3), ScaleForDpi(3), 0, 0);
    switches->setSpacing(ScaleForDpi(2));
    switches->addWidget(FWholeWords);
    switches->addWidget(FCaseSensitive);
    switches->addStretch(1);

    auto* terms = new QHBoxLayout(FTermsArea);
    terms->setContentsMargins(0, 0, 0, 0);
    terms->setSpacing(0);
    // The editor takes all the spare width. The side bar keeps its fixed scaled width.
    terms->addWidget(FTerms, 1);
    terms->addWidget(FSideBar);

    auto* typeBar = new QHBoxLayout(FCharTypeBar);
    typeBar->setContentsMargins(1, 1, 1, 1);
    typeBar->addWidget(FCharType);
    typeBar->addStretch(1);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(1, 1, 1, 1);
    rows->setSpacing(0);
    rows->addWidget(FTopBar);
    // Only the terms area stretches, so any extra row height goes to the editor.
    rows->addWidget(FTermsArea, 1);
    rows->addWidget(FCharTypeBar);
    rows->addStretch(0);

    // Operator and text-or-type choices change which parts show, so these pass true. The character
    // type, the terms and the switches change values only.
    connect(FOperator, &TBasicLabel::ItemClick, this, [this] { Changed(true); });
    connect(FTextOrType, &TBasicLabel::ItemClick, this, [this] { Changed(true); });
    connect(FCharType, &TBasicButton::ItemClick, this, [this] { Changed(false); });
    connect(FTerms, &QsciScintilla::textChanged, this, [this] { Changed(false); });
    for (TVYXTextCheckBox* box : { FWholeWords, FCaseSensitive })
        connect(box, &TTextCheckBox::CheckedChanged, this, [this] { Changed(false); });

    ApplySettings(settings);
    // Loading an empty condition fills the three menus and sets the first parts. SetFilterItem
    // sets FLoading itself, so no Change goes out.
    SetFilterItem(TFilterItem());
    // A fresh row: both switches off ("Aa" off is ignoring case).
    FLoading = true;
    FWholeWords->SetChecked(false);
    FCaseSensitive->SetChecked(false);
    FLoading = false;
}

void TLineFilterItem::ApplySettings(const TLineFilterItemSettings& settings)
{
    // UseParentColor wins: BgColor is then ignored.
    if (settings.UseParentColor)
        SetUseParentColor(true);
    else
        SetBgColor(settings.BgColor);
    SetGradient(settings.BgGradient);
    // A copy of the border drawn square, whatever Rounded says. Its colour also lines the top bar
    // and the side bar.
    TBorder square(settings.Border);
    square.SetRounded(false);
    SetBorder(square);
    FTopBar->SetLineColor(settings.Border.Color());
    FSideBar->SetLineColor(settings.Border.Color());
    for (TLvButton* button : { AddButton(), DelButton() })
        button->SetGradients(settings.BtnGradients);
    for (TVYXTextCheckBox* box : { FWholeWords, FCaseSensitive })
        box->SetGradients(settings.BtnGradients);
    // The drop-down button takes the three gradients one by one, not as a TGradients set.
    FCharType->SetGradientActive(settings.DbtnGradients.Active());
    FCharType->SetGradientInactive(settings.DbtnGradients.Inactive());
    FCharType->SetGradientDown(settings.DbtnGradients.Down());
    FCharType->Border().SetColor(settings.CtrlsBorder.Color());
}

std::unique_ptr<TFilterItem> TLineFilterItem::FilterItem() const
{
    // Values reads the widgets, and LineFilterItemOf turns those values into a new condition.
    return LineFilterItemOf(Values());
}

void TLineFilterItem::SetFilterItem(const TFilterItem& item)
{
    // Set first: each setter below can fire a signal connected in the constructor, and Changed
    // must drop them all.
    FLoading = true;
    const TLineFilterRowValues values = LineFilterRowValuesOf(item);
    // The menus are refilled on every load, so the shown texts are translated anew (see
    // FillCharTypeItems).
    FillCompareTypeItems(FOperator->Items(), LineFilterOperators(), &GetLineCompareTypeText);
    // The operator is always a text compare. A stored cmpEndsNotType, for example, arrives as
    // cmpEndsNotStr with TypeEntry true.
    FOperator->SetTextId(static_cast<int>(values.Operator));
    FillTextOrTypeItems(FTextOrType->Items());
    FTextOrType->SetTextId(values.TypeEntry ? kTypeEntry : kTextEntry);
    FillCharTypeItems(FCharType->Items());
    FCharType->SetTextId(static_cast<int>(values.CharType));
    FCharType->ItemsChanged();
    FWholeWords->SetChecked(values.WholeWords);
    FCaseSensitive->SetChecked(values.CaseSensitive);
    if (FTerms->text() != values.Terms)
        FTerms->setText(values.Terms);
    // ShowParts runs inside the loading span: its HeightChanged still goes out, and only Change is
    // muted.
    ShowParts();
    FLoading = false;
}

TLineFilterRowValues TLineFilterItem::Values() const
{
    TLineFilterRowValues values;
    const int op = FOperator->TextId();
    // An out-of-range operator ID becomes cmpUnknown instead of an invalid enum cast. A bad
    // character type falls back to chtDigit.
    values.Operator = EnumOrdinalValid<TCompareType>(op) ? static_cast<TCompareType>(op) : TCompareType::cmpUnknown;
    // Any ID other than kTypeEntry counts as the text entry.
    values.TypeEntry = FTextOrType->TextId() == kTypeEntry;
    const int type = FCharType->TextId();
    values.CharType = EnumOrdinalValid<TCharType>(type) ? static_cast<TCharType>(type) : TCharType::chtDigit;
    values.Terms = FTerms->text();
    values.WholeWords = FWholeWords->Checked();
    values.CaseSensitive = FCaseSensitive->Checked();
    return values;
}

TLineFilterRowParts TLineFilterItem::Parts() const
{
    const TLineFilterRowValues values = Values();
    // Only the operator and the entry decide the parts. The terms, switches and character type
    // play no part.
    return LineFilterRowParts(values.Operator, values.TypeEntry);
}

int TLineFilterItem::RowHeight() const
{
    // Takes the larger of the scaled design height and the layout's minimum, so a large font can
    // make the row taller than designed.
    return std::max(ScaleForDpi(Parts().DesignHeight), layout()->minimumSize().height());
}

void TLineFilterItem::ShowParts()
{
    const TLineFilterRowParts parts = Parts();
    FTextOrType->setHidden(!parts.TextOrTypeLink);
    FTermsArea->setHidden(!parts.TermsArea);
    FSideBar->setHidden(!parts.SideBar);
    FTerms->SetWordWrap(parts.WrapWords);
    // One pattern needs no word about terms line by line.
    FTerms->setToolTip(parts.WrapWords ? QString() : Translated(LineFilterTermsHint()));
    // The terms are named by the condition above them ("Zeile enthält Text").
    QString condition = FOperator->ShownText();
    if (parts.TextOrTypeLink)
        condition += u' ' + FTextOrType->ShownText();
    FTerms->setAccessibleName(condition);
    FCharTypeBar->setHidden(!parts.CharTypeBar);
    // The layout is invalidated before HeightChanged, so a receiver calling RowHeight gets the new
    // minimum size.
    layout()->invalidate();
    emit HeightChanged();
}

void TLineFilterItem::Changed(bool partsFollow)
{
    // While loading, neither parts nor Change: SetFilterItem calls ShowParts itself.
    if (FLoading)
        return;
    if (partsFollow)
        ShowParts();
    // Last: a receiver may clear the list, and with it this row.
    emit Change();
}

// ---------------------------------------------------------------------------
// TLineFilterListView

TLineFilterListView::TLineFilterListView(QWidget* parent) : TRowListView(3, parent)
{
    SetUseParentColor(true);
    // Leaves the single fresh row the view starts with.
    Clear();
}

TLineFilterItem* TLineFilterListView::AddItem()
{
    // Rows come from NewRow, so each one is a TLineFilterItem and the cast holds.
    return static_cast<TLineFilterItem*>(InsertRow(Count()));
}

void TLineFilterListView::SetFilterItems(const TFilterItemList& items)
{
    // Clear leaves one row, which the first condition reuses. For an empty list the loop never
    // runs, and that fresh row remains as one fresh condition.
    Clear();
    for (int i = 0; i < items.Count(); ++i) {
        // Unlike AddItem, InsertRow gets false here, and this load raises no Change.
        TLineFilterItem* row = i == 0 ? Last() : static_cast<TLineFilterItem*>(InsertRow(Count(), false));
        row->SetFilterItem(items[i]);
    }
    // Positions are computed once, after all rows are in.
    UpdatePositions();
}

TFilterItemList TLineFilterListView::FilterItems() const
{
    TFilterItemList items;
    // A fresh, untouched row still adds a condition to the list.
    for (int i = 0; i < Count(); ++i)
        items.Add(Item(i)->FilterItem());
    return items;
}

TListRow* TLineFilterListView::NewRow()
{
    // Each row takes the view's settings once, at creation. ApplySettings is only called from the
    // row constructor, so later edits through ItemSettings do not restyle existing rows.
    return new TLineFilterItem(FItemSettings, Content());
}

QString LineFilterTermsHint()
{
    return QStringLiteral("Eingegebene Begriffe werden zeilenweise ausgewertet (Begriff 1 oder Begriff 2 ...)");
}

QStringList LineFilterListTexts()
{
    return { LineFilterTermsHint(), WholeWordsHint(), CaseHint() };
}

void RegisterLineFilterListTexts()
{
    // The lambda runs on the first call only, and C++ makes the initialization of the static
    // thread-safe.
    static const bool once = [] {
        for (const QString& text : LineFilterListTexts())
            TLanguageManager::Instance().Add(text);
        // The filter-row texts and the row-list texts are added too, so one call covers all three
        // lists.
        RegisterFilterRowTexts();
        RegisterRowListTexts();
        return true;
    }();
    (void)once;
}

} // namespace pyrax
