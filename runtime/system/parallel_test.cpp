/*
 * Tests the parallel helpers: how many threads a loop gets, that every index reaches exactly one
 * call whichever way the work is split, and how cancelling, an exception or a waiting caller ends
 * a loop. Further tests cover one task run beside the caller, string copies that share no data, a
 * queue that hands out items block by block, and clearing a vector on several threads. The bodies
 * run on several threads at once, so they count in atomics or under a mutex, and the counts are
 * checked only after the loop call returns.
 */
#include "runtime/system/parallel.h"

#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace pyrax {
namespace {

TEST(Parallel, ThreadCountFollowsOneRule)
{
    // The per-core rows take their expectation from this value, because the number of cores
    // differs from machine to machine.
    const int cores = QThread::idealThreadCount();
    struct Case {
        qsizetype Count;
        int Threads;
        qsizetype MinItems;
        int Expected;
    };
    // Traced rows: with a grain of 64, 640 items give 640 / 64 = 10 threads, below the 16 asked
    // for, and 100 items give one thread. An empty loop still reports one thread.
    const Case cases[] = {
        { 0, 0, 1, 1 },        { 1, 0, 1, 1 },
        { 1000, 0, 1, cores },                                  // one per core
        { 1000, 3, 1, 3 },                                      // the caller's setting
        { 2, 16, 1, 2 },                                        // never more than items
        { 100, 16, 64, 1 },                                     // cheap items: one thread per 64
        { 640, 16, 64, 10 },   { 5, 0, 0, std::min(cores, 5) }, // a grain of 0 counts as 1
    };
    for (const Case& c : cases) {
        TParallelOptions options;
        options.Threads = c.Threads;
        options.MinItemsPerThread = c.MinItems;
        // The count and thread setting are streamed in so that a failure names its row.
        EXPECT_EQ(ParallelThreadCount(c.Count, options), c.Expected) << c.Count << " " << c.Threads;
    }
}

TEST(Parallel, EveryIndexOnceAndCancelStopsHandingOut)
{
    // One at a time, and in runs that do not divide the count.
    for (const qsizetype perTake : { 1, 7, 5000 }) {
        // One atomic counter per index, because calls for different indices run on different
        // threads at once.
        std::vector<std::atomic<int>> calls(1000);
        TParallelOptions runs;
        // 7 leaves a last run of 6 (1000 = 142 × 7 + 6), and 5000 is more than the whole count.
        runs.ItemsPerTake = perTake;
        ParallelFor(
            1000, [&](qsizetype i) { ++calls[static_cast<std::size_t>(i)]; }, runs);
        for (const auto& c : calls)
            EXPECT_EQ(c.load(), 1) << perTake;
    }

    std::atomic<int> done{ 0 };
    std::atomic<bool> cancel{ false };
    TParallelOptions options;
    // Only "fewer than 1000" is checked, not an exact stop, because calls already under way on
    // other threads can still finish after index 10 sets the flag.
    options.IsCanceled = [&] { return cancel.load(); };
    ParallelFor(
        1000,
        [&](qsizetype i) {
            ++done;
            if (i == 10)
                cancel = true;
        },
        options);
    EXPECT_LT(done.load(), 1000);
    // With no items the body must never be called. ADD_FAILURE would record a failure if it were.
    ParallelFor(0, [](qsizetype) { ADD_FAILURE(); });
}

TEST(Parallel, RangesCoverEveryIndexOnceInOrder)
{
    struct Case {
        qsizetype Count;
        int Threads;
        qsizetype MinItems;
        qsizetype Ranges; // -1: more than one
    };
    // A grain of 4 gives 7 items one range and 8 items more than one. 1001 items on 3 threads give
    // 12 ranges, so ranges can outnumber threads. 16383 items are one short of a grain of 16384
    // and stay in one range.
    const Case cases[] = {
        { 0, 4, 1, 0 },     { 1, 4, 1, 1 },         { 7, 4, 4, 1 }, // too few for a second thread
        { 8, 4, 4, -1 },    { 5, 8, 1, 5 },                         // never more ranges than items
        { 1001, 3, 1, 12 }, { 16383, 8, 16384, 1 }, { 32768, 2, 16384, 8 },
    };
    for (const Case& c : cases) {
        TParallelOptions options;
        options.Threads = c.Threads;
        options.MinItemsPerThread = c.MinItems;
        // The bounds hold n + 1 values for n ranges, and none for no items, which is why an empty
        // vector counts as 0 ranges.
        const std::vector<qsizetype> bounds = ParallelRanges(c.Count, options);
        const auto ranges = bounds.empty() ? 0 : static_cast<qsizetype>(bounds.size()) - 1;
        if (c.Ranges >= 0)
            EXPECT_EQ(ranges, c.Ranges) << c.Count;
        else
            EXPECT_GT(ranges, 1) << c.Count;
        // Equal input gives equal bounds, so a split can be computed once and used again.
        EXPECT_EQ(bounds, ParallelRanges(c.Count, options)) << "the same ranges again";
        std::vector<std::atomic<int>> calls(static_cast<std::size_t>(c.Count));
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(ranges));
        // Each call gets its range number k and the half-open span [begin, end). The seen counters
        // show that each k comes exactly once.
        ParallelForRanges(
            bounds,
            [&](qsizetype k, qsizetype begin, qsizetype end) {
                ++seen[static_cast<std::size_t>(k)];
                // No range may be empty.
                EXPECT_LT(begin, end);
                for (qsizetype i = begin; i < end; ++i)
                    ++calls[static_cast<std::size_t>(i)];
            },
            options);
        for (const auto& n : seen)
            EXPECT_EQ(n.load(), 1) << c.Count;
        for (const auto& n : calls)
            EXPECT_EQ(n.load(), 1) << c.Count;
        // The same blocks without their numbers.
        std::vector<std::atomic<int>> blockCalls(static_cast<std::size_t>(c.Count));
        // The same count and options without precomputed bounds must also cover each index once.
        ParallelForBlocks(
            c.Count,
            [&](qsizetype begin, qsizetype end) {
                for (qsizetype i = begin; i < end; ++i)
                    ++blockCalls[static_cast<std::size_t>(i)];
            },
            options);
        for (const auto& n : blockCalls)
            EXPECT_EQ(n.load(), 1) << c.Count;
    }
}

