#include "runtime/system/parallel.h"

#include <QtCore/QThread>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace pyrax {

TParallelQueue::TParallelQueue(qsizetype count, const std::function<bool()>& isCanceled)
    : FCount(count)
    , FIsCanceled(isCanceled)
{
}

bool TParallelQueue::Next(qsizetype& index)
{
    if (FStopped.load(std::memory_order_relaxed) || (FIsCanceled && FIsCanceled()))
        return false;
    index = FNext.fetch_add(1, std::memory_order_relaxed);
    return index < FCount;
}

bool TParallelQueue::NextRun(qsizetype size, qsizetype& first, qsizetype& end)
{
    if (FStopped.load(std::memory_order_relaxed) || (FIsCanceled && FIsCanceled()))
        return false;
    first = FNext.fetch_add(size, std::memory_order_relaxed);
    end = std::min(FCount, first + size);
    return first < FCount;
}

int ParallelThreadCount(qsizetype count, const TParallelOptions& options)
{
    if (count <= 0)
        return 1;
    const qsizetype wanted = options.Threads > 0 ? options.Threads : QThread::idealThreadCount();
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
    const auto helper = [&] {
        work();
        {
            std::lock_guard guard(lock);
            --running;
        }
        ended.notify_one();
    };

    const bool callerWaits = static_cast<bool>(options.WhileWaiting);
    const int threads = ParallelThreadCount(count, options);
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads));
    for (int i = callerWaits ? 0 : 1; i < threads; ++i) {
        {
            std::lock_guard guard(lock);
            ++running;
        }
        try {
            helpers.emplace_back(helper);
        } catch (const std::system_error&) {
            std::lock_guard guard(lock);
            --running;
            break; // the started ones share the work
        }
    }

    if (!callerWaits || helpers.empty()) {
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
    for (std::thread& thread : helpers)
        thread.join();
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
