/*
 * Checks the two kinds of memory block, plain task blocks and global blocks reached through a
 * handle and locks, against the counts of live blocks.
 */
#include "tests/win32/com_test_support.h"

#include "win32/com_memory.h"
#include "win32/live_counts.h"

#include <cstring>

namespace didevod::test {
namespace {

using ComMemoryTest = ComLayerTest;

TEST_F(ComMemoryTest, TaskBlocksAreCountedUntilFreed)
{
    void* block = CoTaskMemAlloc(16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(liveCounts().taskBlocks, 1);
    block = CoTaskMemRealloc(block, 4096);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(liveCounts().taskBlocks, 1);
    // Resizing to 0 frees the block and returns null, so no separate free may follow.
    EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);
    EXPECT_EQ(liveCounts().taskBlocks, 0);
    CoTaskMemFree(nullptr);
}

TEST_F(ComMemoryTest, GlobalBlocksAreReachedThroughLocks)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 8u);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[7], 0);
    std::memcpy(bytes, "metafile", 8);
    EXPECT_NE(GlobalLock(block), nullptr);
    // Two locks are held here. Unlocking reports whether any remain, so the first call gives true
    // and the second false; a further call on an unlocked block gives false as well.
    EXPECT_TRUE(GlobalUnlock(block));   // one lock left
    EXPECT_FALSE(GlobalUnlock(block));  // none left
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(std::memcmp(GlobalLock(block), "metafile", 8), 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(liveCounts().globalBlocks, 0);
}

TEST_F(ComMemoryTest, HandlesThatAreNotLiveAreRefused)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 4);
    EXPECT_EQ(GlobalFree(block), nullptr);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), block);  // a second free fails
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
}

}  // namespace
}  // namespace didevod::test