// The threads kept between loops are not there in a child made by fork():
// a loop there makes its own and ends.
TEST(Parallel, ALoopInAForkedChildMakesItsOwnThreads)
{
    TParallelOptions options;
    options.Threads = 4;
    std::atomic<int> done{ 0 };
    // This first loop runs in the parent before fork, so the parent already has the threads that
    // the loop kept.
    ParallelFor(
        64, [&](qsizetype) { ++done; }, options); // threads kept now
    // The parent's threads do not exist in the child. A loop there that waited for them would hang
    // until the alarm ends the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20); // a loop waiting for a thread that is not there ends the child
        std::atomic<int> inChild{ 0 };
        ParallelFor(
            64, [&](qsizetype) { ++inChild; }, options);
        ::_exit(inChild.load() == 64 ? 0 : 1);
    }
    int status = 0;
    // The child's exit status carries its result: exit code 0 only when all 64 items ran in the
    // child.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The parent's own loop is not affected by the child.
    EXPECT_EQ(done.load(), 64);
}

TEST(Parallel, WorkersKeepTheirOwnStateAcrossItems)
{
    std::mutex lock;
    std::vector<qsizetype> flushed;
    int workers = 0;
    TParallelOptions options;
    options.Threads = 4;
    // Each worker drains its queue into a local batch and takes the mutex once, to flush the batch
    // when Next reports nothing left.
    RunParallel(100, options, [&](TParallelQueue& queue) {
        std::vector<qsizetype> batch;
        qsizetype i = 0;
        while (queue.Next(i))
            batch.push_back(i);
        std::lock_guard guard(lock);
        ++workers;
        flushed.insert(flushed.end(), batch.begin(), batch.end());
    });
    // The body runs once per thread asked for, not once per item.
    EXPECT_EQ(workers, 4);
    // 100 distinct indices among 100 flushed ones means no index was handed out twice.
    EXPECT_EQ(std::set<qsizetype>(flushed.begin(), flushed.end()).size(), 100u);
    EXPECT_EQ(flushed.size(), 100u);
}

