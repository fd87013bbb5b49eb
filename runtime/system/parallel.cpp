#include "runtime/system/parallel.h"

#include <QtCore/QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

namespace pyrax {

namespace {

// The cores to use, asked once: asking costs a system call, and a run makes
// dozens of loops.
int Cores()
{
    static const int cores = QThread::idealThreadCount();
    return cores;
}

// Threads kept between loops: a run makes dozens of loops one after the
// other, and making a thread for each costs time and system calls every
// time. A loop takes kept threads that are idle and makes new ones for the
// rest (kept afterwards), so a loop inside a loop never waits for a thread.
// The pool lives as long as the process; idle threads wait until the
// process ends.
class TKeptThreads {
public:
    static TKeptThreads& Instance()
    {
        // Never freed: its threads outlive main(). A child made by fork() has
        // none of them (and perhaps a lock held by one): it starts afresh.
        static const bool registered = [] {
            gKept.store(new TKeptThreads());
            ::pthread_atfork(nullptr, nullptr, [] { gKept.store(new TKeptThreads()); });
            return true;
        }();
        (void)registered;
        return *gKept.load();
    }

    // Runs `job` (which must not throw) on an idle kept thread or on a new
    // one; throws std::system_error when no thread can be made.
    void Run(std::function<void()> job)
    {
        {
            std::lock_guard guard(FLock);
            if (!FIdle.empty()) {
                TThread* idle = FIdle.back();
                FIdle.pop_back();
                idle->Job = std::move(job);
                idle->Wake.notify_one();
                return;
            }
        }
        auto fresh = std::make_unique<TThread>();
        fresh->Job = std::move(job);
        std::thread([this, thread = fresh.get()] { Serve(thread); }).detach();
        fresh.release(); // the thread owns it now
    }

private:
    struct TThread {
        std::condition_variable Wake;
        std::function<void()> Job; // guarded by FLock
    };

    // More idle threads than this end instead of waiting (loops inside
    // loops may have made many).
    static int MaxIdle() { return std::max(4, 2 * Cores()); }

    void Serve(TThread* thread)
    {
        std::unique_lock guard(FLock);
        for (;;) {
            std::function<void()> job = std::move(thread->Job);
            thread->Job = nullptr;
            guard.unlock();
            job();
            job = nullptr;
            guard.lock();
            if (static_cast<int>(FIdle.size()) >= MaxIdle())
                break;
            FIdle.push_back(thread);
            thread->Wake.wait(guard, [thread] { return static_cast<bool>(thread->Job); });
        }
        guard.unlock();
        delete thread;
    }

    std::mutex FLock;
    std::vector<TThread*> FIdle;

