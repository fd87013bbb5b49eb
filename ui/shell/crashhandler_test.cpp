// The crash handler: the report, the report file of a window run, and the
// user's choice.

#include "ui/shell/crashhandler.h"

#include "testing/widgets.h"
#include "ui/shell/crashwindow.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(CrashHandler, AWindowRunKeepsTheReportOnTheDesktopAndAsksTheUser)
{
    QString asked;
    QString askedFile;
    TCrashHandler::SetWindowRun(true);
    // The asker records the report and file that the handler passes it and answers ccContinue,
    // which HandleError must hand back.
    TCrashHandler::SetAsker([&](const QString& report, const QString& file) {
        asked = report;
        askedFile = file;
        return TCrashChoice::ccContinue;
    });
    EXPECT_EQ(TCrashHandler::HandleError(u"Zugriff verweigert"_s), TCrashChoice::ccContinue);
    // Resets the asker and the window flag before the checks, so an ASSERT that returns early
    // leaves no state for the other tests.
    TCrashHandler::SetAsker({});
    TCrashHandler::SetWindowRun(false);

    EXPECT_TRUE(asked.contains(u"Zugriff verweigert"_s));
    EXPECT_TRUE(asked.startsWith(u"Pyrax "_s));
    // The report file must lie under the home directory and hold exactly the report's text.
    EXPECT_TRUE(askedFile.startsWith(QDir::homePath())) << askedFile.toStdString();
    EXPECT_TRUE(askedFile.endsWith(u"Pyrax Fehlerbericht.txt"_s));
    QFile file(askedFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), asked);
    // Removes the file so the test leaves nothing in the home directory.
    file.remove();
}

TEST(CrashHandler, ACommandLineRunNeverAsks)
{
    bool askedAnything = false;
    TCrashHandler::SetAsker([&](const QString&, const QString&) {
        askedAnything = true;
        return TCrashChoice::ccContinue;
    });
    TCrashHandler::SetWindowRun(false);
    // Without a window run the handler picks ccClose and never calls the asker.
    EXPECT_EQ(TCrashHandler::HandleError(u"kaputt"_s), TCrashChoice::ccClose);
    EXPECT_FALSE(askedAnything);
    TCrashHandler::SetAsker({});
}

TEST(CrashHandler, TheWindowShowsTheReportOnRequestAndReturnsTheChoice)
{
    const struct {
        const char* Button;
        TCrashChoice Choice;
    } cases[] = {
        { "btnContinue", TCrashChoice::ccContinue },
        { "btnRestart", TCrashChoice::ccRestart },
        { "btnClose", TCrashChoice::ccClose },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        // A fresh window per case, because pressing a choice accepts the dialog.
        TFormCrashReport window(u"Bericht"_s, u"/tmp/Pyrax Fehlerbericht.txt"_s);
        auto* report = testing::FindChildByName<QPlainTextEdit>(&window, u"memReport"_s);
        // The report stays hidden until the show button switches it on.
        EXPECT_TRUE(report->isHidden());
        testing::FindChildByName<QPushButton>(&window, u"btnShowReport"_s)->click();
        EXPECT_FALSE(report->isHidden());
        EXPECT_EQ(report->toPlainText(), u"Bericht"_s);
        testing::FindChildByName<QPushButton>(&window, QString::fromLatin1(c.Button))->click();
        EXPECT_EQ(window.Choice(), c.Choice);
        // Every choice button accepts, so result is Accepted whichever one is pressed.
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
}

} // namespace
} // namespace pyrax
