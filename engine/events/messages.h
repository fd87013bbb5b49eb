#pragma once
// The program-wide messenger. Components and windows announce changes to each
// other through numbered messages without knowing each other:
//
// - InformReceivers() hands a message at once, on the caller's thread, to every
//   registered IReceiveMessages in registration order. Every sender of such a
//   message runs on the main thread, and so do registering and unregistering.
// - InformReceiversUsingPost() may be called from any thread (worker threads
//   call it when they end). It queues the number for every object registered
//   for it; the delivery runs later on the main thread's event loop, so that the
//   follow-up work runs there.
//
// Delivery walks a snapshot of the receivers taken when the message is sent, so
// a receiver may register or unregister receivers (itself included) or send
// further messages while it handles one. Rules of one delivery:
// - a receiver registered during the delivery is not called by it;
// - a registration removed during the delivery, before its turn, is not called
//   (so a receiver destroyed by an earlier receiver is never called);
// - a message sent from inside a handler is delivered to all receivers before
//   the outer delivery goes on with its next receiver.
//
// Every receiver acts only on the numbers it knows and ignores the others.

#include "engine/events/receivers.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pyrax {

// The message vocabulary: name and number. 2025, 2030, 2035, 2043 and 2049 are
// not used. Numbers marked "posted" reach their receivers through
// InformReceiversUsingPost().
#define PYRAX_MESSAGE_LIST(X)                                                                                          \
    X(MSG_SETTINGS_LOADED, 2024)                                                                                       \
    X(MSG_OPTIONS_APPLIED, 2026)                                                                                       \
    X(MSG_ACTION_SETTINGS_CHANGED, 2027)                                                                               \
    X(MSG_ACTION_LIST_CHANGED, 2028)                                                                                   \
    X(MSG_SELECTED_ACTION_CHANGED, 2029)                                                                               \
    X(MSG_PROFILE_FILTER_LOADED, 2031)                                                                                 \
    X(MSG_ACTION_LIST_READ, 2032)                                                                                      \
    X(MSG_SOURCE_LIST_REBUILT, 2033)                                                                                   \
    X(MSG_UPDATE_PREVIEW, 2034)                                                                                        \
    X(MSG_SOURCE_LIST_FILLED, 2036)                                                                                    \
    X(MSG_ACTION_TREE_CLEARED, 2037)                                                                                   \
    X(MSG_ADDING_FILES_STARTED, 2038)                                                                                  \
    X(MSG_ADDING_FILES_FINISHED, 2039) /* posted */                                                                    \
    X(MSG_SELECTED_FILE_CHANGED, 2040)                                                                                 \
    X(MSG_SHOW_RESTORE, 2041)                                                                                          \
    X(MSG_SHOW_TASKS, 2042)                                                                                            \
    X(MSG_SHOW_FOLDER_SELECTION, 2044)                                                                                 \
    X(MSG_OUTPUT_LIST_BUILT, 2045)                                                                                     \
    X(MSG_OUTPUT_STARTED, 2046)                                                                                        \
    X(MSG_OUTPUT_FINISHED, 2047)                                                                                       \
    X(MSG_PROCESSING_MODE_CHANGED, 2048)                                                                               \
    X(MSG_BUILD_OUTPUT_LIST, 2050)                                                                                     \
    X(MSG_ACTION_TREE_CHANGED, 2051)                                                                                   \
    X(MSG_SAVE_PREVIEW_STATE, 2052)                                                                                    \
    X(MSG_RESTORE_PREVIEW_STATE, 2053)                                                                                 \
    X(MSG_FILE_CHECK_FINISHED, 2054) /* posted */                                                                      \
    X(MSG_ACTION_LIST_LOADED, 2055)                                                                                    \
    X(MSG_ACTION_LIST_LOADING, 2056)                                                                                   \
    X(MSG_ACTION_LIST_CLOSING, 2057)                                                                                   \
    X(MSG_LIMIT_BACKUPS, 2058)                                                                                         \
    X(MSG_PREVIEW_THREAD_FINISHED, 2059) /* posted */                                                                  \
    X(MSG_SYNC_SCROLLING_CHANGED, 2060)                                                                                \
    X(MSG_JUMP_TO_FIRST_CHANGE_CHANGED, 2061)                                                                          \
    X(MSG_PREVIEW_TEXTS_SHOWN, 2062)                                                                                   \
    X(MSG_ORIGINAL_SCROLLED, 2063)                                                                                     \
    X(MSG_EDITED_SCROLLED, 2064)                                                                                       \
    X(MSG_VIEW_EOL_CHANGED, 2065)                                                                                      \
    X(MSG_PREVIEW_CANCELED, 2066)                                                                                      \
    X(MSG_SHOW_INVALID_FILES, 2067)                                                                                    \
    X(MSG_UPDATE_AVAILABLE, 2068)

