/*
 * Builds the load dialog: a tab widget with two pages, the profile overview frame and a one-column
 * list of example profiles, above "Laden" and "Abbrechen". Each page keeps its own flag for
 * whether something is chosen. FUserSel comes from the overview's Change signal and FExampleSel
 * from the list's selection. UpdateLoadButton enables "Laden" from the flag of the page shown and
 * runs again on every tab switch. Prepare must run before each showing: it resets the flags and
 * FOkClicked, reloads the overview in load mode and refills the examples. Choice answers a name
 * only after Confirm has set FOkClicked.
 */
#include "ui/profiles/profileload.h"

#include "engine/actions/profileio.h"
#include "engine/config/settings.h"
#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "runtime/system/translation.h"
#include "ui/profiles/acloverview.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/formaccess.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

constexpr const char16_t* kCaption = u"Profile";
constexpr const char16_t* kTitle = u"Profil-Übersicht";
constexpr const char16_t* kUser = u"Eigene Profile";
constexpr const char16_t* kExamples = u"Beispiele";
constexpr const char16_t* kLoad = u"Laden";
constexpr const char16_t* kCancel = u"Abbrechen";

// Adds a tab page whose layout is the one created here. Callers reach it through page->layout() to
// add their widget.
QWidget* NewPage(QTabWidget* pages, const char* name, const char16_t* caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    const int margin = ScaleForDpi(6);
    layout->setContentsMargins(margin, margin, margin, margin);
    pages->addTab(page, QString::fromUtf16(caption));
    return page;
}

} // namespace

void RegisterProfileLoadTexts()
{
    // Runs once per process. The overview's texts are registered too, because the dialog embeds
    // that frame.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kUser, kExamples, kLoad, kCancel });
        RegisterAclOverviewTexts();
        return true;
    }();
    (void)done;
}

// Does nothing without a settings instance or when either stored dimension is missing. Otherwise
// the stored size is grown to at least the minimum size hint. For example, a stored 500 × 300 with
// a hint of 700 × 400 becomes 700 × 400, while 900 × 600 stays as it is.
void ApplyProfileWindowSize(QDialog* dialog)
{
    const TSettings* settings = TSettings::Instance();
    if (!settings)
        return;
    const TWindowGeometry& size = settings->WindowSize(TSizedWindow::swProfile);
    if (size.Width && size.Height)
        dialog->resize(QSize(*size.Width, *size.Height).expandedTo(dialog->minimumSizeHint()));
}

TFormProfileLoad::TFormProfileLoad(QWidget* parent) : QDialog(parent)
{
    RegisterProfileLoadTexts();
    setObjectName(FormName(TFormId::fiProfileLoad));
    PrepareDialogWindow(this, QString::fromUtf16(kCaption));
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    FPages = new QTabWidget(frame.Center);
    FPages->setObjectName(QStringLiteral("pcProfiles"));
    QWidget* user = NewPage(FPages, "tbsUser", kUser);
    FOverview = new TFrameAclOverview(user);
    user->layout()->addWidget(FOverview);
    QWidget* examples = NewPage(FPages, "tbsExamples", kExamples);
    FLvExamples = new QTreeWidget(examples);
    FLvExamples->setObjectName(QStringLiteral("lvExamples"));
    SetTranslatedAccessibleName(FLvExamples, QString::fromUtf16(kExamples));
    FLvExamples->setColumnCount(1);
    FLvExamples->setHeaderLabels({ QString::fromUtf16(kCaption) });
    FLvExamples->setRootIsDecorated(false);
    FLvExamples->setUniformRowHeights(true);
    FLvExamples->setSelectionMode(QAbstractItemView::SingleSelection);
    FLvExamples->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FLvExamples->header()->setStretchLastSection(true);
    examples->layout()->addWidget(FLvExamples);
    FPages->setCurrentIndex(0);
    frame.CenterLayout->addWidget(FPages, 1);

    FBtnLoad = NewDialogButton(frame.Bottom, "btnLoad", QString::fromUtf16(kLoad));
    // "Laden" is made the default button of the dialog.
    FBtnLoad->SetDefault(true);
    auto* cancel = NewDialogButton(frame.Bottom, "btnCancel", QString::fromUtf16(kCancel));
    frame.ButtonLayout->addWidget(FBtnLoad);
    frame.ButtonLayout->addWidget(cancel);
    connect(FBtnLoad, &TMouseEventPanel::Click, this, &TFormProfileLoad::Confirm);
    connect(cancel, &TMouseEventPanel::Click, this, &QDialog::reject);

    // The user page counts as chosen only while the overview reports a profile name; a category
    // alone leaves "Laden" disabled.
    connect(FOverview, &TFrameAclOverview::Change, this, [this] {
        FUserSel = !FOverview->ListInfo().Name.isEmpty();
        UpdateLoadButton();
    });
    connect(FLvExamples, &QTreeWidget::itemSelectionChanged, this, &TFormProfileLoad::ExampleChosen);
    // A double click goes through Confirm, which checks the button first, so it loads only what
    // the selection already allows.
    connect(FLvExamples, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            Confirm();
    });
    // A tab switch re-evaluates the button, since each page keeps its own choice.
    connect(FPages, &QTabWidget::currentChanged, this, &TFormProfileLoad::UpdateLoadButton);

    setMinimumWidth(ScaleForDpi(700));
    setMaximumWidth(ScaleForDpi(1200));
    resize(ScaleForDpi(760), ScaleForDpi(520));
    UpdateLoadButton();
    // Registers as a message receiver so that a settings load resizes the dialog. The destructor
    // unregisters before the form is destroyed.
    TMessenger::Instance().AddReceiver(this);
}

