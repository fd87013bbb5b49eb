/*
 * Builds the file filter window and keeps three things in step: the criteria rows, the on/off box,
 * and the filter that the current profile and the file store apply. Every user edit goes through
 * ApplyFilter, which copies the criteria and the box into the profile and the store and plans
 * UpdateList. The scheduler then calls OnStateChanged, which refills the filtered-out list from
 * the store's snapshot. FLoading guards programmatic changes (building, profile loads, clearing,
 * relabelling), so the Change signals they raise are not applied half-way.
 * MSG_PROFILE_FILTER_LOADED brings a profile's criteria in and keeps a user's switch-off.
 */
#include "ui/filelists/filefilter.h"

#include "engine/actions/profile.h"
#include "engine/config/settings.h"
#include "engine/sources/sources.h"
#include "kit/base/dpi.h"
#include "kit/base/jqstyler.h"
#include "kit/buttons/button.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "kit/rowlists/filterlistview.h"
#include "runtime/system/translation.h"
#include "ui/filelists/filefilterrules.h"
#include "ui/filelists/filelistview.h"
#include "ui/filelists/keyboardlink.h"
#include "ui/filelists/sourcelistmodel.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listcolumns.h"
#include "ui/shell/listwindow.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// The German texts, every one of which is registered below.
constexpr const char16_t* kCaption = u"Dateifilter";
constexpr const char16_t* kTitle = u"Zu bearbeitende Dateien eingrenzen";
constexpr const char16_t* kFilterCaption = u"Filter: (nur folgende Dateien bearbeiten)";
constexpr const char16_t* kClear = u"Leeren";
constexpr const char16_t* kFilteredFiles = u"Ausgefilterte Dateien:";
constexpr const char16_t* kOk = u"OK";

// kColumns, kColumnWidths and kColumnCount go together by index: path 300, name 250 and extension
// 100 design pixels.
const TFileColumn kColumns[] = { TFileColumn::fcPath, TFileColumn::fcName, TFileColumn::fcExtension };
const int kColumnWidths[] = { 300, 250, 100 };
constexpr int kColumnCount = 3;
// The columns sized by their rows.
constexpr int kNameColumn[] = { 1 };
// Index lists for KeepColumnsFitted: column 1 is the name and column 2 the extension.
constexpr int kTypeColumn[] = { 2 };

} // namespace

void RegisterFileFilterWindowTexts()
{
    // Runs once per program and also registers the texts of the filter rows, the filter list and
    // the source list that the window uses.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kFilterCaption, kClear, kFilteredFiles, kOk });
        RegisterFileFilterTexts();
        RegisterFilterListTexts();
        RegisterSourceListTexts();
        return true;
    }();
    (void)done;
}

TFormFileFilter::TFormFileFilter(QWidget* parent) : QDialog(parent)
{
    RegisterFileFilterWindowTexts();
    setObjectName(FormName(TFormId::fiFileFilter));
    // FLoading stays set while the rows are filled and cleared, so the Change signals connected in
    // BuildWindow do not write an empty filter into a profile.
    FLoading = true;
    BuildWindow();
    FillPropertyList();
    // A new row starts on the name without extension, and Clear then leaves one such empty row.
    FPropFilter->ItemSettings().DefaultTextId = static_cast<int>(TFileProperty::sokNameWithoutExt);
    FPropFilter->Clear();
    FLoading = false;
    // As a scheduler receiver it gets OnStateChanged, and as a messenger receiver it gets
    // OnMessage.
    TActionHandler::Instance().AddReceiver(this);
    TMessenger::Instance().AddReceiver(this);
}

TFormFileFilter::~TFormFileFilter()
{
    TActionHandler::Instance().RemoveReceiver(this);
    TMessenger::Instance().RemoveReceiver(this);
}

