/*
 * Gives tests a blocking client for the AT-SPI accessibility tree over D-Bus. The constructor asks
 * the session bus for the accessibility bus address and opens a private connection to it under a
 * name for this instance. Every query then goes through Call, a blocking method call on an object
 * named by a service and a path; small readers unpack the D-Bus arrays in the replies.
 * FindApplication finds a process's application object through the registry, and Find walks an
 * object tree depth first. RunBesideEventLoop and RunOnMainThread let such blocking calls run
 * beside the Qt main thread or on it.
 */
#include "testing/atspiclient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>

#include <atomic>
#include <memory>

namespace pyrax::testing {

namespace {

using namespace Qt::StringLiterals;

const QString kAccessible = u"org.a11y.atspi.Accessible"_s;
const QString kNullPath = u"/org/a11y/atspi/null"_s;
const TAtspiRef kRegistryRoot{ u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s };

// Reads an array of object references, a(so).
std::vector<TAtspiRef> ReadReferences(const QVariant& value)
{
    std::vector<TAtspiRef> refs;
    // A failed call gives an invalid QVariant, which cannot convert, so errors read as no
    // references.
    if (!value.canConvert<QDBusArgument>())
        return refs;
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        TAtspiRef ref;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> ref.Service >> path;
        argument.endStructure();
        ref.Path = path.path();
        refs.push_back(ref);
    }
    argument.endArray();
    return refs;
}

// Reads an array of unsigned numbers, au.
QList<uint> ReadNumbers(const QVariant& value)
{
    if (!value.canConvert<QDBusArgument>())
        return value.value<QList<uint>>();
    QList<uint> numbers;
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        uint number = 0;
        argument >> number;
        numbers << number;
    }
    argument.endArray();
    return numbers;
}

QVariant FirstArgument(const QDBusMessage& reply)
{
    // Error replies and replies without arguments give an invalid QVariant, so every reader falls
    // back to its empty value.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

} // namespace

bool TAtspiRef::IsNull() const
{
    // A reference carrying the null path names no object, so it counts as null just like an empty
    // reference.
    return Service.isEmpty() || Path.isEmpty() || Path == kNullPath;
}

TAtspiClient::TAtspiClient(int timeoutMs)
    : FConnectionName(u"pyrax-atspi-client-%1"_s.arg(reinterpret_cast<quintptr>(this)))
    , FBus(FConnectionName)
    , FTimeout(timeoutMs)
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        FError = u"no session bus: "_s + session.lastError().message();
        return;
    }
    QDBusMessage ask =
        QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s);
    // Blocks for at most 20 s, whatever timeoutMs the client was given.
    const QDBusMessage reply = session.call(ask, QDBus::Block, 20000);
    const QString address = FirstArgument(reply).toString();
    if (address.isEmpty()) {
        FError = u"the session bus names no accessibility bus: "_s + reply.errorMessage();
        return;
    }
    FBus = QDBusConnection::connectToBus(address, FConnectionName);
    // Failures are recorded in FError instead of ending construction; the client object exists
    // either way.
    if (!FBus.isConnected())
        FError = u"the accessibility bus %1 does not answer: %2"_s.arg(address, FBus.lastError().message());
}

TAtspiClient::~TAtspiClient()
{
    // Closes the named connection opened in the constructor.
    QDBusConnection::disconnectFromBus(FConnectionName);
}

QDBusMessage TAtspiClient::Call(const TAtspiRef& object, const QString& interface, const QString& method,
                                const QVariantList& arguments, int timeoutMs) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(object.Service, object.Path, interface, method);
    call.setArguments(arguments);
    // A negative timeoutMs means the default given to the constructor.
    return FBus.call(call, QDBus::Block, timeoutMs < 0 ? FTimeout : timeoutMs);
}

QVariant TAtspiClient::Property(const TAtspiRef& object, const QString& interface, const QString& name) const
{
    const QDBusMessage reply =
        Call(object, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, { QVariant(interface), QVariant(name) });
    // Properties.Get wraps its value in a D-Bus variant, which is unwrapped here; a failed call
    // yields an invalid QVariant.
    return FirstArgument(reply).value<QDBusVariant>().variant();
}

