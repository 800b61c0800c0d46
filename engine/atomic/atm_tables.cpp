/*
 * Owns the one set of ATM tables and rebuilds it for the current number of gases. The row list
 * atm_tables.def is expanded once into releases and once into allocations, and the type of each
 * table selects the matching allocate_table overload. num_atomic_species must be set beforehand,
 * because it becomes the gas extent of the tables.
 */
#include "engine/atomic/atm_tables.h"

#include "engine/state/engine_allocation.h"
#include "engine/state/module_atomic.h"

namespace {

constexpr std::string_view owner = "allocate_initial_atomic_arrays";

template <class Value>
bool allocate_table(atm_gas_ints& table, std::string_view name, std::int32_t gases, Value fill)
{
    if (table.allocate_filled(name, fill, gases)) return true;
    report_alloc_error(owner, name, gases, 0, 0, 0, 0);
    return false;
}

// Zero-filled level tables cost only the rows the files fill: their storage
// comes zeroed and untouched.
template <class Table, class Value>
bool allocate_table(Table& table, std::string_view name, std::int32_t gases, Value fill)
{
    // The fill value is converted to the element type, so one literal form serves integer and real
    // tables.
    if (table.allocate_filled(name, static_cast<typename Table::value_type>(fill), atm_level_capacity, gases))
        return true;
    report_alloc_error(owner, name, atm_level_capacity, gases, 0, 0, 0);
    return false;
}

template <int N, class Value>
bool allocate_table(atm_text_table<N>& table, std::string_view name, std::int32_t gases, Value fill)
{
    if (!table.allocate(name, gases)) {
        report_alloc_error(owner, name, atm_level_capacity, gases, 0, 0, 0);
        return false;
    }
    // Only records the fill text; no row is written until a reader touches it.
    table.fill(fill);
    return true;
}

template <class Table>
void release_table(Table& table)
{
    table.release();
}

}  // namespace

atm_file_tables& atm_tables()
{
    // Built on the first call and kept until the program ends, so references to the struct stay
    // valid while its tables are released and reallocated.
    static atm_file_tables tables;
    return tables;
}

void allocate_initial_atomic_arrays()
{
    atm_file_tables& t = atm_tables();
    const std::int32_t gases = atomic_module().num_atomic_species;
    // Nothing of an earlier run may survive a failure part-way.
#define ATM_TABLE(shape, name, fill) release_table(t.name);
#include "engine/atomic/atm_tables.def"
#undef ATM_TABLE
// The return leaves allocate_initial_atomic_arrays itself at the first failure, and #name passes
// the table's own name to the error report.
#define ATM_TABLE(shape, name, fill) \
    if (!allocate_table(t.name, #name, gases, fill)) return;
#include "engine/atomic/atm_tables.def"
#undef ATM_TABLE
}

