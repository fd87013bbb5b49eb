// Every window as a screen reader walks it over the AT-SPI bus: the window
// itself is a frame or a dialog named by its title, and every object the
// keyboard can focus has a name, a role that says what it is (no filler,
// panel or unknown), and a name that no other such object shares in its
// context. A context is the nearest ancestor a screen reader tells when the
// focus enters it, one with a name: two controls met in one context under
// one name sound alike (two "Text:" editors side by side). Rows and cells
// of lists come from their item models and are not walked; a page
// control's tab list is named by the page it shows, as the page is.

#include "runtime/gui/messagebox.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "ui/atspi/busprogram_test.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <memory>
#include <string>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using testing::TAtspiRef;
using testing::TAtspiState;

const QStringList kWindowRoles{ u"frame"_s, u"dialog"_s, u"alert message"_s };
// Roles that say nothing of what a focus stop is.
const QStringList kVagueRoles{ u"filler"_s, u"panel"_s, u"unknown"_s, u"invalid"_s };
// Containers a screen reader tells, with their name, as the focus enters
// them: named groups and pages.
const QStringList kContextRoles{ u"panel"_s };
// Objects whose children are rows, cells or entries: a page control's tabs
// are the entries of its tab list.
const QStringList kItemHolders{ u"list"_s,      u"table"_s, u"tree"_s,         u"tree table"_s,
                                u"combo box"_s, u"menu"_s,  u"page tab list"_s };

// Walks the showing objects below a window on the bus and names every fault
// of the rule above; from the client's thread.
class TBusSweep {
public:
    explicit TBusSweep(const testing::TAtspiClient& bus) : FBus(bus) {}

    QStringList Faults() const { return FFaults; }
    int Visited() const { return FVisited; }
    // What a screen reader tells of each focus stop: the name of its
    // context, its role and its name ("Optionen: check box \"...\"").
    QStringList Told() const { return FTold; }

    void SweepWindow(const TAtspiRef& window)
    {
        const QString role = FBus.RoleName(window);
        const QString name = FBus.Name(window);
        const QString path = u"%1 \"%2\""_s.arg(role, name);
        if (!kWindowRoles.contains(role))
            FFaults << path + u": a window of the role \""_s + role + u'"';
        if (name.trimmed().isEmpty())
            FFaults << path + u": a window without a name"_s;
        Walk(window, path, { path, name }, 0);
    }

private:
    struct TContext {
        QString Path;
        QString Name;
    };

    void Walk(const TAtspiRef& parent, const QString& path, const TContext& context, int depth)
    {
        if (depth > 60)
            return;
        for (const TAtspiRef& child : FBus.Children(parent)) {
            if (!FBus.HasState(child, TAtspiState::Showing))
                continue;
            ++FVisited;
            const QString role = FBus.RoleName(child);
            const QString name = FBus.Name(child);
            const QString childPath = path + u" / %1 \"%2\""_s.arg(role, name);
            if (FBus.HasState(child, TAtspiState::Focusable))
                Check(childPath, context, role, name);
            if (kItemHolders.contains(role))
                continue;
            const bool tellsContext = kContextRoles.contains(role) && !name.trimmed().isEmpty();
            Walk(child, childPath, tellsContext ? TContext{ childPath, name } : context, depth + 1);
        }
    }

    void Check(const QString& path, const TContext& context, const QString& role, const QString& name)
    {
        FTold << u"%1: %2 \"%3\""_s.arg(context.Name, role, name);
        if (name.trimmed().isEmpty())
            FFaults << path + u": focusable without a name"_s;
        if (kVagueRoles.contains(role))
            FFaults << path + u": focusable as a \""_s + role + u'"';
        // A tab list is named by the page it shows, as that page is.
        if (name.trimmed().isEmpty() || role == u"page tab list"_s)
            return;
        const QString key = context.Path + u'\n' + name;
        if (const auto other = FNamed.constFind(key); other != FNamed.cend())
            FFaults << path + u": named as "_s + other.value();
        else
            FNamed.insert(key, path);
    }

    const testing::TAtspiClient& FBus;
    QHash<QString, QString> FNamed;
    QStringList FFaults;
    QStringList FTold;
    int FVisited = 0;
};

class BusSweep : public testing::TBusProgram {
protected:
    struct TSwept {
        // The faults, or why the window was not found.
        QStringList Faults;
        QStringList Told;
    };