void TFormFileFilter::BuildWindow()
{
    setWindowTitle(QString::fromUtf16(kCaption));
    // CustomizeWindowHint with only the title and close hints leaves out the minimise and maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    FSplitter = new QSplitter(Qt::Vertical, frame.Center);
    FSplitter->setObjectName(QStringLiteral("splFilter"));
    // Neither pane can be dragged down to nothing.
    FSplitter->setChildrenCollapsible(false);
    frame.CenterLayout->addWidget(FSplitter, 1);

    // The criteria with the on/off box and "Leeren" above them.
    auto* filterPanel = new QWidget(FSplitter);
    filterPanel->setObjectName(QStringLiteral("pnlFilter"));
    auto* filterLayout = new QVBoxLayout(filterPanel);
    filterLayout->setContentsMargins(0, 0, 0, ScaleForDpi(4));
    filterLayout->setSpacing(ScaleForDpi(4));
    auto* boxRow = new QHBoxLayout();
    boxRow->setSpacing(ScaleForDpi(8));
    auto* styler = new TjqCheckBoxStyler(this);
    styler->Images().SetImageList(CreateCheckMarkImages(this));
    FChkFilter = new TjqCheckBox(filterPanel);
    FChkFilter->setObjectName(QStringLiteral("chkFilter"));
    FChkFilter->SetStyler(styler);
    UseCheckMarkImages(FChkFilter->Indices());
    FChkFilter->SetAutosize(true);
    FChkFilter->SetCaption(QString::fromUtf16(kFilterCaption));
    boxRow->addWidget(FChkFilter);
    boxRow->addStretch(1);
    FLblClearFilter = new TVYXLabel(filterPanel);
    FLblClearFilter->setObjectName(QStringLiteral("lblClearFilter"));
    FLblClearFilter->SetKind(TLabelKind::lkLink);
    FLblClearFilter->SetCaption(QString::fromUtf16(kClear));
    // Tab can reach the link, and Space or Return activates it.
    MakeLinkKeyboardReachable(FLblClearFilter);
    boxRow->addWidget(FLblClearFilter);
    filterLayout->addLayout(boxRow);
    FPropFilter = new TVYXFilter(filterPanel);
    FPropFilter->setObjectName(QStringLiteral("propFilter"));
    filterLayout->addWidget(FPropFilter, 1);

    // The files the filter keeps out.
    auto* listPanel = new QWidget(FSplitter);
    listPanel->setObjectName(QStringLiteral("pnlFilteredFiles"));
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, ScaleForDpi(4), 0, 0);
    listLayout->setSpacing(ScaleForDpi(2));
    FLblFilteredFiles = new TVYXLabel(listPanel);
    FLblFilteredFiles->setObjectName(QStringLiteral("lblFilteredFiles"));
    FLblFilteredFiles->SetCaption(QString::fromUtf16(kFilteredFiles));
    FLblFilteredFiles->SetHorzTextPadding(0);
    listLayout->addWidget(FLblFilteredFiles);
    FModel = new TSourceListModel(TSourceListKind::slkFiltered,
                                  QList<TFileColumn>(std::begin(kColumns), std::end(kColumns)), this);
    // The filtered-out rows are drawn in a muted grey.
    FModel->SetFontColor(QColor(101, 107, 122));
    FLvFiles = new TFileListView(listPanel);
    FLvFiles->setObjectName(QStringLiteral("lvFiles"));
    FLvFiles->setModel(FModel);
    // Files dropped here would land in the file list unseen: they go to the list itself.
    FLvFiles->setAcceptDrops(false);
    FLvFiles->setAccessibleName(Tr(QString::fromUtf16(kFilteredFiles)));
    const int edge = ScaleForDpi(16);
    // Icons are 16 design pixels; each row is the larger of the font height and the icon, plus 5
    // scaled pixels. At 96 DPI with a 13-pixel font that is 16 + 5 = 21.
    FLvFiles->setIconSize(QSize(edge, edge));
    FLvFiles->verticalHeader()->setDefaultSectionSize(qMax(fontMetrics().height(), edge) + ScaleForDpi(5));
    // Design widths, scaled, before the fitting below adjusts the name and type columns.
    for (int i = 0; i < kColumnCount; ++i)
        FLvFiles->horizontalHeader()->resizeSection(i, ScaleForDpi(kColumnWidths[i]));
    // The paths take the room the name and the type leave; those two are as
    // wide as their texts (the name at most a third of the list), so a path
    // is shortened only where the list is really too narrow.
    StretchColumn(*FLvFiles->horizontalHeader(), 0);
    FitColumnsToCaptions(*FLvFiles->horizontalHeader(), kColumnWidths, false);
    KeepColumnsFitted(*FLvFiles, kNameColumn, 1.0 / 3, false);
    // The type column may take at most a quarter of the list.
    KeepColumnsFitted(*FLvFiles, kTypeColumn, 1.0 / 4, false);
    listLayout->addWidget(FLvFiles, 1);
    // When the window grows, only the list pane gets the extra height.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    // The initial split at 96 DPI is 310 pixels for the criteria and 210 for the list.
    FSplitter->setSizes({ ScaleForDpi(310), ScaleForDpi(210) });

    FBtnOk = new TVYXButton(frame.Bottom);
    FBtnOk->setObjectName(QStringLiteral("btnOk"));
    FBtnOk->SetCaption(QString::fromUtf16(kOk));
    FBtnOk->setMinimumWidth(ScaleForDpi(90));
    FBtnOk->SetAutosize(true);
    FBtnOk->SetDefault(true);
    frame.ButtonLayout->addWidget(FBtnOk);

    connect(FPropFilter, &TRowListView::Change, this, [this] { FilterChanged(); });
    connect(FChkFilter, &TMouseEventPanel::Click, this, [this] { FilterBoxClicked(); });
    connect(FLblClearFilter, &TVYXLabel::Click, this, [this] { ClearFilter(); });
    // OK closes through done, which asks for a fresh preview.
    connect(FBtnOk, &TMouseEventPanel::Click, this, &QDialog::accept);
    resize(ScaleForDpi(760), ScaleForDpi(640));
}

