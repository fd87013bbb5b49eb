#pragma once
// A row of the window benchmark is a coroutine on the window's thread
// (TTask): it acts as a user does and waits for what the user waits for.
// A wait runs no event loop of its own: the task suspends, and a precise
// 1 ms timer of the window's thread (TStepper) resumes it once its condition
// holds. So a task goes on inside whichever loop runs, also the modal loop of
// a dialog that one of its clicks opened, and the thread does nothing but
// what the program itself does.
//
//   TTask Row(TRowRun& run)
//   {
//       const TActed click = co_await Act([&] { Click(button); });   // posted, as a user's click comes
//       co_await WaitUntil([&] { return Done(); }, 180, "the list shown");
//       run.AddStep(MsSince(click.At));
//   }
//
// A user's action goes through Act, never straight from the task: the click
// may open a modal dialog, whose loop must run while the task waits.
// (promise_type, await_ready and the like are the names the language asks
// of a coroutine type and its awaitables.)

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace pyrax::windowbench {

using TClock = std::chrono::steady_clock;

double MsBetween(TClock::time_point from, TClock::time_point to);
double MsSince(TClock::time_point from);

// A wait that reached its limit: the row is cut there.
class TCut : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A coroutine of the window's thread. A task starts when it is awaited (or,
// at the top, by Start) and resumes its awaiter when it ends; an exception
// inside it reaches the awaiter.
class [[nodiscard]] TTask {
public:
    struct promise_type {
        std::coroutine_handle<> Continuation = std::noop_coroutine();
        std::exception_ptr Error;

        TTask get_return_object() { return TTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct TFinal {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) noexcept
            {
                return done.promise().Continuation;
            }
            void await_resume() noexcept {}
        };
        TFinal final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };

    TTask(TTask&& other) noexcept : FHandle(std::exchange(other.FHandle, {})) {}
    TTask(const TTask&) = delete;
    TTask& operator=(const TTask&) = delete;
    TTask& operator=(TTask&&) = delete;
    ~TTask()
    {
        if (FHandle)
            FHandle.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept
    {
        FHandle.promise().Continuation = awaiter;
        return FHandle;
    }
    void await_resume() const
    {
        if (FHandle.promise().Error)
            std::rethrow_exception(FHandle.promise().Error);
    }

    // Runs the top task up to its first wait.
    void Start() { FHandle.resume(); }
    bool Done() const { return FHandle.done(); }
    // The exception that ended the task, if any.
    std::exception_ptr Error() const { return FHandle.promise().Error; }

private:
    explicit TTask(std::coroutine_handle<promise_type> handle) : FHandle(handle) {}
    std::coroutine_handle<promise_type> FHandle;
};

// Resumes the one waiting task once its condition holds or its limit is
// reached; checks every millisecond on the window's thread.
class TStepper : public QObject {
public:
    static TStepper& Instance();

    // `handle` waits for `condition` until `deadline`; `cut` is set when the
    // deadline came first.
    void Wait(std::coroutine_handle<> handle, std::function<bool()> condition, TClock::time_point deadline, bool* cut);
    // Runs `top` and calls `ended` on the window's thread once it has ended.
    void Run(TTask& top, std::function<void()> ended);

private:
    TStepper();
    void Poll();
    void ResumeWaiting(bool cut);

    struct TWaiting {
        std::coroutine_handle<> Handle;
        std::function<bool()> Condition;
        TClock::time_point Deadline;
        bool* Cut = nullptr;
    };
    QTimer FTimer;
    std::optional<TWaiting> FWaiting;
    TTask* FTop = nullptr;
    std::function<void()> FEnded;
    bool FResuming = false;
};

// co_await WaitUntil(condition, seconds, what): resumes once `condition`
// holds; throws TCut naming `what` after `seconds`.
class [[nodiscard]] TWait {
public:
    TWait(std::function<bool()> condition, double seconds, QString what);
    bool await_ready() const { return FCondition(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const;

private:
    std::function<bool()> FCondition;
    double FSeconds;
    QString FWhat;
    bool FCut = false;
};
TWait WaitUntil(std::function<bool()> condition, double seconds, QString what);
// co_await Pause(ms): lets the program run for `ms` milliseconds.
TWait Pause(double ms);

// When a posted action began.
struct TActed {
    TClock::time_point At;
};

// co_await Act(action): posts `action` to the window's thread as an input
// event comes and resumes once it began (it may still run: a modal dialog
// it opened); answers when it began. An exception of the action reaches
// the task.
class [[nodiscard]] TAct {
public:
    explicit TAct(std::function<void()> action);
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    TActed await_resume() const;

private:
    struct TState {
        TClock::time_point Began;
        std::exception_ptr Error;
    };
    std::function<void()> FAction;
    std::shared_ptr<TState> FState;
    bool FCut = false;
};
TAct Act(std::function<void()> action);

} // namespace pyrax::windowbench
