/*
 * Replaces the global operator new and delete with malloc and free, and puts two checks on the
 * way: a block may first wait while its size is held back, then is counted once malloc has given
 * it. The two classes at the end switch these checks on and off through process-wide atomics,
 * while thread-local flags tell their own thread from the others.
 */
#include "tests/plot/tables/large_blocks.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

std::atomic<std::size_t> countedSize{0};  // none counted while 0
std::atomic<std::int64_t> onCountingThread{0};
std::atomic<std::int64_t> onOtherThreads{0};
thread_local bool countingThread = false;
std::atomic<std::size_t> heldSize{0};  // none held while 0
thread_local bool holdingThread = false;
std::mutex heldLock;
std::condition_variable heldReleased;

void CountBlock(std::size_t size)
{
    // Read once, so that the test for 0 and the comparison use the same size even if counting ends
    // between them.
    const std::size_t counted = countedSize.load(std::memory_order_relaxed);
    if (counted != 0 && size >= counted)
        (countingThread ? onCountingThread : onOtherThreads).fetch_add(1, std::memory_order_relaxed);
}

void WaitWhileHeld(std::size_t size)
{
    const std::size_t held = heldSize.load();
    // The holding thread passes, since waiting here would keep it from reaching Release.
    if (held == 0 || size < held || holdingThread)
        return;
    std::unique_lock lock(heldLock);
    heldReleased.wait(lock, [] { return heldSize.load() == 0; });
}

}  // namespace

// Every form of new and delete that the program's code and the library's
// containers use goes through malloc and free here, so that a sanitizer
// sees each block given and taken back by one pair.
void* operator new(std::size_t size)
{
    WaitWhileHeld(size);
    // malloc(0) may return null, which would pass for a failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    CountBlock(size);
    return block;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    WaitWhileHeld(size);
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr)
        CountBlock(size);
    return block;
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace didevod::test {

LargeBlockCount::LargeBlockCount(std::size_t bytes)
{
    countingThread = true;
    onCountingThread = 0;
    onOtherThreads = 0;
    // Set last, as it starts the counting: the tallies are already 0 by then.
    countedSize = bytes;
}

LargeBlockCount::~LargeBlockCount()
{
    countedSize = 0;
    countingThread = false;
}

LargeBlocks LargeBlockCount::Counted() const
{
    return {onCountingThread.load(), onOtherThreads.load()};
}

HeldLargeBlocks::HeldLargeBlocks(std::size_t bytes)
{
    holdingThread = true;
    heldSize = bytes;
}

HeldLargeBlocks::~HeldLargeBlocks()
{
    Release();
    holdingThread = false;
}

void HeldLargeBlocks::Release()
{
    {
        // Without the lock, the change and the notify could fall between a waiter's check and its
        // sleep, leaving it asleep.
        const std::lock_guard lock(heldLock);
        heldSize = 0;
    }
    heldReleased.notify_all();
}

}  // namespace didevod::test