TEST(Parallel, ACallerThatWaitsTakesNoItemAndIsCalledToTheEnd)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> onCaller{ 0 };
    std::atomic<int> finished{ 0 };
    int waits = 0;
    int finishedAtLastWait = -1;
    TParallelOptions options;
    options.Threads = 3;
    // With 30 items of 2 ms each, shared by three threads, the loop lasts about 20 ms. A 1 ms beat
    // gives WhileWaiting time to run during it.
    options.Beat = std::chrono::milliseconds(1);
    // WhileWaiting always runs on the calling thread.
    options.WhileWaiting = [&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++waits;
        finishedAtLastWait = finished.load();
    };
    ParallelFor(
        30,
        [&](qsizetype) {
            if (std::this_thread::get_id() == caller)
                ++onCaller;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++finished;
        },
        options);
    // With WhileWaiting set, the caller itself runs no item.
    EXPECT_EQ(onCaller.load(), 0);
    EXPECT_GE(waits, 1);
    // A value of 30 at the last call shows it came after every item had finished.
    EXPECT_EQ(finishedAtLastWait, 30) << "the last call comes after the last item";
}

TEST(Parallel, AnExceptionStopsTheHandingOutAndReachesTheCaller)
{
    // Both paths are tested: a caller that takes items itself and one that only waits.
    for (const bool callerWaits : { false, true }) {
        std::atomic<int> started{ 0 };
        TParallelOptions options;
        options.Threads = 4;
        if (callerWaits)
            options.WhileWaiting = [] {};
        EXPECT_THROW(ParallelFor(
                         10000,
                         [&](qsizetype i) {
                             ++started;
                             // The other items sleep, so without a stop the 10000 items would take
                             // long. The EXPECT_LT below shows that handing out stopped.
                             if (i == 5)
                                 throw std::runtime_error("item 5");
                             std::this_thread::sleep_for(std::chrono::microseconds(50));
                         },
                         options),
                     std::runtime_error);
        EXPECT_LT(started.load(), 10000) << callerWaits;
    }
    // A progress report that throws ends the loop the same way.
    std::atomic<int> started{ 0 };
    TParallelOptions options;
    options.Threads = 2;
    options.Beat = std::chrono::milliseconds(1);
    // A throwing WhileWaiting must reach the caller like an exception from an item.
    options.WhileWaiting = [] { throw std::runtime_error("window gone"); };
    EXPECT_THROW(ParallelFor(
                     10000,
                     [&](qsizetype) {
                         ++started;
                         std::this_thread::sleep_for(std::chrono::microseconds(200));
                     },
                     options),
                 std::runtime_error);
    EXPECT_LT(started.load(), 10000);
}

TEST(Parallel, BackgroundWorkRunsBesideTheCallerAndReportsItsFailure)
{
    // The work waits for the caller, so both run at once.
    std::atomic<bool> callerReady{ false };
    std::thread::id worker;
    TBackgroundWork work;
    // The work spins until the caller sets the flag. If Start ran the work on the calling thread
    // it would never return, and the test would hang.
    work.Start([&] {
        while (!callerReady.load())
            std::this_thread::yield();
        worker = std::this_thread::get_id();
    });
    callerReady = true;
    // Wait blocks until the work has ended, so `worker` is set when it is read.
    work.Wait();
    EXPECT_NE(worker, std::this_thread::get_id());
    work.Wait(); // a second wait returns at once

    TBackgroundWork failing;
    // The exception is rethrown by the first Wait only.
    failing.Start([] { throw std::runtime_error("kaputt"); });
    EXPECT_THROW(failing.Wait(), std::runtime_error);
    EXPECT_NO_THROW(failing.Wait()) << "reported once";

    TBackgroundWork never;
    // Wait on work that was never started returns at once.
    EXPECT_NO_THROW(never.Wait());
    std::atomic<bool> ended{ false };
    {
        // The 20 ms sleep would leave `ended` false if the destructor did not wait for the work.
        TBackgroundWork dropped;
        dropped.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended = true;
        });
    }
    EXPECT_TRUE(ended.load()) << "leaving the scope waits for the work";
}

