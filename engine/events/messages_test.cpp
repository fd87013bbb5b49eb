/*
 * Checks the messenger's two delivery paths against the rules in its header. Direct sends go
 * through TLogReceiver, which writes "name:number" into a log shared by a fixture's receivers, so
 * one log comparison shows both who was called and in what order. Posted sends go through QObject
 * contexts whose callbacks record the number and the thread; nothing arrives until Deliver()
 * processes posted events. A test that sets the process-wide shut-down flag clears it again before
 * it ends.
 */
#include "engine/events/messages.h"

#include <gtest/gtest.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <functional>
#include <set>
#include <thread>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Appends "<name>:<number>" to a shared log and runs an optional reaction.
class TLogReceiver : public IReceiveMessages {
public:
    // FLog is a reference, so the log must outlive the receiver; the fixture declares Log before
    // A, B and C for that reason.
    TLogReceiver(QString name, QStringList& log) : FName(std::move(name)), FLog(log) {}
    void OnMessage(const TMsgInfo& msg) override
    {
        FLog << FName + u':' + QString::number(msg.Msg);
        // React runs after the receiver's own log entry is written, so anything it sends is logged
        // after the receiver that caused it.
        if (React)
            React(msg);
    }
    std::function<void(const TMsgInfo&)> React;

private:
    QString FName;
    QStringList& FLog;
};

// Unregisters itself when destroyed, as every receiver does.
class TSelfRemovingReceiver : public TLogReceiver {
public:
    TSelfRemovingReceiver(QString name, QStringList& log, TMessenger& messenger)
        : TLogReceiver(std::move(name), log)
        , FMessenger(messenger)
    {
        FMessenger.AddReceiver(this);
    }
    // Unregistering here is what lets an earlier receiver destroy this one mid-delivery: the
    // registration's Alive flag is cleared before its turn comes.
    ~TSelfRemovingReceiver() override { FMessenger.RemoveReceiver(this); }

private:
    TMessenger& FMessenger;
};

// Records the posted numbers it receives and the thread they arrive on.
class TPostTarget : public QObject {
public:
    // Registers for the posted number `msg` of `messenger`, itself the context.
    void Listen(TMessenger& messenger, int32_t msg)
    {
        // The object itself is the context, so once it is destroyed its QPointer turns null and
        // the callback capturing this is skipped.
        messenger.AddReceiverForPostedMsg(this, msg, [this](int32_t received) {
            Received << received;
            ReceivedOn = QThread::currentThread();
        });
    }

    QList<int> Received;
    QThread* ReceivedOn = nullptr;
};