void TFormFileFilter::FillPropertyList()
{
    // Replaces the rows' property choices and relabels them; callers set FLoading around this so
    // the resulting change is not applied.
    FPropFilter->DataList() = FilterPropertyItems();
    FPropFilter->UpdateLanguage();
}

// --- Editing --------------------------------------------------------------------

void TFormFileFilter::FilterChanged()
{
    // Programmatic changes are ignored. While the user has switched the filter off, an edit
    // neither checks the box nor applies, so the edited criteria wait until the box is checked
    // again.
    if (FLoading || FFilterDisabledByUser)
        return;
    // The box follows the criteria: a row compared against an empty text leaves it unchecked.
    FChkFilter->SetChecked(HasActiveCriterion(FPropFilter->FilterItemList()));
    ApplyFilter();
}

void TFormFileFilter::FilterBoxClicked()
{
    // The box has already toggled when Click arrives, so unchecked means switched off. Checking it
    // clears the flag and applies the current criteria, including edits made while it was off.
    FFilterDisabledByUser = !FChkFilter->Checked();
    ApplyFilter();
}

void TFormFileFilter::ClearFilter()
{
    // The earlier FLoading is restored rather than simply cleared, so a call made during loading
    // stays guarded and ApplyFilter does nothing.
    const bool loading = FLoading;
    FLoading = true;
    FPropFilter->Clear();
    FChkFilter->SetChecked(false);
    FLoading = loading;
    // The empty criterion reaches the profile and the store switched off; FFilterDisabledByUser is
    // left as it is.
    ApplyFilter();
}

void TFormFileFilter::ApplyFilter()
{
    if (FLoading)
        return;
    const fileprops::TFilterItemList& criteria = FPropFilter->FilterItemList();
    const bool enabled = FChkFilter->Checked();
    // Either the profile or the store may be absent, and each is updated only when it exists.
    if (TProfile* profile = TProfile::Instance()) {
        profile->FilterList().Assign(criteria);
        profile->FilterList().SetEnabled(enabled);
    }
    if (TSourceInfoRoot* root = TSourceInfoRoot::Instance())
        root->SetProfileFilter(criteria, enabled);
    // MarkAsPlanned has the scheduler rebuild both lists, and TickSoon asks it to run that step
    // soon.
    TActionStates::Instance().UpdateList().MarkAsPlanned();
    TActionHandler::Instance().TickSoon();
}

void TFormFileFilter::ProfileFilterLoaded()
{
    TProfile* profile = TProfile::Instance();
    if (!profile)
        return;
    FLoading = true;
    // FLoading keeps the Change signals of the refilled rows from calling ApplyFilter.
    FPropFilter->SetFilterItemList(profile->FilterList());
    // A filter the user switched off stays off until the user switches it on
    // again, whatever profile comes; the box shows what the store applies.
    const bool enabled = profile->FilterList().Enabled() && !FFilterDisabledByUser;
    // The profile's own flag is written back, so it also reads off while the user's switch-off
    // holds.
    profile->FilterList().SetEnabled(enabled);
    // The box shows what is applied, which needs both the switch and an active criterion: a
    // profile with no criteria and the switch on gives an unchecked box.
    const bool applied = enabled && HasActiveCriterion(FPropFilter->FilterItemList());
    FChkFilter->SetChecked(applied);
    FLoading = false;
    if (TSourceInfoRoot* root = TSourceInfoRoot::Instance())
        root->SetProfileFilter(profile->FilterList(), enabled);
    // Unlike ApplyFilter, this plans the rebuild without asking for an early tick.
    TActionStates::Instance().UpdateList().MarkAsPlanned();
}

// --- Program-wide steps -------------------------------------------------------------

