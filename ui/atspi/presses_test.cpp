// Pressing a painted button through the AT-SPI bus, as a screen reader's
// "click" does: the tool's call returns at once, as it does for Qt's push
// button, and the modal window the press opens comes up after it and stays
// open, while the program goes on answering the tool. A table over the
// painted buttons that open a modal window.

#include "engine/actions/profileio.h"
#include "engine/config/pathes.h"
#include "engine/output/backup.h"
#include "runtime/gui/messagebox.h"
#include "runtime/system/translation.h"
#include "ui/atspi/busprogram_test.h"
#include "ui/options/batchgenerator.h"
#include "ui/shell/uiservices.h"
#include "ui/writing/restore.h"

#include <QtCore/QDateTime>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtWidgets/QComboBox>

#include <functional>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using testing::RunOnMainThread;
using testing::TAtspiRef;

// Qt's push button answers a press at once; a second is generous.
constexpr int kPromptMs = 1000;

class BusPresses : public testing::TBusProgram {
protected:
    void SetUp() override
    {
        TBusProgram::SetUp();
        ASSERT_NE(ShowFilledMainWindow(), nullptr);
        // Real dialogs, file dialogs and message boxes: modal windows with
        // loops of their own (the fakes go back at the end of the test).
        SetUiServices(std::make_shared<TDesktopUiServices>());
        SetMessageAnswerer(std::make_shared<TWidgetMessageAnswerer>());
    }

    struct TPress {
        // The button's caption (German), its accessible name.
        const char16_t* Caption;
        const char16_t* ObjectName;
        // Opens the window holding the button, on the main thread (a modal
        // one runs its loop until it is closed); null for the main window.
        std::function<void()> OpenHost;
        // Runs on the main thread while the host shows, before the press.
        std::function<void()> Prepare;
        // What the press opens: the modal window's objectName or class.
        QString Opens;
    };

    // How the press went.
    struct TPressed {
        bool HostShown = false;
        bool ButtonFound = false;
        testing::TAtspiActionCall Call;
        QString Opened;
        bool AnsweredWhileOpen = false;
    };

    TPressed Press(const TPress& press)
    {
        TPressed pressed;
        testing::RunBesideEventLoop(
            [&] {
                Drive(press, pressed);
                // Whatever still stands in front goes, down to the main window.
                const QDeadlineTimer closing(15000);
                bool closed = false;
                while (!closed && !closing.hasExpired()) {
                    RunOnMainThread([&] { closed = !QApplication::activeModalWidget(); });
                    if (!closed) {
                        CloseModalWindow();
                        QThread::msleep(20);
                    }
                }
            },
            [&] {
                if (press.OpenHost)
                    press.OpenHost();
            });
        return pressed;
    }

