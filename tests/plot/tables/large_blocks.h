#pragma once
// The blocks of at least a given size that this program's operator new
// gives while they are counted, by the kind of thread that asked for them:
// the thread that counts (a test's window thread) or any other. A column of
// millions of values is such a block, asked for by the thread that makes the
// column however loaded the machine is, and so is any copy of one. Such
// blocks can also be held back from other threads, so that a test acts on
// a change while its work is under way.

#include <cstddef>
#include <cstdint>

namespace didevod::test {

struct LargeBlocks {
    std::int64_t onCountingThread = 0;
    std::int64_t onOtherThreads = 0;
};

// While it lives, the blocks of at least `bytes` are counted; the thread
// that makes it is the counting thread. One at a time.
class LargeBlockCount {
public:
    explicit LargeBlockCount(std::size_t bytes);
    ~LargeBlockCount();
    LargeBlockCount(const LargeBlockCount&) = delete;
    LargeBlockCount& operator=(const LargeBlockCount&) = delete;

    LargeBlocks Counted() const;
};

// While it lives and until Release, a block of at least `bytes` that a
// thread other than the one that made it asks for waits: work off the
// window's thread is held at its first block of that size, however quick it
// would be. One at a time.
class HeldLargeBlocks {
public:
    explicit HeldLargeBlocks(std::size_t bytes);
    ~HeldLargeBlocks();
    HeldLargeBlocks(const HeldLargeBlocks&) = delete;
    HeldLargeBlocks& operator=(const HeldLargeBlocks&) = delete;

    // The blocks waiting are given, and those asked for from now on too.
    void Release();
};

}  // namespace didevod::test
