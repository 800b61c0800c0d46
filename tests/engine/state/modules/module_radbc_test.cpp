// The radiation-boundary records and their two slots of tables.

#include "module_test_support.h"

namespace module_test {
namespace {

// Starts each test with three sources, one more than the two slots of tables, so that the tests
// can also run out of slots.
class RadiationBoundarySlots : public ModuleTest {
protected:
    // The base set-up runs first, so that the counts set here are not overwritten by it; they must
    // be in place before alloc_radbc_edge sizes the records by them.
    void SetUp() override {
        ModuleTest::SetUp();
        radbc_module().num_rad_sources = 3;
        // Gives the incident flux its extent of 6, independently of the number of table rows in a
        // block.
        radbc_module().num_rr_phot_energies = 6;
        alloc_radbc_edge();
        // A fatal failure during set-up keeps the test body from running, so no test reads records
        // that were not allocated.
        ASSERT_FALSE(engine_error_state.error_flag);
    }
    // Returns a reference into the record itself, since the allocation routines change the block
    // they are given. Sources are numbered from 1.
    radbc_table_block& block(std::int32_t source) { return radbc_module().radbc_edge(source).table_block; }
};

TEST_F(RadiationBoundarySlots, SourcesStartSwitchedOffWithoutTables) {
    const radbc_edge_record& record = radbc_module().radbc_edge(3);
    EXPECT_FALSE(record.on_flag);
    EXPECT_EQ(record.model_kind, 0);
    EXPECT_EQ(record.boundary_code, 0);
    // The file name is read by its fixed length and not up to a terminator, so the comparison
    // covers all of its characters, blanks included.
    EXPECT_EQ(std::string(record.view_factor_file, radbc_file_name_length), std::string(radbc_file_name_length, ' '));
    EXPECT_FALSE(record.table_block.table_times.associated());
    EXPECT_EQ(radbc_module().radbc_edge.extent(), 3);
}

// Slots go to blocks in the order of the calls. Here that matches the source numbers;
// ReleasingFreesEverySlotAndForgetsItInEveryRecord shows source 2 taking slot 1.
TEST_F(RadiationBoundarySlots, TablesTakeTheSlotsInCallOrder) {
    module_radbc& radbc = radbc_module();
    // Different row counts, 4 and 2, so that tables attached to the wrong slot would also show the
    // wrong extent.
    block(1).num_table_rows = 4;
    block(2).num_table_rows = 2;
    allocate_radbc_table_arrays(&block(1));
    allocate_radbc_table_arrays(&block(2));
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(block(1).table_times.is_associated_with(radbc.radbc_table_times_slot_1));
    EXPECT_TRUE(block(1).drive_temperature.is_associated_with(radbc.radbc_table_drive_temp_slot_1));
    EXPECT_TRUE(block(1).brightness_temperature.is_associated_with(radbc.radbc_table_bright_temp_slot_1));
    EXPECT_TRUE(block(2).table_times.is_associated_with(radbc.radbc_table_times_slot_2));
    EXPECT_EQ(block(1).table_times.extent(1), 4);
    EXPECT_EQ(block(2).brightness_temperature.extent(1), 2);
    EXPECT_EQ(block(2).brightness_temperature(2), 0.0);
    // Writes through the block and reads from the slot, which shows that the block refers to the
    // slot's storage and holds no copy.
    block(1).table_times(4) = 2.0e-9;
    EXPECT_EQ(radbc.radbc_table_times_slot_1(4), 2.0e-9);
    EXPECT_TRUE(reports().empty());
}

// Running out of slots is reported like a failed allocation, with the wanted size, although memory
// itself is not short.
TEST_F(RadiationBoundarySlots, AThirdSourceIsReportedAsAnAllocationFailure) {
    for (std::int32_t source : {1, 2, 3}) block(source).num_table_rows = 5;
    allocate_radbc_table_arrays(&block(1));
    allocate_radbc_table_arrays(&block(2));
    allocate_radbc_table_arrays(&block(3));
    const std::vector<alloc_report> found = reports();
    ASSERT_EQ(found.size(), 1u);
    // The report uses a descriptive label for the array, not the name of a slot. It shows only the
    // first of the three tables, so the routine stops there.
    EXPECT_EQ(found[0].owner, "allocate_radbc_table_arrays");
    EXPECT_EQ(found[0].array, "Rad bc table times");
    EXPECT_EQ(found[0].sizes, "       5       0       0       0       0");
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_FALSE(block(3).table_times.associated());

    // Only the error state is reset. The output keeps the first report, which is why two are
    // expected below and the new one is at index 1.
    engine_error_state = engine_error_record();
    // The incident flux has slots of its own: sources 1 and 2 still get one each although the
    // table slots are used up, and only the third call fails.
    allocate_radbc_arrays(&block(1));
    allocate_radbc_arrays(&block(2));
    allocate_radbc_arrays(&block(3));
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1].array, "Rad bc incident flux");
    // The size is the 6 photon energies, not the 5 table rows of the block.
    EXPECT_EQ(reports()[1].sizes, "       6       0       0       0       0");
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_TRUE(block(2).incident_flux.is_associated_with(radbc_module().radbc_incident_flux_slot_2));
    EXPECT_EQ(block(1).incident_flux.extent(1), 6);
}

