#pragma once
// The one way work is spread over threads. Every place that fans work out over
// threads goes through here, so the number of threads follows one rule:
//
//   the caller's number (a setting) when it gives one, else one per core
//   (QThread::idealThreadCount()); at most one per MinItemsPerThread items;
//   at least one.
//
// Indexes are handed out in ascending order, each exactly once, from one
// shared counter, so a slow item never holds up the others. Work that must
// appear in list order writes into its own slot per index and is read after
// the loop. No index is handed out once IsCanceled answers true.
//
// The calling thread takes items too, unless WhileWaiting is given: then it
// takes none and calls WhileWaiting every Beat while the items run, and once
// more after the last one ended (to report progress or keep its event loop
// going). An exception thrown by an item or by WhileWaiting stops the handing
// out; once every thread has ended the first exception is rethrown to the
// caller. A thread that cannot be started leaves its share to the others.
//
// The threads are kept between loops (a run makes dozens of them): a loop
// takes idle kept threads and makes new ones only for the rest, so a loop
// inside a loop never waits for a thread.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace pyrax {

struct TParallelOptions {
    // Threads to use; 0 for one per core.
    int Threads = 0;
    // Work so small per item that a thread needs many of them to pay off
    // gives fewer threads: at most one per this many items.
    qsizetype MinItemsPerThread = 1;
    // Indexes are handed out this many at a time, each worker taking its
    // run in order: for items so small that the shared counter would cost
    // more than they do. The order and the exactly-once above still hold.
    qsizetype ItemsPerTake = 1;
    // Asked before each index (each run of them) is handed out; may be empty.
    std::function<bool()> IsCanceled;
    // See the top of this file; may be empty.
    std::function<void()> WhileWaiting;
    std::chrono::milliseconds Beat{ 20 };
};

// The indexes one worker of RunParallel takes.
class TParallelQueue {
public:
    // The next index to work on; false when none is left, the work was
    // canceled or another worker failed.
    bool Next(qsizetype& index);
    // The next `size` indexes, from `first` to `end` (fewer at the end of the
    // count); false as Next().
    bool NextRun(qsizetype size, qsizetype& first, qsizetype& end);

private:
    friend void RunParallel(qsizetype, const TParallelOptions&, const std::function<void(TParallelQueue&)>&);
    TParallelQueue(qsizetype count, const std::function<bool()>& isCanceled);

    const qsizetype FCount;
    const std::function<bool()>& FIsCanceled;
    std::atomic<qsizetype> FNext{ 0 };
    std::atomic<bool> FStopped{ false };
};

// The number of threads the loops below use for `count` items (see the top).
int ParallelThreadCount(qsizetype count, const TParallelOptions& options = {});

// Runs `worker` on ParallelThreadCount(count) threads at once; each worker
// takes its indexes from the queue until Next() answers false, so it can keep
// state of its own across items (a batch to store, for instance). Returns
// when every worker has returned. Nothing runs for a count of 0 or less.
void RunParallel(qsizetype count, const TParallelOptions& options, const std::function<void(TParallelQueue&)>& worker);

// Calls `work(i)` once for every i from 0 to count - 1 (see the top of this file).
void ParallelFor(qsizetype count, const std::function<void(qsizetype index)>& work,
                 const TParallelOptions& options = {});

// The consecutive ranges that ParallelForRanges splits `count` items into,
// as bounds (range k is bounds[k] up to bounds[k + 1]): none for a count of 0
// or less; one for work that ParallelThreadCount gives a single thread; else
// a few per thread, so a thread slowed by others' work on the machine never
// holds the rest up. The same count and options give the same ranges, so two
// passes over one list can meet in the same places (count, then place).
std::vector<qsizetype> ParallelRanges(qsizetype count, const TParallelOptions& options = {});

// Calls `work(k, begin, end)` once for each range k of `bounds` (from
// ParallelRanges with the same options), on ParallelThreadCount threads for
// the whole count; a single range runs on the calling thread alone. As
// ParallelFor otherwise (canceling, exceptions).
void ParallelForRanges(const std::vector<qsizetype>& bounds,
                       const std::function<void(qsizetype range, qsizetype begin, qsizetype end)>& work,
                       const TParallelOptions& options = {});

// ParallelForRanges over ParallelRanges(count, options), for work that does
// not need to know which range it was given.
void ParallelForBlocks(qsizetype count, const std::function<void(qsizetype begin, qsizetype end)>& work,
                       const TParallelOptions& options = {});

// The items 0 to count - 1 cut into blocks of neighbours, handed out one at
// a time to workers that each keep to a block until it is used up:
// neighbours in a list mostly share a folder (and what a worker holds on to
// for it), while workers in blocks far apart seldom meet in one. A worker
// whose block is used up moves to the block with the most items left. Each
// item is handed out exactly once; any number of threads may ask at once.
class TBlockQueue {
public:
    // `blocks` blocks of nearly equal size (at least one, at most `count`).
    TBlockQueue(qsizetype count, qsizetype blocks);
    // The block worker `worker` of `workers` starts in: spread evenly.
    qsizetype StartBlock(int worker, int workers) const;
    // The next item for a worker in `block` (moved on when it is used up);
    // false once every item is handed out.
    bool Next(qsizetype& block, qsizetype& item);

private:
    struct alignas(64) TBlock {
        std::atomic<qsizetype> Next{ 0 };
        qsizetype End = 0;
    };
    std::unique_ptr<TBlock[]> FBlocks;
    qsizetype FBlockCount = 0;
};

// A copy of `text` that shares no data with it (an empty text is returned as
// it is). Every copy of a shared string writes its reference count: threads
// that copy one string for each of their items pass that one cache line from
// core to core and wait for it. Parallel work that gives many items one text
// makes a separate copy for each run of items a thread takes.
QString SeparateCopy(const QString& text);

// Lets go of every item of `items` on all cores and leaves it empty, its
// storage freed. Letting go of an item that owns memory of its own (a path,
// bytes) touches a cache line nobody touched for a while: one thread doing
// so for a hundred thousand items waits for each line in turn. Each thread
// takes a run of neighbours, so that no two share a page.
template <typename T>
void ClearOnAllCores(std::vector<T>& items, int threads = 0)
{
    if constexpr (!std::is_trivially_destructible_v<T>) {
        TParallelOptions parallel;
        parallel.Threads = threads;
        parallel.MinItemsPerThread = 4096;
        parallel.ItemsPerTake = 1024;
        ParallelFor(
            static_cast<qsizetype>(items.size()), [&items](qsizetype i) { items[static_cast<size_t>(i)] = T(); },
            parallel);
    }
    std::vector<T>().swap(items);
}

// One piece of work on a thread of its own while the caller goes on with
// other work (a text prepared while another is computed). Wait joins it; the
// destructor waits as well, so the work never outlives what it uses.
class TBackgroundWork {
public:
    TBackgroundWork() = default;
    // Waits for the work (an exception it threw is dropped here).
    ~TBackgroundWork();
    TBackgroundWork(const TBackgroundWork&) = delete;
    TBackgroundWork& operator=(const TBackgroundWork&) = delete;

    // Starts `work` on its own thread; when no thread can be started, runs it
    // on the calling thread before returning. Once per object.
    void Start(std::function<void()> work);
    // Returns once the work has ended (at once when none was started), and
    // rethrows the first exception it threw.
    void Wait();

private:
    std::function<void()> FWork;
    std::thread FThread;
    std::exception_ptr FFailure;
};

} // namespace pyrax