TEST(Messages, VocabularyIsOneListOfDistinctNumbersInRange)
{
    std::set<int32_t> numbers;
    QStringList names;
#define COLLECT_(name, number)                                                                                         \
    numbers.insert(number);                                                                                            \
    names << QStringLiteral(#name);
    PYRAX_MESSAGE_LIST(COLLECT_)
#undef COLLECT_
    EXPECT_EQ(names.size(), 40);
    // Equal sizes of the set and the name list prove all 40 numbers distinct; the set's ends must
    // match MSG_FIRST and MSG_LAST.
    EXPECT_EQ(numbers.size(), 40u);
    EXPECT_EQ(*numbers.begin(), MSG_FIRST);
    EXPECT_EQ(*numbers.rbegin(), MSG_LAST);
    // Each gap inside the range is absent from the list and gets no name from MessageName.
    for (const int32_t unused : { 2025, 2030, 2035, 2043, 2049 }) {
        EXPECT_EQ(numbers.count(unused), 0u) << unused;
        EXPECT_TRUE(MessageName(unused).isEmpty());
    }
    EXPECT_EQ(MSG_ACTION_SETTINGS_CHANGED, 2027);
    EXPECT_EQ(MSG_PREVIEW_THREAD_FINISHED, 2059);
    EXPECT_EQ(MessageName(2034), u"MSG_UPDATE_PREVIEW");
}

class MessengerTest : public ::testing::Test {
protected:
    TMessenger Messenger;
    QStringList Log;
    TLogReceiver A{ u"A"_s, Log };
    TLogReceiver B{ u"B"_s, Log };
    TLogReceiver C{ u"C"_s, Log };
};

TEST_F(MessengerTest, DeliversInRegistrationOrderAndCountsDuplicates)
{
    Messenger.AddReceiver(&A);
    Messenger.AddReceiver(&B);
    // A stands twice, so it is called first and last: A, B, A.
    Messenger.AddReceiver(&A);
    Messenger.InformReceivers(MSG_UPDATE_PREVIEW);
    EXPECT_EQ(Log, QStringList({ u"A:2034"_s, u"B:2034"_s, u"A:2034"_s }));

    Log.clear();
    // Only the first registration of A goes, leaving the order B, A.
    Messenger.RemoveReceiver(&A);
    Messenger.RemoveReceiver(&C); // not registered: nothing happens
    Messenger.InformReceivers(MSG_UPDATE_PREVIEW);
    EXPECT_EQ(Log, QStringList({ u"B:2034"_s, u"A:2034"_s }));
    EXPECT_EQ(Messenger.ReceiverCount(), 2);
}

TEST_F(MessengerTest, ParameterReachesEveryReceiverUnchanged)
{
    QVariantList seen;
    A.React = [&](const TMsgInfo& msg) { seen << msg.Param; };
    B.React = A.React;
    Messenger.AddReceiver(&A);
    Messenger.AddReceiver(&B);
    // 2099 lies outside the vocabulary, yet it is delivered, and its parameter 7 reaches both
    // receivers.
    Messenger.InformReceivers(TMsgInfo{ 2099, QVariant(7) });
    Messenger.InformReceivers(MSG_SHOW_TASKS);
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], QVariant(7));
    EXPECT_EQ(seen[1], QVariant(7));
    // The integer form sends an invalid QVariant as its parameter.
    EXPECT_FALSE(seen[2].isValid());
    EXPECT_EQ(Log.first(), u"A:2099"); // unknown numbers are delivered too
}

TEST_F(MessengerTest, NestedSendsAreDeliveredCompletelyBeforeTheOuterGoesOn)
{
    // As on a loaded action list: its handler sends 2051, 2028, 2029 and 2034.
    A.React = [&](const TMsgInfo& msg) {
        // A's handler also sees the nested numbers but reacts only to 2055, so nesting stops at
        // one level; B gets 2055 last, after all four nested messages reached A and B.
        if (msg.Msg == MSG_ACTION_LIST_LOADED)
            for (const int32_t next :
                 { MSG_ACTION_TREE_CHANGED, MSG_ACTION_LIST_CHANGED, MSG_SELECTED_ACTION_CHANGED, MSG_UPDATE_PREVIEW })
                Messenger.InformReceivers(next);
    };
    Messenger.AddReceiver(&A);
    Messenger.AddReceiver(&B);
    Messenger.InformReceivers(MSG_ACTION_LIST_LOADED);
    EXPECT_EQ(Log, QStringList({ u"A:2055"_s, u"A:2051"_s, u"B:2051"_s, u"A:2028"_s, u"B:2028"_s, u"A:2029"_s,
                                 u"B:2029"_s, u"A:2034"_s, u"B:2034"_s, u"B:2055"_s }));
}

