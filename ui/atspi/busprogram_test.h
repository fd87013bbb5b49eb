#pragma once
// The running program as a screen reader meets it: the window run of the
// writing tests on a real X server, asked about over the AT-SPI bus by the
// client of testing/atspiclient.h from a thread of its own while the
// program's event loop answers. Run by scripts/atspi_test.sh, which starts
// Xvfb and the buses. It opens every dialog and places every settings frame
// as the walks over all windows do (ui/start/everywindow_test.h).

#include "engine/config/options.h"
#include "testing/atspiclient.h"
#include "ui/shell/formaccess.h"
#include "ui/start/everywindow_test.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

namespace pyrax::testing {

class TBusProgram : public TEveryWindowProgram {
protected:
    static void SetUpTestSuite() { FBus = std::make_unique<TAtspiClient>(); }
    static void TearDownTestSuite() { FBus.reset(); }

    void SetUp() override
    {
        TWritingProgram::SetUp();
        ASSERT_TRUE(FBus->Connected()) << FBus->Error().toStdString();
    }
    void TearDown() override
    {
        TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
        ApplyLanguage();
        TWritingProgram::TearDown();
    }

    static const TAtspiClient& Bus() { return *FBus; }

    // This program on the bus; from the client's thread. The registry lists
    // it once Qt's bridge is up, which the first call waits for.
    static TAtspiRef App()
    {
        static const TAtspiRef app = FBus->FindApplication(QCoreApplication::applicationPid());
        return app;
    }

    // The first showing object below `root` called `name`, of the role
    // called `roleName`; from the client's thread. What does not show is
    // passed by with all it holds.
    static TAtspiRef FindShowing(const TAtspiRef& root, const QString& name, const QString& roleName)
    {
        const auto showing = [](const TAtspiRef& object) {
            return object.Path.endsWith(u"/root") || Bus().HasState(object, TAtspiState::Showing);
        };
        return Bus().Find(
            root,
            [&](const TAtspiRef& object) {
                return Bus().Name(object) == name && Bus().RoleName(object) == roleName && showing(object);
            },
            showing);
    }

    // Waits until `done` holds on the main thread, at most 15 s; from the
    // client's thread.
    static bool WaitOnMainThread(const std::function<bool()>& done)
    {
        return WaitUntil([&] {
            bool held = false;
            RunOnMainThread([&] { held = done(); });
            return held;
        });
    }

    // Waits until `done`, asked from the client's thread (the bus's answers),
    // holds, at most 15 s.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        const QDeadlineTimer deadline(15000);
        bool held = done();
        while (!held && !deadline.hasExpired()) {
            QThread::msleep(20);
            held = done();
        }
        return held;
    }

    // Presses the showing push button called `caption` below `root` as a
    // screen reader's "click" does, once the bus tells it enabled with its
    // action (a window may enable it a moment later); from the client's
    // thread. `timeoutMs` limits the wait for the program's answer.
    static TAtspiActionCall PressButton(const TAtspiRef& root, const QString& caption, int timeoutMs)
    {
        TAtspiActionCall call;
        const TAtspiRef button = FindShowing(root, caption, QStringLiteral("push button"));
        if (button.IsNull()) {
            call.Error = QStringLiteral("no showing push button \"%1\"").arg(caption);
            return call;
        }
        const bool ready = WaitUntil([&] {
            return Bus().HasState(button, TAtspiState::Enabled)
                   && Bus().ActionNames(button).contains(QStringLiteral("Press"));
        });
        if (!ready) {
            call.Error = QStringLiteral("\"%1\" is not enabled or offers no \"Press\"").arg(caption);
            return call;
        }
        return Bus().DoAction(button, QStringLiteral("Press"), timeoutMs);
    }

    // The window the program shows in front (a modal one, else the active
    // one), read on the main thread; null when none.
    static QWidget* FrontWindow()
    {
        QWidget* front = nullptr;
        RunOnMainThread([&] {
            front = QApplication::activeModalWidget();
            if (!front)
                front = QApplication::activeWindow();
        });
        return front;
    }

    // Closes the modal window in front as its Cancel does, from the
    // client's thread; the modal loop it ran returns.
    static void CloseModalWindow()
    {
        RunOnMainThread([] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
    }

private:
    static inline std::unique_ptr<TAtspiClient> FBus;
};

} // namespace pyrax::testing