// Releasing must clear the references in the records as well as the slots, or a block would go on
// pointing to storage that has been freed.
TEST_F(RadiationBoundarySlots, ReleasingFreesEverySlotAndForgetsItInEveryRecord) {
    block(1).num_table_rows = 3;
    block(2).num_table_rows = 3;
    allocate_radbc_table_arrays(&block(1));
    allocate_radbc_table_arrays(&block(2));
    allocate_radbc_arrays(&block(1));
    deallocate_radbc_arrays();
    // Source 3 never had tables, so the release must also cope with a record whose pointers are
    // not associated.
    for (std::int32_t source : {1, 2, 3}) {
        EXPECT_FALSE(block(source).table_times.associated());
        EXPECT_FALSE(block(source).drive_temperature.associated());
        EXPECT_FALSE(block(source).brightness_temperature.associated());
        EXPECT_FALSE(block(source).incident_flux.associated());
    }
    EXPECT_FALSE(radbc_module().radbc_table_times_slot_2.allocated());
    EXPECT_FALSE(radbc_module().radbc_incident_flux_slot_1.allocated());

    // After the release the search for a slot starts again at the first, so source 2, which held
    // slot 2 before, now gets slot 1. Its row count was not reset and is still 3.
    allocate_radbc_table_arrays(&block(2));
    EXPECT_TRUE(block(2).table_times.is_associated_with(radbc_module().radbc_table_times_slot_1));
    EXPECT_TRUE(reports().empty());
}

// Zero rows are valid input: the block gets arrays of extent 0 with no report, so its users need
// no special case for an unassociated table.
TEST_F(RadiationBoundarySlots, ATableWithoutRowsGetsEmptyArrays) {
    block(1).num_table_rows = 0;
    allocate_radbc_table_arrays(&block(1));
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(block(1).table_times.extent(1), 0);
    EXPECT_EQ(block(1).drive_temperature.extent(1), 0);
    EXPECT_EQ(block(1).brightness_temperature.extent(1), 0);
}

TEST_F(RadiationBoundarySlots, AFailedTableStopsAtItsArray) {
    block(1).num_table_rows = 3;
    // The failure is armed with the label used in the report, not with the name of the slot array.
    fail_allocation_of("Rad bc table drive temp");
    allocate_radbc_table_arrays(&block(1));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].array, "Rad bc table drive temp");
    // The times were allocated before the failure and are not released again, while the brightness
    // temperatures, which come last, were not attempted.
    EXPECT_TRUE(radbc_module().radbc_table_times_slot_1.allocated());
    EXPECT_FALSE(radbc_module().radbc_table_bright_temp_slot_1.allocated());
    // The block stays unassociated even for the times, whose slot does exist, so a failed call
    // leaves no partly connected block.
    EXPECT_FALSE(block(1).table_times.associated());
}

// A null block is a different kind of error from a failed allocation: the code is 9999 instead of
// 9000, the message names the routine, and no allocation report is written.
TEST_F(RadiationBoundarySlots, ANullBlockRaisesItsRoutinesMessage) {
    struct Case {
        void (*routine)(radbc_table_block*);
        const char* message;
    };
    const Case cases[] = {
        {allocate_radbc_arrays, " Pointer not associated on input   [Exception thrown in -allocate_radbc_arrays-]"},
        {allocate_radbc_table_arrays,
         " Pointer not associated on input   [Exception thrown in -allocate_radbc_table_arrays-]"},
    };
    for (const Case& c : cases) {
        // Resets the state before each call, so the second routine cannot pass on the error left
        // by the first.
        engine_error_state = engine_error_record();
        c.routine(nullptr);
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
    }
    EXPECT_TRUE(reports().empty());
}

}  // namespace
}  // namespace module_test
