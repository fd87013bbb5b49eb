#pragma once
// The list of registered receivers shared by the messenger and the scheduler.
// A walk goes over a snapshot, so a receiver may register or unregister others
// (or itself) while it is told: one registered during a walk waits for the next
// walk, one unregistered before its turn is skipped.

#include <QtCore/QMutex>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace pyrax {

template <class TReceiver>
class TReceiverRegistry {
public:
    TReceiverRegistry() = default;
    TReceiverRegistry(const TReceiverRegistry&) = delete;
    TReceiverRegistry& operator=(const TReceiverRegistry&) = delete;
    ~TReceiverRegistry()
    {
        // A walk in progress holds its entries, not the registry.
        QMutexLocker locker(&FLock);
        for (const auto& entry : FEntries)
            entry->Alive = false;
    }

    // Appends `receiver` (nothing for null); registering twice tells it twice.
    void Add(TReceiver* receiver)
    {
        if (!receiver)
            return;
        auto entry = std::make_shared<TEntry>();
        entry->Receiver = receiver;
        QMutexLocker locker(&FLock);
        FEntries.push_back(std::move(entry));
    }

    // Removes the first registration of `receiver`; nothing when there is none.
    void Remove(TReceiver* receiver)
    {
        QMutexLocker locker(&FLock);
        const auto it = std::find_if(FEntries.begin(), FEntries.end(),
                                     [receiver](const auto& e) { return e->Receiver == receiver; });
        if (it == FEntries.end())
            return;
        (*it)->Alive = false;
        FEntries.erase(it);
    }

    int Count() const
    {
        QMutexLocker locker(&FLock);
        return static_cast<int>(FEntries.size());
    }

    // Calls `visit(receiver)` for every registration that stood when the walk
    // began and still stands at its turn, in registration order, until
    // `visit` returns false.
    template <class TVisit>
    void ForEach(TVisit&& visit) const
    {
        std::vector<std::shared_ptr<TEntry>> snapshot;
        {
            QMutexLocker locker(&FLock);
            snapshot = FEntries;
        }
        for (const auto& entry : snapshot) {
            if (entry->Alive && !visit(entry->Receiver))
                return;
        }
    }

private:
    struct TEntry {
        TReceiver* Receiver = nullptr;
        std::atomic<bool> Alive{ true };
    };

    mutable QMutex FLock;
    std::vector<std::shared_ptr<TEntry>> FEntries;
};

} // namespace pyrax
