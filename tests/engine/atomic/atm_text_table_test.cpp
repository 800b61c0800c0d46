// The atomic-model text tables hold atm_level_capacity rows for every gas
// but fill them lazily: a row reads as the fill text until it is written,
// copies carry the written rows, and the capacity costs no memory until
// rows are used.

#include "engine/atomic/atm_tables.h"
#include "engine/state/module_atomic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using text_table = atm_text_table<10>;

std::string blank() { return std::string(10, ' '); }

TEST(AtmTextTable, RowsReadAsTheFillUntilWritten)
{
    text_table t;
    ASSERT_TRUE(t.allocate("texts", 2));
    EXPECT_EQ(t(1, 1), blank());
    EXPECT_EQ(t(atm_level_capacity, 2), blank());

    t.assign(5, 2, "term");
    EXPECT_EQ(t(5, 2), "term      ");
    for (int row : {1, 4, 6, atm_level_capacity}) EXPECT_EQ(t(row, 2), blank()) << row;
    EXPECT_EQ(t(5, 1), blank());

    // A writer through the row's characters sees the fill, not old bytes.
    char* row = t.element(7, 1);
    EXPECT_EQ(std::string(row, 10), blank());
    row[0] = 'x';
    EXPECT_EQ(t(7, 1), "x         ");

    t.fill("*");
    for (int r : {1, 5, 7}) EXPECT_EQ(t(r, 2), "*         ") << r;
    t.assign(2, 2, "ab");
    EXPECT_EQ(t(1, 2), "*         ");
    EXPECT_EQ(t(2, 2), "ab        ");
}

TEST(AtmTextTable, CopyCarriesWrittenRowsAndForgetsTheTargetsOwn)
{
    text_table from, to;
    ASSERT_TRUE(from.allocate("from", 2));
    ASSERT_TRUE(to.allocate("to", 2));
    from.assign(3, 1, "three");
    to.assign(9, 1, "nine");
    to.assign(4, 2, "four");
    to.copy_from(from);
    EXPECT_EQ(to(3, 1), "three     ");
    EXPECT_EQ(to(9, 1), blank());
    EXPECT_EQ(to(4, 2), blank());
    EXPECT_EQ(to(1, 1), blank());
}

long resident_kilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(AtmTextTable, CapacityCostsNoResidentMemory)
{
    // Filled eagerly, the tables of four gases would hold about 210 MB.
    constexpr int gases = 4;
    constexpr long most_kilobytes_per_gas = 15 * 1024;
    const long before = resident_kilobytes();
    atomic_module().num_atomic_species = gases;
    allocate_initial_atomic_arrays();
    const long grown = resident_kilobytes() - before;
    atomic_module().num_atomic_species = 0;
    allocate_initial_atomic_arrays();
    EXPECT_LT(grown, most_kilobytes_per_gas * gases);
}

}  // namespace
