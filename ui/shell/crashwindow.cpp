/*
 * Builds the crash dialog: a critical icon with the message, the report file's path when there is
 * one, the report in a read-only box hidden until asked for, and four buttons. The show button
 * toggles the report and refits the window. Each of the three choice buttons stores its choice and
 * accepts, so the caller reads Choice after the dialog returns. The texts are German source
 * strings run through the translation and registered once.
 */
#include "ui/shell/crashwindow.h"

#include "runtime/system/translation.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

constexpr const char16_t* kMessage = u"Im Programm ist ein Fehler aufgetreten. Bitte senden Sie uns den "
                                     u"Fehlerbericht, damit wir den Fehler schnellstmöglich beheben können!";
constexpr const char16_t* kShowReport = u"Fehlerbericht zeigen";
constexpr const char16_t* kRestart = u"Programm neustarten";
constexpr const char16_t* kContinue = u"Anwendung fortsetzen";
constexpr const char16_t* kClose = u"Programm beenden";
constexpr const char16_t* kReport = u"Fehlerbericht";

// Translates one of the German source texts above.
QString T(const char16_t* german)
{
    return Tr(QString::fromUtf16(german));
}

QPushButton* NewButton(QWidget* parent, const char* name, const char16_t* caption)
{
    auto* button = new QPushButton(T(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Focus alone never makes a button take Enter; only the continue button is made the default
    // below.
    button->setAutoDefault(false);
    return button;
}

} // namespace

void RegisterCrashWindowTexts()
{
    // The static initialiser runs the registration once, however many windows are built.
    static const bool done = [] {
        RegisterTexts({ kMessage, kShowReport, kRestart, kContinue, kClose, kReport });
        return true;
    }();
    (void)done;
}

TFormCrashReport::TFormCrashReport(const QString& report, const QString& reportFile, QWidget* parent) : QDialog(parent)
{
    // Registers here as well, so the texts are known before T is first called.
    RegisterCrashWindowTexts();
    setObjectName(QStringLiteral("FormCrashReport"));
    setWindowTitle(QStringLiteral("Pyrax - ") + T(kReport));
    // Blocks input to every other window of the application while this one is open.
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    auto* message = new QLabel(T(kMessage), this);
    message->setObjectName(QStringLiteral("lblMessage"));
    message->setWordWrap(true);
    // Keeps the wrapped message at least about sixty average characters wide instead of squeezing
    // it into a narrow column.
    message->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    top->addWidget(message, 1);
    layout->addLayout(top);

    // An empty reportFile leaves out the path label altogether.
    if (!reportFile.isEmpty()) {
        auto* file = new QLabel(reportFile, this);
        file->setObjectName(QStringLiteral("lblReportFile"));
        // The path can be selected with the mouse to copy it.
        file->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(file);
    }

    FReport = new QPlainTextEdit(report, this);
    FReport->setObjectName(QStringLiteral("memReport"));
    FReport->setReadOnly(true);
    FReport->setAccessibleName(T(kReport));
    FReport->setMinimumHeight(fontMetrics().height() * 10);
    // Hidden at first; its stretch factor of 1 lets it take the extra height once shown.
    FReport->hide();
    layout->addWidget(FReport, 1);

    auto* buttons = new QHBoxLayout();
    QPushButton* show = NewButton(this, "btnShowReport", kShowReport);
    QPushButton* restart = NewButton(this, "btnRestart", kRestart);
    QPushButton* resume = NewButton(this, "btnContinue", kContinue);
    QPushButton* close = NewButton(this, "btnClose", kClose);
    buttons->addWidget(show);
    buttons->addStretch(1);
    // On screen the show button stands left, and continue, restart and close stand right of the
    // stretch.
    buttons->addWidget(resume);
    buttons->addWidget(restart);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resume->setDefault(true);

    connect(show, &QPushButton::clicked, this, [this, show] {
        FReport->setVisible(!FReport->isVisible());
        // The show button stays pressed while the report is visible, and adjustSize grows or
        // shrinks the window to fit.
        show->setDown(FReport->isVisible());
        adjustSize();
    });
    connect(resume, &QPushButton::clicked, this, [this] { Choose(TCrashChoice::ccContinue); });
    connect(restart, &QPushButton::clicked, this, [this] { Choose(TCrashChoice::ccRestart); });
    connect(close, &QPushButton::clicked, this, [this] { Choose(TCrashChoice::ccClose); });
}

void TFormCrashReport::Choose(TCrashChoice choice)
{
    // The choice is stored before accept, so it is set when the dialog returns; closing the window
    // any other way keeps ccContinue.
    FChoice = choice;
    accept();
}

} // namespace pyrax