TEST_F(MessengerTest, ChangesOfTheListDuringDeliveryTakeEffectSafely)
{
    struct Case {
        const char* name;
        std::function<void(TMessenger&)> reaction; // what A does on the first message
        QStringList first, second;                 // logs of the first and the next delivery
        bool cTwice = false;                       // C stands twice in the list
    };
    // In the last case, removing C during delivery drops only C's first entry; the second still
    // stands at its turn, so C is logged once in each delivery.
    const Case cases[] = {
        { "A unregisters B before B's turn",
          [&](TMessenger& m) { m.RemoveReceiver(&B); },
          { u"A:1"_s, u"C:1"_s },
          { u"A:2"_s, u"C:2"_s } },
        { "A unregisters itself",
          [&](TMessenger& m) { m.RemoveReceiver(&A); },
          { u"A:1"_s, u"B:1"_s, u"C:1"_s },
          { u"B:2"_s, u"C:2"_s } },
        { "A registers itself again",
          [&](TMessenger& m) { m.AddReceiver(&A); },
          { u"A:1"_s, u"B:1"_s, u"C:1"_s },
          { u"A:2"_s, u"B:2"_s, u"C:2"_s, u"A:2"_s } },
        { "A unregisters B and registers it again",
          [&](TMessenger& m) {
              // B's new registration goes to the end, after C, and is not in the first delivery's
              // snapshot; the next delivery reaches it last.
              m.RemoveReceiver(&B);
              m.AddReceiver(&B);
          },
          { u"A:1"_s, u"C:1"_s },
          { u"A:2"_s, u"C:2"_s, u"B:2"_s } },
        { "A unregisters the first of C's two entries",
          [&](TMessenger& m) { m.RemoveReceiver(&C); },
          { u"A:1"_s, u"B:1"_s, u"C:1"_s },
          { u"A:2"_s, u"B:2"_s, u"C:2"_s },
          true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh messenger per case keeps registrations from leaking between cases; A, B and C
        // are shared, so A.React is replaced each time.
        TMessenger messenger;
        messenger.AddReceiver(&A);
        messenger.AddReceiver(&B);
        messenger.AddReceiver(&C);
        if (c.cTwice)
            messenger.AddReceiver(&C);
        // The flag limits the reaction to the first delivery, so the second log shows the list as
        // the reaction left it.
        bool reacted = false;
        A.React = [&](const TMsgInfo&) {
            if (!reacted) {
                reacted = true;
                c.reaction(messenger);
            }
        };
        Log.clear();
        messenger.InformReceivers(1);
        EXPECT_EQ(Log, c.first);
        Log.clear();
        messenger.InformReceivers(2);
        EXPECT_EQ(Log, c.second);
    }
}

TEST_F(MessengerTest, AReceiverDestroyedDuringDeliveryIsNeverCalled)
{
    Messenger.AddReceiver(&A);
    // D registers itself after A, so A's reaction runs before D's turn.
    auto doomed = std::make_unique<TSelfRemovingReceiver>(u"D"_s, Log, Messenger);
    A.React = [&](const TMsgInfo&) { doomed.reset(); };
    Messenger.InformReceivers(MSG_ACTION_LIST_CLOSING);
    EXPECT_EQ(Log, QStringList({ u"A:2057"_s }));
    // D's destructor removed its registration, leaving only A.
    EXPECT_EQ(Messenger.ReceiverCount(), 1);
}

TEST_F(MessengerTest, NothingIsDeliveredWhileTheApplicationIsDestroyed)
{
    Messenger.AddReceiver(&A);
    Messenger.AddReceiver(&B);
    // The flag is checked before each receiver, so B is skipped and the second send returns at
    // once; the flag is process-wide and is cleared afterwards.
    A.React = [](const TMsgInfo&) { SetApplicationDestroying(true); };
    Messenger.InformReceivers(MSG_ACTION_LIST_CLOSING);
    Messenger.InformReceivers(MSG_ACTION_LIST_CLOSING);
    SetApplicationDestroying(false);
    EXPECT_EQ(Log, QStringList({ u"A:2057"_s }));
}

class PostedMessagesTest : public ::testing::Test {
protected:
    // Processes the calling thread's posted events, which runs the queued deliveries; until then
    // no callback is called.
    void Deliver() { QCoreApplication::sendPostedEvents(); }
    TMessenger Messenger;
};

TEST_F(PostedMessagesTest, ReachTheRegisteredObjectsOnlyWhenEventsAreProcessed)
{
    TPostTarget first, second;
    first.Listen(Messenger, MSG_PREVIEW_THREAD_FINISHED);
    second.Listen(Messenger, MSG_PREVIEW_THREAD_FINISHED);
    // first stands twice for 2059, so one post calls it twice; second's registration for 2054 is
    // untouched.
    first.Listen(Messenger, MSG_PREVIEW_THREAD_FINISHED);
    second.Listen(Messenger, MSG_FILE_CHECK_FINISHED);
    Messenger.InformReceiversUsingPost(MSG_PREVIEW_THREAD_FINISHED);
    // No list exists for this number, so nothing is queued.
    Messenger.InformReceiversUsingPost(MSG_ADDING_FILES_STARTED); // nobody registered
    EXPECT_TRUE(first.Received.isEmpty());
    Deliver();
    EXPECT_EQ(first.Received, QList<int>({ 2059, 2059 }));
    EXPECT_EQ(second.Received, QList<int>({ 2059 }));

    // Removes one of first's two entries, so the next post adds a single 2059.
    Messenger.RemoveReceiverForPostedMsg(&first, MSG_PREVIEW_THREAD_FINISHED);
    Messenger.RemoveReceiverForPostedMsg(&first, MSG_SHOW_TASKS); // no list: nothing
    Messenger.InformReceiversUsingPost(MSG_PREVIEW_THREAD_FINISHED);
    Deliver();
    EXPECT_EQ(first.Received, QList<int>({ 2059, 2059, 2059 }));
}

TEST_F(PostedMessagesTest, FromAWorkerThreadTheCallbackRunsOnTheMainThread)
{
    QObject context;
    QList<int> received;
    QThread* ranOn = nullptr;
    Messenger.AddReceiverForPostedMsg(&context, MSG_ADDING_FILES_FINISHED, [&](int32_t msg) {
        received << msg;
        ranOn = QThread::currentThread();
    });
    TPostTarget target;
    target.Listen(Messenger, MSG_ADDING_FILES_FINISHED);

    // Joining before Deliver makes sure the post is queued; the callbacks still wait for the main
    // thread to process events.
    std::thread worker([this] { Messenger.InformReceiversUsingPost(MSG_ADDING_FILES_FINISHED); });
    worker.join();
    EXPECT_TRUE(received.isEmpty());
    Deliver();
    EXPECT_EQ(received, QList<int>({ 2039 }));
    // Both a bare QObject and a TPostTarget are called on the application's thread, not the
    // worker's.
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(target.Received, QList<int>({ 2039 }));
    EXPECT_EQ(target.ReceivedOn, QCoreApplication::instance()->thread());
}

TEST_F(PostedMessagesTest, GoneOrUnregisteredReceiversAreNeverCalled)
{
    int calls = 0;
    auto context = std::make_unique<QObject>();
    auto target = std::make_unique<TPostTarget>();
    TPostTarget kept;
    Messenger.AddReceiverForPostedMsg(context.get(), MSG_FILE_CHECK_FINISHED, [&](int32_t) { ++calls; });
    target->Listen(Messenger, MSG_FILE_CHECK_FINISHED);
    kept.Listen(Messenger, MSG_FILE_CHECK_FINISHED);

    // Posted, then the receivers go before the main thread handles the message.
    Messenger.InformReceiversUsingPost(MSG_FILE_CHECK_FINISHED);
    // The post already copied all three entries; destroying the context nulls its QPointer.
    context.reset();
    // Unregistering clears the entry's Alive flag, which the queued copy still sees.
    Messenger.RemoveReceiverForPostedMsg(&kept, MSG_FILE_CHECK_FINISHED);
    // target's QPointer turns null too, so none of the three entries is called.
    target.reset();
    Deliver();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(kept.Received.isEmpty());
}

TEST_F(PostedMessagesTest, ADestroyedMessengerDeliversNothing)
{
    TPostTarget target;
    {
        // The messenger's destructor marks its entries not alive; the queued call still holds them
        // through shared pointers, so it runs but calls nothing.
        TMessenger messenger;
        target.Listen(messenger, MSG_PREVIEW_THREAD_FINISHED);
        messenger.InformReceiversUsingPost(MSG_PREVIEW_THREAD_FINISHED);
    }
    Deliver();
    EXPECT_TRUE(target.Received.isEmpty());
}

} // namespace
} // namespace pyrax