    // Sweeps the showing top-level window called `title` (as the program
    // shows it), waiting for the bridge to tell of it. From the client's
    // thread.
    static TSwept SweepShowingWindow(const QString& title)
    {
        TAtspiRef window;
        WaitUntil([&] {
            for (const TAtspiRef& child : Bus().Children(App())) {
                if (Bus().Name(child) == title && Bus().HasState(child, TAtspiState::Showing)) {
                    window = child;
                    return true;
                }
            }
            return false;
        });
        if (window.IsNull())
            return { { u"no showing window \"%1\" on the bus"_s.arg(title) }, {} };
        TBusSweep sweep(Bus());
        sweep.SweepWindow(window);
        TSwept swept{ sweep.Faults(), sweep.Told() };
        if (sweep.Visited() < 3)
            swept.Faults << u"\"%1\": %2 objects on the bus"_s.arg(title).arg(sweep.Visited());
        return swept;
    }

    // Sweeps the shown `window` once for each page of its page controls.
    static QStringList SweepEveryPage(QWidget* window)
    {
        QStringList faults;
        const auto sweep = [&] {
            testing::RunBesideEventLoop([&] { faults << SweepShowingWindow(window->windowTitle()).Faults; });
        };
        sweep();
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int current = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (page == current || !tabs->isTabVisible(page))
                    continue;
                tabs->setCurrentIndex(page);
                sweep();
            }
            tabs->setCurrentIndex(current);
        }
        faults.removeDuplicates();
        return faults;
    }

    // Shows a message window through the program's own message boxes (real
    // ones) with `ask`, sweeps it and closes it.
    static QStringList SweepMessageWindow(const std::function<void()>& ask)
    {
        QStringList faults;
        testing::RunBesideEventLoop(
            [&] {
                QString title;
                const bool shown = WaitOnMainThread([&] {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (modal && modal->isVisible())
                        title = modal->windowTitle();
                    return modal && modal->isVisible();
                });
                if (!shown)
                    faults << u"no message window"_s;
                else
                    faults << SweepShowingWindow(title).Faults;
                CloseModalWindow();
            },
            ask);
        return faults;
    }
};

std::string Listed(const QStringList& faults)
{
    return QString::number(faults.size()).toStdString() + " faults:\n" + faults.join(u'\n').toStdString();
}

TEST_F(BusSweep, TheMainWindowTellsEveryFocusStopApart)
{
    QWidget* main = ShowFilledMainWindow();
    ASSERT_NE(main, nullptr);
    const QStringList faults = SweepEveryPage(main);
    EXPECT_TRUE(faults.isEmpty()) << Listed(faults);
}

// The replace action's two editors are both "Text:": each is told in its
// part, named by the part's question.
TEST_F(BusSweep, TheReplaceActionsEditorsAreToldByTheirPart)
{
    QWidget* main = ShowFilledMainWindow();
    ASSERT_NE(main, nullptr);
    TSwept swept;
    testing::RunBesideEventLoop([&] { swept = SweepShowingWindow(main->windowTitle()); });
    const QString editor = u": text \""_s + Tr(u"Text:"_s) + u'"';
    QStringList editors = swept.Told.filter(editor);
    editors.sort();
    EXPECT_EQ(editors, (QStringList{ Tr(u"Was soll ersetzt werden?"_s) + editor,
                                     Tr(u"Womit soll ersetzt werden?"_s) + editor }));
}

TEST_F(BusSweep, EveryDialogTellsEveryFocusStopApart)
{
    ASSERT_NE(ShowFilledMainWindow(), nullptr);
    QStringList faults;
    QStringList dialogs;
    ShowEveryDialog([&](QDialog& dialog) {
        dialogs << dialog.objectName();
        faults << SweepEveryPage(&dialog);
    });
    EXPECT_GE(dialogs.size(), 12) << dialogs.join(u", "_s).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << Listed(faults);
}

// The message windows: a question, and one with "Auf alle anwenden".
TEST_F(BusSweep, TheMessageWindowsTellEveryFocusStopApart)
{
    SetMessageAnswerer(std::make_shared<TWidgetMessageAnswerer>());
    QStringList faults = SweepMessageWindow([] {
        MessageDlgResult(u"Datei überschreiben?"_s, TMsgDlgType::mtConfirmation, TMsgButtonKind::mbkYesNoCancel);
    });
    faults << SweepMessageWindow([] {
        MessageDlgApplyToAll(u"Datei überschreiben?"_s, TMsgDlgType::mtConfirmation,
                             TMsgDlgButtons{ TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo });
    });
    EXPECT_TRUE(faults.isEmpty()) << Listed(faults);
}

} // namespace
} // namespace pyrax