TEST(Parallel, SeparateCopySharesNoData)
{
    const QString shared = QStringLiteral("/home/user/Projekte");
    const QString copy = SeparateCopy(shared);
    EXPECT_EQ(copy, shared);
    // Different data pointers show the copy has its own buffer, not one shared by reference
    // counting.
    EXPECT_NE(copy.constData(), shared.constData());
    // A null string stays null and an empty one stays empty.
    EXPECT_TRUE(SeparateCopy(QString()).isNull());
    EXPECT_TRUE(SeparateCopy(QStringLiteral("")).isEmpty());
}

TEST(Parallel, BlockQueueHandsOutEveryItemOnce)
{
    struct Case {
        qsizetype count;
        qsizetype blocks;
        int threads;
    };
    // The rows include no items, more blocks than items (5 items in 32 blocks), and a count that
    // does not divide evenly.
    const Case cases[] = { { 0, 4, 2 }, { 1, 4, 3 }, { 10, 3, 2 }, { 5, 32, 4 }, { 20000, 32, 8 } };
    for (const Case& c : cases) {
        TBlockQueue queue(c.count, c.blocks);
        std::vector<std::atomic<int>> taken(static_cast<size_t>(c.count));
        std::vector<std::thread> threads;
        for (int t = 0; t < c.threads; ++t) {
            threads.emplace_back([&, t] {
                // Each thread gets its first block from its number and the thread count. Next then
                // advances item and block, and moves to another block when this one is used up.
                qsizetype block = queue.StartBlock(t, c.threads);
                qsizetype item = 0;
                while (queue.Next(block, item))
                    taken[static_cast<size_t>(item)].fetch_add(1);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (qsizetype i = 0; i < c.count; ++i)
            EXPECT_EQ(taken[static_cast<size_t>(i)].load(), 1) << c.count << " item " << i;
    }
}

TEST(Parallel, BlockQueueWorkersKeepToTheirBlocks)
{
    // 12 items in 4 blocks of 3; two workers start in blocks 0 and 2.
    TBlockQueue queue(12, 4);
    // With 4 blocks and 2 workers, worker 0 starts in block 0 and worker 1 in block 2 (4 × 1 / 2),
    // so their first items are 0 and 6.
    qsizetype a = queue.StartBlock(0, 2);
    qsizetype b = queue.StartBlock(1, 2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    std::vector<qsizetype> byA;
    std::vector<qsizetype> byB;
    qsizetype item = 0;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(queue.Next(a, item));
        byA.push_back(item);
        ASSERT_TRUE(queue.Next(b, item));
        byB.push_back(item);
    }
    EXPECT_EQ(byA, (std::vector<qsizetype>{ 0, 1, 2 }));
    EXPECT_EQ(byB, (std::vector<qsizetype>{ 6, 7, 8 }));
    // Used up: each moves on to a block with items left, and takes it in order.
    ASSERT_TRUE(queue.Next(a, item));
    EXPECT_EQ(item, 3);
    ASSERT_TRUE(queue.Next(b, item));
    EXPECT_EQ(item, 9);
    // Once in block 1, worker a keeps to it and takes 4 after 3.
    ASSERT_TRUE(queue.Next(a, item));
    EXPECT_EQ(item, 4);
}

TEST(Parallel, ClearOnAllCoresLetsGoOfEveryItem)
{
    // Enough items for several threads; each holds a share of one value.
    const auto value = std::make_shared<int>(7);
    // Each element holds a share of the same value, so its use count starts at 20001.
    std::vector<std::shared_ptr<int>> items(20000, value);
    ClearOnAllCores(items, 4);
    EXPECT_TRUE(items.empty());
    // A capacity of 0 means the storage itself was released, not only the elements.
    EXPECT_EQ(items.capacity(), 0u);
    // A use count back at 1 means every one of the 20000 copies was destroyed.
    EXPECT_EQ(value.use_count(), 1);

    std::vector<int> plain(100, 1);
    // Without a thread count, 100 plain ints must be cleared too.
    ClearOnAllCores(plain);
    EXPECT_EQ(plain.capacity(), 0u);
}

} // namespace
} // namespace pyrax