void TFormFileFilter::OnMessage(const TMsgInfo& msg)
{
    switch (msg.Msg) {
    case MSG_PROFILE_FILTER_LOADED:
        ProfileFilterLoaded();
        break;
    case MSG_SETTINGS_LOADED:
        ApplySettings();
        break;
    default:
        break;
    }
}

void TFormFileFilter::OnStateChanged()
{
    TActionStates& states = TActionStates::Instance();
    // Only while the scheduler has an action to execute.
    if (states.ActionToExecute().isEmpty())
        return;
    // The rows keep their files (a snapshot holds them) until the rebuilt
    // list takes their place: the list never flashes empty while the user
    // types a criterion letter by letter.
    // Each step is done at once; the next one follows without a tick's pause.
    if (states.IsToExecute(states.ClearFilteredLv())) {
        states.ClearFilteredLv().MarkAsStarted();
        states.ClearFilteredLv().MarkAsExecuted();
        TActionHandler::Instance().TickSoon();
    } else if (states.IsToExecute(states.FillFilteredLv())) {
        states.FillFilteredLv().MarkAsStarted();
        if (const TSources* sources = TSources::Instance())
            FModel->ShowList(sources->FilteredSnapshot());
        states.FillFilteredLv().MarkAsExecuted();
        TActionHandler::Instance().TickSoon();
    }
}

void TFormFileFilter::UpdateColors()
{
    // FLoading keeps the clearing of the rows from being applied to the profile and the store.
    FLoading = true;
    FPropFilter->Clear();
    FillPropertyList();
    FLoading = false;
}

void TFormFileFilter::AfterLanguageChanged()
{
    const bool loading = FLoading;
    FLoading = true;
    FillPropertyList();
    FLoading = loading;
    // Column titles, their fitted widths and the list's accessible name follow the new language.
    FModel->TitlesChanged();
    FitColumnsToCaptions(*FLvFiles->horizontalHeader(), kColumnWidths, false);
    FLvFiles->setAccessibleName(Tr(QString::fromUtf16(kFilteredFiles)));
}

void TFormFileFilter::ApplySettings()
{
    const TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    const TWindowGeometry& size = settings->WindowSize(TSizedWindow::swFileFilter);
    // An empty optional compares as less than any int, so a missing or non-positive width or
    // height keeps the design size.
    if (size.Width > 0 && size.Height > 0)
        resize(QSize(*size.Width, *size.Height).expandedTo(minimumSizeHint()));
    if (const std::optional<int>& panel = settings->PanelSize(TStoredPanel::spFileFilter); panel && *panel > 0) {
        const QList<int> sizes = FSplitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The criteria pane gets the stored height and the list gets the rest of the current
        // total, at least 60 scaled pixels. For example, a total of 520 and a stored 480 give 480
        // and 60.
        FSplitter->setSizes({ *panel, qMax(ScaleForDpi(60), total - *panel) });
    }
    const QMap<int, int>& widths = settings->ColumnWidths(TStoredListView::slvFilteredFiles);
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        // Widths for columns outside the three, or of zero or less, are skipped.
        if (it.key() >= 0 && it.key() < kColumnCount && it.value() > 0)
            FLvFiles->horizontalHeader()->resizeSection(it.key(), it.value());
    }
    // The stored widths pass through the same caption fitting as the design widths.
    FitColumnsToCaptions(*FLvFiles->horizontalHeader(), kColumnWidths, false);
}

void TFormFileFilter::StoreSettings(TSettings& settings) const
{
    TWindowGeometry& size = settings.WindowSize(TSizedWindow::swFileFilter);
    size.Width = width();
    size.Height = height();
    // Only the criteria pane's height is stored; ApplySettings gives the list the rest.
    settings.PanelSize(TStoredPanel::spFileFilter) = FSplitter->sizes().value(0);
    QMap<int, int>& widths = settings.ColumnWidths(TStoredListView::slvFilteredFiles);
    for (int i = 0; i < kColumnCount; ++i)
        widths[i] = FLvFiles->horizontalHeader()->sectionSize(i);
}

void TFormFileFilter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred after the base show, each time the window is shown.
    CentreOnMainWindow(this);
}

void TFormFileFilter::done(int result)
{
    QDialog::done(result);
    // After the window closes, a fresh preview is asked for, so the preview follows the filter
    // edited in the window.
    TMessenger::Instance().InformReceivers(MSG_UPDATE_PREVIEW);
}

namespace {
// Registers the window under its form id with a factory that creates it.
const TFormRegistration kRegistration(TFormId::fiFileFilter, NewForm<TFormFileFilter>);
} // namespace

} // namespace pyrax