TFormProfileLoad::~TFormProfileLoad()
{
    TMessenger::Instance().RemoveReceiver(this);
}

void TFormProfileLoad::Prepare(const QString&, const QString&)
{
    // All choice state is reset first, so a choice from an earlier showing cannot enable "Laden".
    FExampleName.clear();
    FOkClicked = false;
    FUserSel = false;
    FExampleSel = false;
    FOverview->SetOpMode(TOpMode::opLoad);
    FOverview->LoadCategories();
    // The example list is rebuilt on every showing from GetSampleProfiles.
    FLvExamples->clear();
    for (const QString& name : GetSampleProfiles())
        FLvExamples->addTopLevelItem(new QTreeWidgetItem(QStringList{ name }));
    UpdateLoadButton();
}

TProfileLoadInfo TFormProfileLoad::ListInfo() const
{
    // Index 1 is the examples page, added second in the constructor. Only the type and name are
    // set there, so the category stays empty.
    if (FPages->currentIndex() == 1) {
        TProfileLoadInfo info;
        info.ProfileType = TProfileType::proSample;
        info.Name = FExampleName;
        return info;
    }
    return FOverview->ListInfo();
}

TProfileLoadInfo TFormProfileLoad::Choice() const
{
    TProfileLoadInfo info = ListInfo();
    // Without a confirmed close the name is emptied, which callers read as no choice; the type and
    // category are kept.
    if (!FOkClicked)
        info.Name.clear();
    return info;
}

void TFormProfileLoad::ExampleChosen()
{
    const QList<QTreeWidgetItem*> items = FLvExamples->selectedItems();
    // Only a single selected row counts. No selection gives an empty name and disables "Laden" on
    // this page.
    FExampleName = items.size() == 1 ? items.constFirst()->text(0) : QString();
    FExampleSel = !FExampleName.isEmpty();
    UpdateLoadButton();
}

void TFormProfileLoad::UpdateLoadButton()
{
    const bool examples = FPages->currentIndex() == 1;
    FBtnLoad->setEnabled(examples ? FExampleSel : FUserSel);
}

void TFormProfileLoad::Confirm()
{
    // Enter and double click reach this method too, so a disabled button must still block them.
    if (!FBtnLoad->isEnabled())
        return;
    FOkClicked = true;
    accept();
}

void TFormProfileLoad::StoreSettings(TSettings& settings) const
{
    TWindowGeometry& size = settings.WindowSize(TSizedWindow::swProfile);
    // The entry is shared as swProfile, so after the next settings load the save dialog takes this
    // size as well.
    size.Width = width();
    size.Height = height();
}

void TFormProfileLoad::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_SETTINGS_LOADED)
        ApplyProfileWindowSize(this);
}

namespace {
const TFormRegistration kRegistration(TFormId::fiProfileLoad, NewForm<TFormProfileLoad>);
} // namespace

} // namespace pyrax
