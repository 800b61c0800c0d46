// The radiation-source records and their two slots of boundary tables.

#include "engine/state/module_radbc.h"

#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_registry.h"

#include <cstring>
#include <new>
#include <string>

// Keeps the boundary tables of the radiation sources in two slots of module-owned arrays and lends
// them to the sources' table blocks. Whether a slot is taken is read from the allocation state of
// its array, and a block holds just views into the slot it was given. Freeing slots therefore has
// a second half, in which every record in radbc_edge drops its views. Allocation failures and null
// blocks are reported to the engine's error routines and end the routine early. A new record
// starts with its file name filled with blanks, without a terminating zero.
radbc_edge_record::radbc_edge_record() {
    std::memset(view_factor_file, ' ', sizeof view_factor_file);
}

module_radbc& radbc_module() {
    static module_radbc instance;
    return instance;
}

void alloc_radbc_edge() { run_allocation_routine(__func__); }

namespace {

using slot_array = engine_array<double, 1>;

struct table_slot {
    slot_array& times;
    slot_array& drive_temperature;
    slot_array& brightness_temperature;
};

// Any number other than 1 selects the second slot, so the caller must rule out its "none free"
// value 0 first.
table_slot table_slot_of(int slot) {
    module_radbc& radbc = radbc_module();
    if (slot == 1)
        return {radbc.radbc_table_times_slot_1, radbc.radbc_table_drive_temp_slot_1,
                radbc.radbc_table_bright_temp_slot_1};
    return {radbc.radbc_table_times_slot_2, radbc.radbc_table_drive_temp_slot_2,
            radbc.radbc_table_bright_temp_slot_2};
}

// Releases, allocates and zeroes one slot array under its report name;
// on failure reports it and returns false.
bool allocate_slot_array(slot_array& array, const char* report_name, const char* owner,
                         std::int32_t count) {
    // Stays false both when allocate returns false and when it throws, so the two kinds of failure
    // share one report.
    bool claimed = false;
    try {
        claimed = array.allocate(report_name, count);
    } catch (const std::bad_alloc&) {
        // Leaves the array unallocated after a throw, so a later search still finds it free.
        array.release();
    }
    if (!claimed) {
        report_alloc_error(owner, report_name, count, 0, 0, 0, 0);
        return false;
    }
    array.fill(0.0);
    return true;
}

void raise_null_block(const char* routine) {
    raise_engine_error(engine_error_code_exception,
                       std::string(" Pointer not associated on input   [Exception thrown in -") +
                           routine + "-]");
}

}  // namespace

void allocate_radbc_table_arrays(radbc_table_block* block) {
    static constexpr const char* owner = "allocate_radbc_table_arrays";
    if (block == nullptr) {
        raise_null_block(owner);
        return;
    }
    module_radbc& radbc = radbc_module();
    // 0 stands for "no free slot". The times array alone decides, being the first of the three to
    // be allocated: with times 1 allocated and times 2 not, slot becomes 2.
    int slot = 0;
    if (!radbc.radbc_table_times_slot_1.allocated())
        slot = 1;
    else if (!radbc.radbc_table_times_slot_2.allocated())
        slot = 2;
    if (slot == 0) {
        report_alloc_error(owner, "Rad bc table times", block->num_table_rows, 0, 0, 0, 0);
        return;
    }
    const table_slot tables = table_slot_of(slot);
    const std::int32_t rows = block->num_table_rows;
    if (!allocate_slot_array(tables.times, "Rad bc table times", owner, rows)) return;
    if (!allocate_slot_array(tables.drive_temperature, "Rad bc table drive temp", owner, rows)) return;
    if (!allocate_slot_array(tables.brightness_temperature, "Rad bc table bright temp", owner, rows))
        return;
    // The views are attached once all three arrays exist; a failure above leaves the block's views
    // as they were.
    block->table_times.associate(tables.times);
    block->drive_temperature.associate(tables.drive_temperature);
    block->brightness_temperature.associate(tables.brightness_temperature);
}

void allocate_radbc_arrays(radbc_table_block* block) {
    allocate_radbc_arrays(block, radbc_module().num_rr_phot_energies);
}

void allocate_radbc_arrays(radbc_table_block* block, std::int32_t extent) {
    static constexpr const char* owner = "allocate_radbc_arrays";
    if (block == nullptr) {
        raise_null_block(owner);
        return;
    }
    module_radbc& radbc = radbc_module();
    // Flux slots are searched independently of table slots. If one source took only a flux slot,
    // the next may hold table slot 1 together with flux slot 2.
    slot_array* flux = nullptr;
    if (!radbc.radbc_incident_flux_slot_1.allocated())
        flux = &radbc.radbc_incident_flux_slot_1;
    else if (!radbc.radbc_incident_flux_slot_2.allocated())
        flux = &radbc.radbc_incident_flux_slot_2;
    if (flux == nullptr) {
        report_alloc_error(owner, "Rad bc incident flux", extent, 0, 0, 0, 0);
        return;
    }
    if (!allocate_slot_array(*flux, "Rad bc incident flux", owner, extent)) return;
    block->incident_flux.associate(*flux);
}

// Views into freed slots would otherwise show a slot that the next source
// takes, so every record forgets its tables with them.
void deallocate_radbc_arrays() {
    release_module_arrays("deallocate_radbc_arrays");
    radbc_edge_array& records = radbc_module().radbc_edge;
    // Without records there are no views to detach, and the loop below needs an allocated array.
    // Records are numbered from 1 to extent() inclusive.
    if (!records.allocated()) return;
    for (std::int32_t k = 1; k <= records.extent(); ++k) {
        radbc_table_block& block = records(k).table_block;
        block.table_times.nullify();
        block.drive_temperature.nullify();
        block.brightness_temperature.nullify();
        block.incident_flux.nullify();
    }
}

void release_radbc_incident_flux() {
    module_radbc& radbc = radbc_module();
    radbc.radbc_incident_flux_slot_1.release();
    radbc.radbc_incident_flux_slot_2.release();
    radbc_edge_array& records = radbc.radbc_edge;
    if (!records.allocated()) return;
    for (std::int32_t k = 1; k <= records.extent(); ++k) records(k).table_block.incident_flux.nullify();
}
