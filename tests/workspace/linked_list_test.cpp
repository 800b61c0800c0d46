/*
 * Checks a doubly linked list whose items carry their own next and prev pointers. Tests fill a
 * list, change it and walk the chain, while a shared count of live items shows what the list has
 * deleted. A list owns its items unless told otherwise, so it deletes them on removal, on clearing
 * and in its destructor. Failures arrive as thrown C strings, which a helper turns into text for
 * comparison.
 */
#include "workspace/linked_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts live items so that deletions by the list can be observed.
struct Item {
    Item() { ++alive; }
    ~Item() { --alive; }
    int id = 0;
    Item* next = nullptr;
    Item* prev = nullptr;
    static int alive;
};
int Item::alive = 0;

class WorkspaceLinkedListTest : public ::testing::Test {
protected:
    // The count is static and outlives a single test, so it has to start from zero each time.
    void SetUp() override { Item::alive = 0; }

    // Fills the list with items 1..n.
    static std::vector<Item*> Fill(LinkedList<Item>& list, int n)
    {
        std::vector<Item*> items;
        for (int i = 1; i <= n; ++i) {
            Item* item = list.AddNewItem();
            item->id = i;
            items.push_back(item);
        }
        return items;
    }

    // The ids walking forward, and checks that walking backward agrees.
    static std::vector<int> Chain(const LinkedList<Item>& list)
    {
        std::vector<int> forward;
        const Item* last = nullptr;
        for (const Item* item = list.head(); item != nullptr; item = item->next) {
            EXPECT_EQ(item->prev, last);
            forward.push_back(item->id);
            last = item;
        }
        // The last item visited must be the tail. On an empty list both are null, so the same
        // check holds.
        EXPECT_EQ(list.tail(), last);
        EXPECT_EQ(static_cast<int>(forward.size()), list.count());
        EXPECT_EQ(list.isEmpty(), forward.empty());
        return forward;
    }

    // Returns the text of a thrown C string, or an empty string when nothing is thrown. An
    // exception of another type is not caught here and fails the test.
    static std::string Message(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const char* text) {
            return text;
        }
        return {};
    }
};

TEST_F(WorkspaceLinkedListTest, NewListIsEmptyAndClearingItThrowsNothing)
{
    LinkedList<Item> list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.maxItems(), 9999999);
    EXPECT_NO_THROW(list.RemoveAllItems());
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(WorkspaceLinkedListTest, AppendsLinkBothWays)
{
    LinkedList<Item> list;
    std::vector<Item*> items = Fill(list, 1);
    EXPECT_EQ(list.head(), items[0]);
    EXPECT_EQ(list.tail(), items[0]);
    EXPECT_EQ(items[0]->next, nullptr);
    EXPECT_EQ(items[0]->prev, nullptr);

    Item* second = list.AppendItem(new Item());
    second->id = 2;
    EXPECT_EQ(items[0]->next, second);
    EXPECT_EQ(second->prev, items[0]);
    EXPECT_EQ(Chain(list), (std::vector<int>{1, 2}));
}

TEST_F(WorkspaceLinkedListTest, RemovingAnyItemLeavesAConsistentChain)
{
    struct Case {
        const char* name;
        int listSize;
        int removeIndex;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"head", 3, 0, {2, 3}},
        {"tail", 3, 2, {1, 2}},
        {"middle", 3, 1, {1, 3}},
        {"only item", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item::alive = 0;
        LinkedList<Item> list;
        std::vector<Item*> items = Fill(list, c.listSize);
        list.RemoveItem(items[static_cast<size_t>(c.removeIndex)]);
        EXPECT_EQ(Chain(list), c.expected);
        // Exactly one item is deleted: of three items two stay alive, of a single item none.
        EXPECT_EQ(Item::alive, c.listSize - 1);
        if (c.expected.empty()) {
            EXPECT_EQ(list.head(), nullptr);
            EXPECT_EQ(list.tail(), nullptr);
        }
    }
}

TEST_F(WorkspaceLinkedListTest, FailuresThrowTheirTextsAndLeaveTheListIntact)
{
    LinkedList<Item> empty;
    EXPECT_EQ(Message([&] { empty.RemoveItem(nullptr); }),
              "There are No Items left to DELETE in LinkedList::RemoveItem.\n");
    // The count is checked before it changes.
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.isEmpty());

    LinkedList<Item> full;
    // With a limit of 2, filling up to exactly 2 still succeeds; the third item is the first one
    // refused.
    full.setMaxItems(2);
    Fill(full, 2);
    const std::string fullText = "Exception thrown in LinkedList::AddNewItem:  Max Items Exceeded.\n";
    EXPECT_EQ(Message([&] { full.AddNewItem(); }), fullText);
    EXPECT_EQ(Item::alive, 2) << "AddNewItem must create nothing on a full list";
    // The refused item does not leak: the list deletes it.
    EXPECT_EQ(Message([&] { full.AppendItem(new Item()); }), fullText);
    EXPECT_EQ(Item::alive, 2);
    EXPECT_EQ(Chain(full), (std::vector<int>{1, 2}));
}

TEST_F(WorkspaceLinkedListTest, ListThatDoesNotOwnItsItemsNeverDeletesThem)
{
    // The items live inside the vector, so a delete by the list would free memory that was not
    // allocated item by item. The list holds pointers into the vector, which therefore must not
    // grow while the list is in use.
    std::vector<Item> storage(3);
    {
        LinkedList<Item> list;
        list.setOwnsItems(false);
        for (Item& item : storage)
            list.AppendItem(&item);
        list.RemoveItem(&storage[1]);
        EXPECT_EQ(list.count(), 2);
        list.RemoveAllItems();
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(list.head(), nullptr);
        EXPECT_EQ(list.tail(), nullptr);
    }
    EXPECT_EQ(Item::alive, 3);
}

TEST_F(WorkspaceLinkedListTest, OwningListDeletesEveryItemWhenCleared)
{
    {
        LinkedList<Item> list;
        Fill(list, 4);
        list.RemoveAllItems();
        EXPECT_EQ(Item::alive, 0);
        // Filling again shows that a cleared list can be reused, and leaves two items for the
        // destructor to release.
        Fill(list, 2);
    }
    EXPECT_EQ(Item::alive, 0) << "the destructor releases the remaining items";
}

}  // namespace
