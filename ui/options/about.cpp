/*
 * Builds the about dialog: a version line filled in each time it is shown, three
 * keyboard-reachable link labels, and an OK button, with its German texts registered once for
 * translation. Each link label's click calls OpenLink, which asks the UI services to open the
 * address that AboutLinkAddress builds for that link. The language comes from the options at click
 * time, not when the dialog is built. The form is registered under fiAbout during static
 * initialisation so the form access can create it.
 */
#include "ui/options/about.h"

#include "kit/base/dpi.h"
#include "kit/base/focusmark.h"
#include "kit/buttons/button.h"
#include "kit/panels/label.h"
#include "runtime/update/updatecheck.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/listwindow.h"
#include "ui/shell/uiservices.h"
#include "ui/shell/webaddresses.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace pyrax {
namespace {

// These are German source texts. RegisterAboutTexts hands them to the translation, and Tr looks
// them up by these strings.
constexpr const char16_t* kCaption = u"Über";
constexpr const char16_t* kTitle = u"Über Pyrax";
constexpr const char16_t* kVersion = u"Programmversion";
constexpr const char16_t* kLinks = u"Links:";
constexpr const char16_t* kHomepage = u"Pyrax Webseite besuchen";
constexpr const char16_t* kSupport = u"Technischer Support";
constexpr const char16_t* kProducts = u"Weitere Produkte";
constexpr const char16_t* kOk = u"OK";

// A link label that the keyboard reaches: Tab gives it the focus mark, Space
// and Enter open the link as a click does.
class TAboutLinkLabel : public TVYXLabel {
public:
    explicit TAboutLinkLabel(QWidget* parent) : TVYXLabel(parent)
    {
        SetKind(TLabelKind::lkLink);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Only unmodified Space, Return or Enter act as a click. Modified presses such as Shift+Enter,
    // and every other key, go on to the base label.
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (event->modifiers() == Qt::NoModifier
            && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            emit Click();
            event->accept();
            return;
        }
        TVYXLabel::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // The focus mark receives each focus-in event before the repaint that update requests, so
        // the paint sees the mark's new state. Losing focus also repaints.
        FMark.FocusIn(event);
        TVYXLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        TVYXLabel::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent* event) override
    {
        // The mark is drawn after the label's own paint, so it lies on top of the text.
        TVYXLabel::paintEvent(event);
        QPainter painter(this);
        FMark.Draw(painter, this, rect());
    }

private:
    TFocusMark FMark;
};

} // namespace

void RegisterAboutTexts()
{
    // The function-local static runs the lambda only on the first call, so the texts are
    // registered once however often forms are built or VersionText is called.
    static const bool done = [] {
        RegisterTexts({ kCaption, kTitle, kVersion, kLinks, kHomepage, kSupport, kProducts, kOk });
        return true;
    }();
    (void)done;
}

QString AboutLinkAddress(TAboutLink link, TLanguageType language)
{
    // English gets its own base, and every other language uses the German one.
    const QString base = language == TLanguageType::lngEn ? QStringLiteral("https://pyrax.example.org/en/")
                                                          : QStringLiteral("https://pyrax.example.org/de/");
    switch (link) {
    case TAboutLink::alHomepage:
        return base;
    case TAboutLink::alSupport:
        return base + QStringLiteral("support/");
    case TAboutLink::alProducts:
        return base + QStringLiteral("products/");
    }
    // Reached only by a value outside the three enum members, which gives the home page.
    return base;
}

QString TFormAbout::VersionText()
{
    RegisterAboutTexts();
    // Registers first, because this static method can be called without any dialog having been
    // built.
    return Tr(QString::fromUtf16(kVersion)) + QStringLiteral(": ") + GetAppVersionStr();
}

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent)
{
    RegisterAboutTexts();
    setObjectName(FormName(TFormId::fiAbout));
    // No host takes this window: it stays a window of its own.
    PlaceInHost(this);
    PrepareDialogWindow(this, QString::fromUtf16(kCaption));
    const TDialogFrame frame = BuildDialogFrame(this, QString::fromUtf16(kTitle));

    FLblVersion = new TVYXLabel(frame.Center);
    FLblVersion->setObjectName(QStringLiteral("lblVersion"));
    // Filled when shown: the version is no text to translate.
    FLblVersion->SetCaption(QString());
    FLblVersion->SetHorzTextPadding(0);
    frame.CenterLayout->addWidget(FLblVersion);

    auto* grid = new QGridLayout;
    // Spacings are given at 96 DPI and scaled, as all sizes here are.
    grid->setHorizontalSpacing(ScaleForDpi(12));
    grid->setVerticalSpacing(ScaleForDpi(2));
    auto* links = new QLabel(QString::fromUtf16(kLinks), frame.Center);
    links->setObjectName(QStringLiteral("lblLinks"));
    grid->addWidget(links, 0, 0, Qt::AlignTop);
    const struct {
        const char* Name;
        const char16_t* Caption;
        TAboutLink Link;
    } kLinkLabels[] = { { "lblHomepage", kHomepage, TAboutLink::alHomepage },
                        { "lblSupportPage", kSupport, TAboutLink::alSupport },
                        { "lblProducts", kProducts, TAboutLink::alProducts } };
    int row = 0;
    for (const auto& entry : kLinkLabels) {
        auto* label = new TAboutLinkLabel(frame.Center);
        label->setObjectName(QString::fromLatin1(entry.Name));
        label->SetCaption(QString::fromUtf16(entry.Caption));
        label->SetHorzTextPadding(0);
        label->SetVertTextPadding(ScaleForDpi(2));
        // The link is copied into a local so the lambda captures it by value. The table is a local
        // array that ends with the constructor.
        const TAboutLink link = entry.Link;
        connect(label, &TVYXLabel::Click, this, [this, link] { OpenLink(link); });
        grid->addWidget(label, row++, 1, Qt::AlignLeft);
    }
    // Only the link column stretches, so the "Links:" label keeps its width.
    grid->setColumnStretch(1, 1);
    frame.CenterLayout->addSpacing(ScaleForDpi(8));
    frame.CenterLayout->addLayout(grid);
    frame.CenterLayout->addStretch(1);

    // OK is the default button and accepts the dialog.
    auto* ok = NewDialogButton(frame.Bottom, "btnOK", QString::fromUtf16(kOk));
    ok->SetDefault(true);
    frame.ButtonLayout->addWidget(ok);
    connect(ok, &TMouseEventPanel::Click, this, &QDialog::accept);
    resize(ScaleForDpi(400), ScaleForDpi(220));
}

void TFormAbout::OpenLink(TAboutLink link)
{
    UiServices().OpenUrl(AboutLinkAddress(link, OptionsLanguage()));
}

void TFormAbout::showEvent(QShowEvent* event)
{
    // Rebuilt at every show, so the caption follows a language change made since the last show.
    FLblVersion->SetCaption(VersionText());
    QDialog::showEvent(event);
    CentreOnMainWindow(this);
}

void TFormAbout::AfterLanguageChanged()
{
    // An empty caption means the dialog has not been shown yet and showEvent will fill it. So only
    // a caption already shown is redone.
    if (!FLblVersion->Caption().isEmpty())
        FLblVersion->SetCaption(VersionText());
}

namespace {
// Registers the form's factory under fiAbout during static initialisation.
const TFormRegistration kRegistration(TFormId::fiAbout, NewForm<TFormAbout>);
} // namespace

} // namespace pyrax
