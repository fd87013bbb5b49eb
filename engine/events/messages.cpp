#include "engine/events/messages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLatin1StringView>
#include <QtCore/QMetaObject>
#include <QtCore/QMutexLocker>

#include <algorithm>

namespace pyrax {

namespace {

std::atomic<bool> GApplicationDestroying{ false };

} // namespace

QString MessageName(int32_t msg)
{
    switch (msg) {
#define PYRAX_MESSAGE_NAME_CASE_(name, number)                                                                         \
    case number:                                                                                                       \
        return QLatin1StringView(#name);
        PYRAX_MESSAGE_LIST(PYRAX_MESSAGE_NAME_CASE_)
#undef PYRAX_MESSAGE_NAME_CASE_
    default:
        return {};
    }
}

bool IsApplicationDestroying()
{
    return GApplicationDestroying.load() || QCoreApplication::closingDown();
}

void SetApplicationDestroying(bool destroying)
{
    GApplicationDestroying.store(destroying);
}

TMessenger::~TMessenger()
{
    // Queued deliveries hold their entries, not the messenger: mark them gone.
    QMutexLocker locker(&FLock);
    for (const auto& list : std::as_const(FPostReceivers))
        for (const auto& entry : list)
            entry->Alive = false;
}

TMessenger& TMessenger::Instance()
{
    static TMessenger instance;
    return instance;
}

void TMessenger::AddReceiver(IReceiveMessages* receiver)
{
    FReceivers.Add(receiver);
}

void TMessenger::RemoveReceiver(IReceiveMessages* receiver)
{
    FReceivers.Remove(receiver);
}

int TMessenger::ReceiverCount() const
{
    return FReceivers.Count();
}

void TMessenger::InformReceivers(const TMsgInfo& msg) const
{
    if (IsApplicationDestroying())
        return;
    FReceivers.ForEach([&msg](IReceiveMessages* receiver) {
        if (IsApplicationDestroying())
            return false;
        // Each receiver gets its own copy: one receiver cannot change what the
        // next one sees.
        const TMsgInfo copy = msg;
        receiver->OnMessage(copy);
        return true;
    });
}

void TMessenger::InformReceivers(int32_t msg) const
{
    InformReceivers(TMsgInfo{ msg, QVariant() });
}

void TMessenger::AddReceiverForPostedMsg(QObject* context, int32_t msg, std::function<void(int32_t)> callback)
{
    if (!context || !callback)
        return;
    auto entry = std::make_shared<TPostEntry>();
    entry->Target = context;
    entry->Key = context;
    entry->Callback = std::move(callback);
    QMutexLocker locker(&FLock);
    TPostList& list = FPostReceivers[msg];
    PurgeGonePostReceivers(list);
    list.push_back(std::move(entry));
}

void TMessenger::RemoveReceiverForPostedMsg(QObject* receiver, int32_t msg)
{
    QMutexLocker locker(&FLock);
    const auto list = FPostReceivers.find(msg);
    if (list == FPostReceivers.end())
        return;
    // Entries of destroyed objects go first, so that an object created later at
    // the same address cannot remove a stale entry in place of its own.
    PurgeGonePostReceivers(*list);
    const auto it = std::find_if(list->begin(), list->end(), [receiver](const auto& e) { return e->Key == receiver; });
    if (it == list->end())
        return;
    (*it)->Alive = false;
    list->erase(it);
}

void TMessenger::PurgeGonePostReceivers(TPostList& list)
{
    std::erase_if(list, [](const auto& e) {
        if (!e->Target.isNull())
            return false;
        e->Alive = false;
        return true;
    });
}

void TMessenger::InformReceiversUsingPost(int32_t msg) const
{
    TPostList snapshot;
    {
        QMutexLocker locker(&FLock);
        const auto list = FPostReceivers.constFind(msg);
        if (list == FPostReceivers.cend() || list->empty())
            return;
        snapshot = *list;
    }
    // The application object lives on the main thread until the very end; the
    // queued call runs there, where the targets are created and destroyed, so
    // checking a target and calling it cannot race with its destruction.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [snapshot = std::move(snapshot), msg]() {
            for (const auto& entry : snapshot)
                DeliverPosted(entry, msg);
        },
        Qt::QueuedConnection);
}

void TMessenger::DeliverPosted(const std::shared_ptr<TPostEntry>& entry, int32_t msg)
{
    if (!entry->Alive || IsApplicationDestroying())
        return;
    if (entry->Target.isNull())
        return;
    entry->Callback(msg);
}

} // namespace pyrax
