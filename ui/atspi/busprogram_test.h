#pragma once
// The running program as a screen reader meets it: the window run of the
// writing tests on a real X server, asked about over the AT-SPI bus by the
// client of testing/atspiclient.h from a thread of its own while the
// program's event loop answers. Run by scripts/atspi_test.sh, which starts
// Xvfb and the buses.

#include "engine/config/options.h"
#include "testing/atspiclient.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/writingprogram_test.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <memory>

namespace pyrax::testing {

class TBusProgram : public TWritingProgram {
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