#define PYRAX_MESSAGE_CONSTANT_(name, number) inline constexpr int32_t name = number;
PYRAX_MESSAGE_LIST(PYRAX_MESSAGE_CONSTANT_)
#undef PYRAX_MESSAGE_CONSTANT_

inline constexpr int32_t MSG_FIRST = 2024;
inline constexpr int32_t MSG_LAST = 2068;

// The constant's name of a message number ("MSG_UPDATE_PREVIEW"), or empty for
// a number outside the vocabulary.
QString MessageName(int32_t msg);

// True while the program tears down its windows and single instances (set by
// the program's shut-down, or when Qt's application object is closing): no
// message is delivered and no scheduler receiver is told anything then.
bool IsApplicationDestroying();
// Sets the shut-down flag that IsApplicationDestroying() reports.
void SetApplicationDestroying(bool destroying);

// One message: its number and a parameter (empty for every message the program
// sends).
struct TMsgInfo {
    int32_t Msg = 0;
    QVariant Param;
};

// A receiver of delivered messages.
class IReceiveMessages {
public:
    virtual ~IReceiveMessages() = default;
    // Handles one message; called on the sender's thread (the main thread).
    virtual void OnMessage(const TMsgInfo& msg) = 0;
};

class TMessenger {
public:
    TMessenger() = default;
    // Pending posted messages of this messenger are dropped.
    ~TMessenger();
    TMessenger(const TMessenger&) = delete;
    TMessenger& operator=(const TMessenger&) = delete;

    // The program-wide messenger.
    static TMessenger& Instance();

    // Appends `receiver` to the receiver list (it may stand more than once).
    void AddReceiver(IReceiveMessages* receiver);
    // Removes the first registration of `receiver`; nothing when none.
    void RemoveReceiver(IReceiveMessages* receiver);
    // Number of registrations (a receiver registered twice counts twice).
    int ReceiverCount() const;

    // Calls OnMessage of every registered receiver with a copy of `msg`, in
    // registration order (see the delivery rules above); none while the
    // application is being destroyed.
    void InformReceivers(const TMsgInfo& msg) const;
    // The same with an empty parameter: the form every sender uses.
    void InformReceivers(int32_t msg) const;

    // Registers `callback` for the posted number `msg`; it is called on the main
    // thread with the number while `context` (an object of the main thread)
    // exists. May stand more than once. Unregister with `context`.
    void AddReceiverForPostedMsg(QObject* context, int32_t msg, std::function<void(int32_t)> callback);
    // Removes the first registration of a callback with the context `receiver`
    // for `msg`; nothing when none.
    void RemoveReceiverForPostedMsg(QObject* receiver, int32_t msg);

    // Queues `msg` for every object registered for it, in registration order;
    // nothing when none is. Callable from any thread. The delivery runs on the
    // main thread's event loop and reaches only registrations that still stand
    // and whose object still exists at that time.
    void InformReceiversUsingPost(int32_t msg) const;

private:
    struct TPostEntry {
        QPointer<QObject> Target;
        const QObject* Key = nullptr; // the registered address, to unregister by
        std::function<void(int32_t)> Callback;
        std::atomic<bool> Alive{ true };
    };
    using TPostList = std::vector<std::shared_ptr<TPostEntry>>;

    // Drops the registrations whose object is gone (main thread, under FLock).
    void PurgeGonePostReceivers(TPostList& list);
    static void DeliverPosted(const std::shared_ptr<TPostEntry>& entry, int32_t msg);

    TReceiverRegistry<IReceiveMessages> FReceivers;
    mutable QMutex FLock; // guards FPostReceivers
    QHash<int32_t, TPostList> FPostReceivers;
};

} // namespace pyrax