TAtspiRef TAtspiClient::FindApplication(qint64 pid, int waitMs) const
{
    // The do-while body runs at least once, so a waitMs of 0 still checks the registry one time.
    const QDeadlineTimer deadline(waitMs);
    do {
        const QDBusMessage reply = Call(kRegistryRoot, kAccessible, u"GetChildren"_s);
        for (const TAtspiRef& app : ReadReferences(FirstArgument(reply))) {
            const TAtspiRef daemon{ u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s };
            const QDBusMessage owner =
                Call(daemon, u"org.freedesktop.DBus"_s, u"GetConnectionUnixProcessID"_s, { QVariant(app.Service) });
            if (owner.type() == QDBusMessage::ReplyMessage && FirstArgument(owner).toLongLong() == pid)
                return app;
        }
        // The program registers with the registry once its bridge is up.
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return {};
}

QString TAtspiClient::Name(const TAtspiRef& object) const
{
    return Property(object, kAccessible, u"Name"_s).toString();
}

QString TAtspiClient::Description(const TAtspiRef& object) const
{
    return Property(object, kAccessible, u"Description"_s).toString();
}

QString TAtspiClient::RoleName(const TAtspiRef& object) const
{
    return FirstArgument(Call(object, kAccessible, u"GetRoleName"_s)).toString();
}

QStringList TAtspiClient::Interfaces(const TAtspiRef& object) const
{
    return FirstArgument(Call(object, kAccessible, u"GetInterfaces"_s)).toStringList();
}

bool TAtspiClient::HasState(const TAtspiRef& object, TAtspiState state) const
{
    const QList<uint> words = ReadNumbers(FirstArgument(Call(object, kAccessible, u"GetState"_s)));
    const int bit = static_cast<int>(state);
    const int word = bit / 32;
    // States form a bit set in 32-bit words: state 35 is bit 3 of word 1. A word missing from the
    // reply means the state is not set.
    return word < words.size() && (words.at(word) >> (bit % 32)) & 1u;
}

std::vector<TAtspiRef> TAtspiClient::Children(const TAtspiRef& object) const
{
    return ReadReferences(FirstArgument(Call(object, kAccessible, u"GetChildren"_s)));
}

QString TAtspiClient::Text(const TAtspiRef& object) const
{
    const QString text = u"org.a11y.atspi.Text"_s;
    // Reads the length first because GetText takes a start and an end offset; a count of 0 or a
    // failed read returns empty without the second call.
    const int count = Property(object, text, u"CharacterCount"_s).toInt();
    if (count <= 0)
        return {};
    return FirstArgument(Call(object, text, u"GetText"_s, { QVariant(0), QVariant(count) })).toString();
}

QStringList TAtspiClient::ActionNames(const TAtspiRef& object) const
{
    const QDBusMessage reply = Call(object, u"org.a11y.atspi.Action"_s, u"GetActions"_s);
    QStringList names;
    const QVariant value = FirstArgument(reply);
    if (!value.canConvert<QDBusArgument>())
        return names;
    // a(sss): name, description, key binding.
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QString description;
        QString keys;
        argument.beginStructure();
        argument >> name >> description >> keys;
        argument.endStructure();
        // Only the name is kept; its position in the list is the index that DoAction sends.
        names << name;
    }
    argument.endArray();
    return names;
}

TAtspiActionCall TAtspiClient::DoAction(const TAtspiRef& object, const QString& action, int timeoutMs) const
{
    TAtspiActionCall result;
    const QStringList names = ActionNames(object);
    const qsizetype index = names.indexOf(action);
    if (index < 0) {
        result.Error = u"no action %1 among \"%2\""_s.arg(action, names.join(u"\", \""_s));
        return result;
    }
    QElapsedTimer clock;
    clock.start();
    const QDBusMessage reply =
        Call(object, u"org.a11y.atspi.Action"_s, u"DoAction"_s, { QVariant(static_cast<int>(index)) }, timeoutMs);
    result.Milliseconds = clock.elapsed();
    result.Replied = reply.type() == QDBusMessage::ReplyMessage;
    // Replied and Done differ because the object may answer false; Error is set only when no reply
    // came or the action is unknown.
    result.Done = result.Replied && FirstArgument(reply).toBool();
    if (!result.Replied)
        result.Error = reply.errorName() + u": "_s + reply.errorMessage();
    return result;
}

TAtspiRef TAtspiClient::Find(const TAtspiRef& root, const std::function<bool(const TAtspiRef&)>& match,
                             const std::function<bool(const TAtspiRef&)>& descend) const
{
    // Limits the walk to 20000 distinct objects, so a huge or endless tree cannot stall a test.
    constexpr int kLimit = 20000;
    std::vector<TAtspiRef> pending{ root };
    QSet<QString> seen;
    while (!pending.empty() && seen.size() < kLimit) {
        const TAtspiRef object = pending.back();
        pending.pop_back();
        // Objects are keyed by service and path, so a tree that links back to an earlier object is
        // not walked twice.
        if (object.IsNull() || seen.contains(object.Service + object.Path))
            continue;
        seen.insert(object.Service + object.Path);
        if (match(object))
            return object;
        // Without a descend filter, every object's children are walked; when descend refuses, the
        // object has still been matched but its subtree is skipped.
        if (descend && !descend(object))
            continue;
        std::vector<TAtspiRef> children = Children(object);
        // In order: the first child is looked at first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return {};
}

TAtspiRef TAtspiClient::FindByName(const TAtspiRef& root, const QString& name, const QString& roleName) const
{
    return Find(root, [&](const TAtspiRef& object) {
        // RoleName is asked only when the name matches and a role was requested, which saves a
        // D-Bus call per object.
        return Name(object) == name && (roleName.isEmpty() || RoleName(object) == roleName);
    });
}

void RunBesideEventLoop(const std::function<void()>& work, const std::function<void()>& meanwhile)
{
    // Atomic because the worker thread writes it while this thread reads it.
    std::atomic<bool> done = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        work();
        done = true;
    }));
    QEventLoop loop;
    // Queued, so the quit is delivered inside loop.exec even when the thread ends before exec
    // starts.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    // meanwhile runs on the calling thread while work runs on the new one.
    if (meanwhile)
        meanwhile();
    if (!done)
        loop.exec();
    // Waits so that the thread object is not destroyed while its thread still runs.
    thread->wait();
}

void RunOnMainThread(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the current thread would deadlock, so work runs directly there;
    // from another thread, the call blocks until the main thread has run work.
    if (QThread::currentThread() == app->thread())
        work();
    else
        QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

} // namespace pyrax::testing