    // From the client's thread: the press as a screen reader makes it, once
    // the host shows and the button can be pressed.
    void Drive(const TPress& press, TPressed& pressed)
    {
        const QString caption = Tr(QString::fromUtf16(press.Caption));
        QWidget* main = Program.MainWindow();
        QPointer<QWidget> host;
        QPointer<QWidget> control;
        pressed.HostShown = WaitOnMainThread([&] {
            host = press.OpenHost ? QApplication::activeModalWidget() : main;
            control = host ? host->findChild<QWidget*>(QString::fromUtf16(press.ObjectName)) : nullptr;
            return control && control->isVisible();
        });
        if (!pressed.HostShown)
            return;
        if (press.Prepare)
            RunOnMainThread(press.Prepare);
        if (!WaitOnMainThread([&] { return control && control->isEnabled(); }))
            return;

        const TAtspiRef button = FindShowing(App(), caption, u"push button"_s);
        pressed.ButtonFound = !button.IsNull();
        if (button.IsNull())
            return;
        pressed.Call = Bus().DoAction(button, u"Press"_s, kPromptMs);

        // The window the press opens comes up in front of the host.
        QPointer<QWidget> opened;
        WaitOnMainThread([&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != host && modal->isVisible())
                opened = modal;
            return !opened.isNull();
        });
        if (!opened)
            return;
        RunOnMainThread([&] {
            pressed.Opened = opened->objectName().isEmpty() ? QString::fromLatin1(opened->metaObject()->className())
                                                            : opened->objectName();
        });
        // It stays open, and the program answers meanwhile.
        pressed.AnsweredWhileOpen = Bus().Name(button) == caption;
        RunOnMainThread([&] {
            if (auto* dialog = qobject_cast<QDialog*>(opened.data()))
                dialog->reject();
            else if (opened)
                opened->close();
        });
    }

    // A backup of the file list's file, so the restore window has one to offer.
    void MakeBackup()
    {
        TBackup backup(GetPathes().OfFolder.Backups, QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        ASSERT_TRUE(backup.Add(Dir.filePath(u"files/a.txt"_s)));
        ASSERT_TRUE(backup.Commit());
    }

    // A profile for the batch wizard to name.
    QString MakeProfile()
    {
        const QString category = GetCategories().value(0);
        EXPECT_FALSE(category.isEmpty());
        const QString profile = GetProfileFileName(category, u"Bus"_s);
        QFile file(profile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return profile;
    }
};

TEST_F(BusPresses, APressAnswersAtOnceWhileTheWindowItOpensStaysOpen)
{
    MakeBackup();
    const QString profile = MakeProfile();
    const TPress presses[] = {
        { u"Speichern...", u"btnStart", nullptr, nullptr, FormName(TFormId::fiTasks) },
        { u"Wiederherstellen...", u"btnRestore", nullptr, nullptr, FormName(TFormId::fiRestore) },
        // No file of the backup chosen: the report comes inside the click.
        { u"Wiederherstellung starten", u"btnStart", [] { FormAs<TFormRestore>(TFormId::fiRestore)->ShowRestore(); },
          [] {
              // The backup's files are listed on a worker: they are there first.
              EXPECT_TRUE(WaitFor([] { return !FormAs<TFormRestore>(TFormId::fiRestore)->Listing(); }));
              TRestorer& restorer = FormAs<TFormRestore>(TFormId::fiRestore)->Restorer();
              for (int i = 0; i < restorer.FileCount(); ++i)
                  restorer.GetRestoreInfo(i)->SetChecked(false);
          },
          u"MessageDialog"_s },
        { u"Speichern unter...", u"btnNext", [] { ShowBatchGenerator(); },
          [&profile] {
              auto* wizard = FormAs<TFormBatchGenerator>(TFormId::fiBatchGenerator);
              wizard->SetSources({ u"/data/a.txt"_s });
              wizard->GoNext();
              wizard->SelectProfile(profile);
          },
          u"QFileDialog"_s },
        // Another language chosen: the options tell that it takes a restart.
        { u"OK", u"btnOK", [] { ShowOptionsDialog(-1); },
          [] {
              auto* languages = QApplication::activeModalWidget()->findChild<QComboBox*>(u"cbLngTypes"_s);
              // The list shows German, then English.
              const bool english = TLanguageManager::Instance().Language() == TLanguageType::lngEn;
              languages->setCurrentIndex(english ? 0 : 1);
          },
          u"MessageDialog"_s },
    };
    for (const TPress& press : presses) {
        SCOPED_TRACE(QString::fromUtf16(press.Caption).toStdString());
        const TPressed pressed = Press(press);
        ASSERT_TRUE(pressed.HostShown);
        ASSERT_TRUE(pressed.ButtonFound) << "no showing push button of that name on the bus";
        EXPECT_TRUE(pressed.Call.Replied)
            << "no answer within " << kPromptMs << " ms (" << pressed.Call.Error.toStdString() << ")";
        EXPECT_TRUE(pressed.Call.Done);
        EXPECT_EQ(pressed.Opened, press.Opens);
        EXPECT_TRUE(pressed.AnsweredWhileOpen);
        ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }));
    }
}

} // namespace
} // namespace pyrax