    static inline std::atomic<TKeptThreads*> gKept{ nullptr };
};

} // namespace

TParallelQueue::TParallelQueue(qsizetype count, const std::function<bool()>& isCanceled)
    : FCount(count)
    , FIsCanceled(isCanceled)
{
}

bool TParallelQueue::Next(qsizetype& index)
{
    qsizetype end = 0;
    return NextRun(1, index, end);
}

bool TParallelQueue::NextRun(qsizetype size, qsizetype& first, qsizetype& end)
{
    if (FStopped.load(std::memory_order_relaxed) || (FIsCanceled && FIsCanceled()))
        return false;
    first = FNext.fetch_add(size, std::memory_order_relaxed);
    end = std::min(FCount, first + size);
    return first < FCount;
}

TBlockQueue::TBlockQueue(qsizetype count, qsizetype blocks)
    : FBlockCount(std::clamp<qsizetype>(blocks, 1, std::max<qsizetype>(count, 1)))
{
    FBlocks = std::make_unique<TBlock[]>(static_cast<size_t>(FBlockCount));
    const qsizetype size = count / FBlockCount;
    const qsizetype larger = count % FBlockCount; // the first ones get one more
    qsizetype first = 0;
    for (qsizetype b = 0; b < FBlockCount; ++b) {
        TBlock& block = FBlocks[static_cast<size_t>(b)];
        block.Next.store(first, std::memory_order_relaxed);
        first += size + (b < larger ? 1 : 0);
        block.End = first;
    }
}

qsizetype TBlockQueue::StartBlock(int worker, int workers) const
{
    if (workers <= 0 || worker < 0)
        return 0;
    return static_cast<qsizetype>(worker % workers) * FBlockCount / workers;
}

bool TBlockQueue::Next(qsizetype& block, qsizetype& item)
{
    if (block < 0 || block >= FBlockCount)
        block = 0;
    for (;;) {
        TBlock& current = FBlocks[static_cast<size_t>(block)];
        if (current.Next.load(std::memory_order_relaxed) < current.End) {
            const qsizetype next = current.Next.fetch_add(1, std::memory_order_relaxed);
            if (next < current.End) {
                item = next;
                return true;
            }
        }
        qsizetype best = -1;
        qsizetype most = 0;
        for (qsizetype b = 0; b < FBlockCount; ++b) {
            const TBlock& other = FBlocks[static_cast<size_t>(b)];
            const qsizetype left = other.End - other.Next.load(std::memory_order_relaxed);
            if (left > most) {
                most = left;
                best = b;
            }
        }
        if (best < 0)
            return false;
        block = best;
    }
}

int ParallelThreadCount(qsizetype count, const TParallelOptions& options)
{
    if (count <= 0)
        return 1;
    const qsizetype wanted = options.Threads > 0 ? options.Threads : Cores();
    const qsizetype byItems = count / std::max<qsizetype>(options.MinItemsPerThread, 1);
    return static_cast<int>(std::max<qsizetype>(1, std::min(wanted, byItems)));
}

void RunParallel(qsizetype count, const TParallelOptions& options, const std::function<void(TParallelQueue&)>& worker)
{
    if (count <= 0)
        return;
    TParallelQueue queue(count, options.IsCanceled);
    std::mutex lock;
    std::condition_variable ended;
    std::exception_ptr failure;
    int running = 0;

    const auto fail = [&](std::exception_ptr error) {
        queue.FStopped = true;
        std::lock_guard guard(lock);
        if (!failure)
            failure = error;
    };
    const auto work = [&] {
        try {
            worker(queue);
        } catch (...) {
            fail(std::current_exception());
        }
    };
    // A helper tells its end under the lock: once the caller sees none
    // running, no helper touches anything of this call again.
    const auto helper = [&] {
        work();
        std::lock_guard guard(lock);
        --running;
        ended.notify_one();
    };

    const bool callerWaits = static_cast<bool>(options.WhileWaiting);
    const int threads = ParallelThreadCount(count, options);
    int started = 0;
    for (int i = callerWaits ? 0 : 1; i < threads; ++i) {
        {
            std::lock_guard guard(lock);
            ++running;
        }
        try {
            TKeptThreads::Instance().Run(helper);
            ++started;
        } catch (const std::system_error&) {
            std::lock_guard guard(lock);
            --running;
            break; // the started ones share the work
        }
    }

    if (!callerWaits || started == 0) {
        work();
        if (callerWaits)
            options.WhileWaiting();
    } else {
        try {
            for (;;) {
                bool finished = false;
                {
                    std::unique_lock guard(lock);
                    finished = ended.wait_for(guard, options.Beat, [&] { return running == 0; });
                }
                options.WhileWaiting();
                if (finished)
                    break;
            }
        } catch (...) {
            fail(std::current_exception());
        }
    }
    {
        std::unique_lock guard(lock);
        ended.wait(guard, [&] { return running == 0; });
    }
    if (failure)
        std::rethrow_exception(failure);
}

void ParallelFor(qsizetype count, const std::function<void(qsizetype index)>& work, const TParallelOptions& options)
{
    const qsizetype perTake = std::max<qsizetype>(options.ItemsPerTake, 1);
    RunParallel(count, options, [&work, perTake](TParallelQueue& queue) {
        qsizetype first = 0;
        qsizetype end = 0;
        while (queue.NextRun(perTake, first, end))
            for (qsizetype index = first; index < end; ++index)
                work(index);
    });
}

std::vector<qsizetype> ParallelRanges(qsizetype count, const TParallelOptions& options)
{
    if (count <= 0)
        return {};
    // Four ranges a thread balance threads that run at different speeds.
    constexpr qsizetype kRangesPerThread = 4;
    const int threads = ParallelThreadCount(count, options);
    const qsizetype ranges = threads <= 1 ? 1 : std::min<qsizetype>(count, threads * kRangesPerThread);
    std::vector<qsizetype> bounds(static_cast<std::size_t>(ranges) + 1);
    for (qsizetype k = 0; k <= ranges; ++k)
        bounds[static_cast<std::size_t>(k)] = count / ranges * k + std::min(k, count % ranges);
    return bounds;
}

void ParallelForBlocks(qsizetype count, const std::function<void(qsizetype begin, qsizetype end)>& work,
                       const TParallelOptions& options)
{
    ParallelForRanges(
        ParallelRanges(count, options), [&](qsizetype, qsizetype begin, qsizetype end) { work(begin, end); }, options);
}

void ParallelForRanges(const std::vector<qsizetype>& bounds,
                       const std::function<void(qsizetype range, qsizetype begin, qsizetype end)>& work,
                       const TParallelOptions& options)
{
    if (bounds.size() < 2)
        return;
    const auto ranges = static_cast<qsizetype>(bounds.size()) - 1;
    const auto run = [&](qsizetype k) {
        work(k, bounds[static_cast<std::size_t>(k)], bounds[static_cast<std::size_t>(k) + 1]);
    };
    if (ranges == 1) {
        if (!options.IsCanceled || !options.IsCanceled())
            run(0);
        return;
    }
    TParallelOptions perRange;
    perRange.Threads = ParallelThreadCount(bounds.back(), options);
    perRange.IsCanceled = options.IsCanceled;
    ParallelFor(ranges, run, perRange);
}

QString SeparateCopy(const QString& text)
{
    if (text.isEmpty())
        return text;
    return QString(text.constData(), text.size());
}

TBackgroundWork::~TBackgroundWork()
{
    if (FThread.joinable())
        FThread.join();
}

void TBackgroundWork::Start(std::function<void()> work)
{
    FWork = std::move(work);
    const auto run = [this] {
        try {
            FWork();
        } catch (...) {
            FFailure = std::current_exception();
        }
    };
    try {
        FThread = std::thread(run);
    } catch (const std::system_error&) {
        run();
    }
}

void TBackgroundWork::Wait()
{
    if (FThread.joinable())
        FThread.join();
    if (FFailure)
        std::rethrow_exception(std::exchange(FFailure, nullptr));
}

} // namespace pyrax
