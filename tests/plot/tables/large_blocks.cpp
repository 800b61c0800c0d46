#include "tests/plot/tables/large_blocks.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> countedSize{0};  // none counted while 0
std::atomic<std::int64_t> onCountingThread{0};
std::atomic<std::int64_t> onOtherThreads{0};
thread_local bool countingThread = false;

void CountBlock(std::size_t size)
{
    const std::size_t counted = countedSize.load(std::memory_order_relaxed);
    if (counted != 0 && size >= counted)
        (countingThread ? onCountingThread : onOtherThreads).fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// Every form of new and delete that the program's code and the library's
// containers use goes through malloc and free here, so that a sanitizer
// sees each block given and taken back by one pair.
void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    CountBlock(size);
    return block;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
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

}  // namespace didevod::test
