/*
 * Checks that RunListEdit turns the exception of a full list into a message and a false result:
 * with a limit of 1, the second add fails and the first item keeps 1.0.
 */
#include "setup/list_edit_guard.h"
#include "tests/setup/page_harness.h"
#include "workspace/double_list_item.h"

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

TEST(SetupListEdit, AFullListIsReportedAndLeftAsItWas)
{
    PageMessages messages;
    DoubleList list;
    list.setMaxItems(1);
    EXPECT_TRUE(RunListEdit([&] { list.AddNewItem()->value = 1.0; }));
    EXPECT_FALSE(RunListEdit([&] { list.AddNewItem()->value = 2.0; }));
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("Exception thrown in LinkedList::AddNewItem:  Max Items Exceeded.")});
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.head()->value, 1.0);
}

}  // namespace
}  // namespace didevod::test
