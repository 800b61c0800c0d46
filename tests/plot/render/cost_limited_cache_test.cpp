/*
 * Checks a cache that owns its items and keeps their total cost within a limit, here 100. Each
 * item counts itself in and out of a shared counter, which shows whether the cache deleted an
 * item, kept it or handed it over.
 */
#include "plot/cost_limited_cache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the items alive, so that deletion and leaks show.
struct Item {
    explicit Item(int value) : value(value) { ++alive; }
    ~Item() { --alive; }
    int value;
    static inline int alive = 0;
};

class CostLimitedCacheTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The cache member outlives TearDown, so it is emptied here before the count; items held
        // by a test's own pointers are gone by then.
        cache.Clear();
        EXPECT_EQ(Item::alive, 0);
    }

    bool Put(const QString& key, int value, qint64 cost)
    {
        // Insert returns null once it has kept the item; a refused one comes back and is deleted
        // with the temporary.
        return cache.Insert(key, std::make_unique<Item>(value), cost) == nullptr;
    }

    CostLimitedCache<Item> cache{100};
};

TEST_F(CostLimitedCacheTest, EvictsTheLeastRecentlyUsedFirstAndALookUpCounts)
{
    ASSERT_TRUE(Put("a", 1, 40));
    ASSERT_TRUE(Put("b", 2, 40));
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.GetKeys(), (QStringList{"a", "b"}));
    // The total would be 120, so b goes and 80 remain. An item costing exactly 100, as d below, is
    // still kept, alone.
    ASSERT_TRUE(Put("c", 3, 40));
    EXPECT_EQ(cache.GetKeys(), (QStringList{"c", "a"})) << "b was used least recently";
    EXPECT_EQ(cache.GetTotalCost(), 80);
    EXPECT_EQ(Item::alive, 2) << "the evicted item was deleted";
    ASSERT_TRUE(Put("d", 4, 100));
    EXPECT_EQ(cache.GetKeys(), QStringList{"d"});
    EXPECT_EQ(Item::alive, 1);
}

TEST_F(CostLimitedCacheTest, HandsBackWhatItRefusesAndWhatIsTaken)
{
    ASSERT_TRUE(Put("a", 1, 10));
    std::unique_ptr<Item> tooLarge = cache.Insert("big", std::make_unique<Item>(2), 101);
    ASSERT_NE(tooLarge, nullptr) << "an item costing more than the whole cache is not kept";
    EXPECT_EQ(tooLarge->value, 2);
    std::unique_ptr<Item> sameKey = cache.Insert("a", std::make_unique<Item>(3), 1);
    ASSERT_NE(sameKey, nullptr) << "a taken key is refused";
    EXPECT_EQ(cache.Find("a")->value, 1);
    EXPECT_EQ(cache.GetKeys(), QStringList{"a"});

    Item* kept = cache.Find("a");
    std::unique_ptr<Item> taken = cache.TakeItem(kept);
    ASSERT_EQ(taken.get(), kept) << "taken out undeleted";
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.GetTotalCost(), 0);
    EXPECT_EQ(cache.Take("a"), nullptr);
    // All three items now belong to this test's pointers, none to the cache.
    EXPECT_EQ(Item::alive, 3);
}

TEST_F(CostLimitedCacheTest, ClearingDeletesEveryItem)
{
    ASSERT_TRUE(Put("a", 1, 10));
    ASSERT_TRUE(Put("b", 2, 10));
    cache.Clear();
    EXPECT_EQ(Item::alive, 0);
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.Find("a"), nullptr);
}

}  // namespace
