#pragma once
// A small AT-SPI client for tests: what a screen reader learns about a
// program, asked with the D-Bus calls an assistive tool makes on the
// accessibility bus (scripts/atspi_test.sh starts the buses). Every call
// blocks until its reply or its time limit, so the client runs on a thread
// other than the one that serves the program's accessibility
// (RunBesideEventLoop), or in another process.
//
//     TAtspiClient bus;
//     ASSERT_TRUE(bus.Connected()) << bus.Error().toStdString();
//     QString shown;
//     RunBesideEventLoop([&] {
//         const TAtspiRef app = bus.FindApplication(QCoreApplication::applicationPid());
//         const TAtspiRef list = bus.FindByName(app, u"Sprache:"_s, u"combo box"_s);
//         shown = bus.Text(list);
//     });
//
// Roles are compared by their AT-SPI names ("combo box", "list item", "push
// button"), as GetRoleName gives them; actions by the names Qt's bridge
// gives them ("Press", "ShowMenu", "Toggle").

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <functional>
#include <vector>

namespace pyrax::testing {

// AT-SPI's numbers of the states tests ask about (AtspiStateType).
enum class TAtspiState : int {
    Active = 1,
    Checked = 4,
    Enabled = 8,
    Expandable = 9,
    Expanded = 10,
    Focusable = 11,
    Focused = 12,
    Modal = 16,
    Selectable = 22,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    Visible = 30,
    HasPopup = 42,
};

// One object on the bus: the bus name of its program and its object path.
struct TAtspiRef {
    QString Service;
    QString Path;
    bool IsNull() const;
    bool operator==(const TAtspiRef&) const = default;
};

// How a call of an object's action went.
struct TAtspiActionCall {
    // The program answered within the time limit.
    bool Replied = false;
    // Its answer: the action was done.
    bool Done = false;
    // From the call to its answer, or to the time limit.
    qint64 Milliseconds = 0;
    // D-Bus's error when the call failed.
    QString Error;
};

class TAtspiClient {
public:
    // Connects to the accessibility bus that the session bus names
    // (org.a11y.Bus); `timeoutMs` limits each call.
    explicit TAtspiClient(int timeoutMs = 5000);
    ~TAtspiClient();
    TAtspiClient(const TAtspiClient&) = delete;
    TAtspiClient& operator=(const TAtspiClient&) = delete;

    bool Connected() const { return FError.isEmpty(); }
    // Why the client is not connected.
    QString Error() const { return FError; }

    // The application object of the process `pid`, once it is listed by the
    // registry (asked again until `waitMs` passed); null when it is not.
    TAtspiRef FindApplication(qint64 pid, int waitMs = 15000) const;

    QString Name(const TAtspiRef& object) const;
    QString Description(const TAtspiRef& object) const;
    QString RoleName(const TAtspiRef& object) const;
    // The D-Bus interfaces the object offers ("org.a11y.atspi.Text", ...).
    QStringList Interfaces(const TAtspiRef& object) const;
    bool HasState(const TAtspiRef& object, TAtspiState state) const;
    std::vector<TAtspiRef> Children(const TAtspiRef& object) const;
    // The whole text of its Text interface; empty without one.
    QString Text(const TAtspiRef& object) const;
    QStringList ActionNames(const TAtspiRef& object) const;
    // Runs the action called `action` and waits at most `timeoutMs` for the
    // program's answer; an action the object lacks is an error.
    TAtspiActionCall DoAction(const TAtspiRef& object, const QString& action, int timeoutMs) const;

    // The first object below `root` (itself included, depth first, at most
    // 20,000 objects) that `match` accepts; null when there is none. When
    // given, `descend` tells whether to look below an object.
    TAtspiRef Find(const TAtspiRef& root, const std::function<bool(const TAtspiRef&)>& match,
                   const std::function<bool(const TAtspiRef&)>& descend = {}) const;
    // The first object called `name`, of the role called `roleName` unless
    // that is empty.
    TAtspiRef FindByName(const TAtspiRef& root, const QString& name, const QString& roleName = {}) const;

private:
    QDBusMessage Call(const TAtspiRef& object, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}, int timeoutMs = -1) const;
    QVariant Property(const TAtspiRef& object, const QString& interface, const QString& name) const;

    QString FConnectionName;
    QDBusConnection FBus;
    QString FError;
    int FTimeout;
};

// Runs `work` on a thread of its own while this thread's event loop goes on
// (it serves the program's accessibility calls and any window that opens),
// and returns once `work` returned. `meanwhile`, when given, runs on this
// thread as soon as `work` started: it may open a modal window, whose loop
// then serves the calls, and which `work` closes (RunOnMainThread). The
// client's time limits bound the wait.
void RunBesideEventLoop(const std::function<void()>& work, const std::function<void()>& meanwhile = {});

// Runs `work` on the main thread, from the thread of RunBesideEventLoop,
// and returns once it ran (also while a modal window's loop runs there).
void RunOnMainThread(const std::function<void()>& work);

} // namespace pyrax::testing
