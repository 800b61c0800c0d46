#pragma once
// The registry of every module array and view, generated from the module
// tables (module_*_arrays.def), and the generic routines that allocate,
// release and associate by table row.
//
//   module_array_registry()  one row per array, in table order: module,
//                            name, element, extents and fill as written in
//                            the table, routine, owner, release group,
//                            failure policy, and the array itself.
//   module_view_registry()   one row per view and count view.
//   run_allocation_routine   allocates, in table order, the rows of one
//                            routine whose condition holds: each is
//                            released, allocated and filled; a failure is
//                            reported (report_alloc_error, error 9000) and
//                            ends the routine for the policies stop and
//                            stop_refill, not for go_on.
//   release_module_arrays    releases every allocated array of one release
//                            group.
//   nullify_module_views     nulls every view held by one module.
//   associate_module_views   associates the views of one stage with the
//                            targets of model 0 or 1, skipping rows whose
//                            condition is false.
//   atomic_data_revision     grows whenever an array of the atomic model
//                            (module_atomic, module_atrans,
//                            module_photoiz_xsec) is allocated or released,
//                            and whenever note_atomic_data_change is called
//                            by code that rewrites them in place: tables
//                            derived from the atomic data compare it to know
//                            they are out of date.

#include <cstdint>
#include <span>
#include <string_view>

enum class allocation_policy { go_on, stop, stop_refill, by_slot, in_place, none };
enum class view_stage { atomic, atrans, collapse };

// The counts of one row evaluated now: whether its condition holds and its
// requested extents (as given, before negative counts become 0).
struct row_shape {
    bool wanted = false;
    std::int32_t counts[4] = {};
};

struct module_array_ops;

// A table row as written: what names and describes the array.
struct module_array_text {
    const char* module;
    const char* name;
    const char* element;
    const char* extents;
    const char* fill;
    const char* routine;
    const char* owner;
    const char* release_group;
};

struct module_array_row : module_array_text {
    allocation_policy policy;
    int rank;
    std::int32_t text_length;  // element length of text arrays, else 0
    void* array;
    const module_array_ops* ops;
    // num_table_rows: the row count of a radiation-boundary table block.
    row_shape (*shape)(std::int32_t num_table_rows);
    double fill_number;
    const char* fill_text;  // text arrays only

    bool allocated() const;
    std::int32_t extent(int dim) const;
    std::int64_t size() const;
    void release() const;
};

struct module_view_row {
    const char* module;
    const char* view;
    const char* population_target;
    const char* spectral_target;
    const char* condition;
    view_stage stage;
    bool is_count_view;
    void (*associate)(std::int32_t model);
    void (*nullify)();
    // The array (or count) the view refers to now, or nullptr.
    const void* (*target)();
};

std::span<const module_array_row> module_array_registry();
std::span<const module_view_row> module_view_registry();
const module_array_row* find_module_array(std::string_view name);
const module_view_row* find_module_view(std::string_view view);

void run_allocation_routine(std::string_view routine);
void release_module_arrays(std::string_view release);
void nullify_module_views(std::string_view module);
void associate_module_views(view_stage stage, std::int32_t model);
std::uint64_t atomic_data_revision();
void note_atomic_data_change();
