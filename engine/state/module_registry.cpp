// The registry of module arrays and views, expanded from the module
// tables, and the routines that allocate, release and associate by row.

#include "engine/state/module_registry.h"

#include "engine/state/engine_allocation.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_meshhv_lm.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_opacity_transitions.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_population_stores.h"
#include "engine/state/module_radbc.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/module_rays_2d.h"
#include "engine/state/module_table_macros.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Operations on one array type, reached from a row through its type-erased
// array pointer.
struct module_array_ops {
    // Releases, allocates with the shape's counts and fills with the row's
    // fill; false, the array not allocated, on failure.
    bool (*claim)(void* array, const module_array_row& row, const row_shape& shape);
    // Resets the elements of an array that is already allocated, keeping its shape; stop_refill
    // rows depend on it.
    void (*fill)(void* array, const module_array_row& row);
    void (*release)(void* array);
    bool (*allocated)(const void* array);
    std::int32_t (*extent)(const void* array, int dim);
    std::int64_t (*size)(const void* array);
};

namespace {

// Nothing may throw out of an allocation into the engine.
template <class Array, class Allocate>
bool claim_without_throwing(Array& array, Allocate allocate) {
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        // Drops whatever the failed attempt left, so that a throw and a plain false look the same
        // to the caller: false, with nothing allocated.
        array.release();
        return false;
    }
}

// Rows carry every numeric fill as a double, whatever the element type. A logical becomes true for
// any nonzero number, while other types get a plain cast, so a fill of -1 travels as -1.0 and
// returns to -1 in an integer array.
template <class T>
T element_from_number(double number) {
    if constexpr (std::is_same_v<T, engine_logical>)
        return engine_logical(number != 0.0);
    else
        return static_cast<T>(number);
}

// A trailing run of '#' in a text fill stands for the element number,
// zero-padded to the run's width.
void fill_text(engine_text_array& array, std::string_view fill) {
    // For "mat##" the last other character is at index 2, so kept is 3, width is 2 and the
    // elements become mat01, mat02 and so on. For a fill that is empty or all '#',
    // find_last_not_of returns npos, and adding 1 wraps to 0, which is the right prefix length.
    const std::size_t kept = fill.find_last_not_of('#') + 1;
    const int width = static_cast<int>(fill.size() - kept);
    // Without a trailing run every element gets the same text, and a '#' further forward is kept
    // as written.
    if (width == 0) {
        array.fill(fill);
        return;
    }
    for (std::int32_t i = 1; i <= array.extent(); ++i) {
        char number[16];
        // The width is a minimum, not a limit: with width 2, element 7 gives 07 but element 100
        // gives 100.
        std::snprintf(number, sizeof number, "%0*d", width, static_cast<int>(i));
        array.assign(i, std::string(fill.substr(0, kept)) + number);
    }
}

// Declared without a body, so a table row whose array type has no specialisation below fails to
// compile.
template <class Array>
struct array_kind;

template <class T, int Rank>
struct array_kind<engine_array<T, Rank>> {
    using array_type = engine_array<T, Rank>;
    static constexpr int rank = Rank;

    static bool claim(array_type& array, const module_array_row& row, const row_shape& shape) {
        return claim_without_throwing(array, [&] {
            // Expands the first Rank counts into separate arguments: a rank 2 array is allocated
            // with counts[0] and counts[1], and any further counts of the shape are ignored.
            return [&]<std::size_t... d>(std::index_sequence<d...>) {
                return array.allocate_filled(row.name, element_from_number<T>(row.fill_number),
                                             shape.counts[d]...);
            }(std::make_index_sequence<Rank>());
        });
    }
    static void fill(array_type& array, const module_array_row& row) {
        array.fill(element_from_number<T>(row.fill_number));
    }
};

template <>
struct array_kind<engine_text_array> {
    static constexpr int rank = 1;

    // Text needs the element length from the row besides the count, and its fill is a separate
    // step that runs only after a successful allocation.
    static bool claim(engine_text_array& array, const module_array_row& row, const row_shape& shape) {
        if (!claim_without_throwing(
                array, [&] { return array.allocate(row.name, row.text_length, shape.counts[0]); }))
            return false;
        fill(array, row);
        return true;
    }
    static void fill(engine_text_array& array, const module_array_row& row) {
        fill_text(array, row.fill_text);
    }
};

template <>
struct array_kind<radbc_edge_array> {
    static constexpr int rank = 1;

    static bool claim(radbc_edge_array& array, const module_array_row& row, const row_shape& shape) {
        if (!claim_without_throwing(array, [&] { return array.allocate(row.name, shape.counts[0]); }))
            return false;
        fill(array, row);
        return true;
    }
    // Records go back to their defaults through reset_records; the fill written in the table row
    // has no effect on them.
    static void fill(radbc_edge_array& array, const module_array_row&) { array.reset_records(); }
};

// One constant table of functions per array type. The casts from void* hold because make_array_row
// takes the array's address and this table from the same Array type; a row must never pair them
// differently.
template <class Array>
constexpr module_array_ops ops_of = {
    [](void* array, const module_array_row& row, const row_shape& shape) {
        return array_kind<Array>::claim(*static_cast<Array*>(array), row, shape);
    },
    [](void* array, const module_array_row& row) {
        array_kind<Array>::fill(*static_cast<Array*>(array), row);
    },
    [](void* array) { static_cast<Array*>(array)->release(); },
    [](const void* array) { return static_cast<const Array*>(array)->allocated(); },
    [](const void* array, int dim) { return static_cast<const Array*>(array)->extent(dim); },
    [](const void* array) { return static_cast<const Array*>(array)->size(); },
};

// Holds a fill in both forms, with the unused one left at 0.0 or "". A row can then copy both, and
// the array's own kind picks the one it reads.
struct fill_value {
    double number = 0.0;
    const char* text = "";
};
fill_value fill_value_of(double number) { return {number, ""}; }
// Needed for a literal 0 in the tables: without an int overload it would convert equally well to
// double, bool and a null pointer, and the call would be ambiguous.
fill_value fill_value_of(int number) { return {double(number), ""}; }
fill_value fill_value_of(bool flag) { return {flag ? 1.0 : 0.0, ""}; }
// A string literal prefers this overload to the bool one, since decaying to a pointer ranks ahead
// of converting a pointer to bool.
fill_value fill_value_of(const char* text) { return {0.0, text}; }

// Deduces rank and operations from the array's declared type, so the table row does not state
// them. The initialiser is positional and has to follow the member order of module_array_row.
template <class Array>
module_array_row make_array_row(const module_array_text& text, allocation_policy policy,
                                std::int32_t text_length, Array& array,
                                row_shape (*shape)(std::int32_t), fill_value fill) {
    return {text,  policy,      array_kind<Array>::rank, text_length, &array, &ops_of<Array>,
            shape, fill.number, fill.text};
}

// One registry row from one table row; the extents and the condition are
// evaluated when the row is allocated, with the counts of that moment.
#define DIDEVOD_ARRAY_ROW(name, element, extents, fill, routine, owner, policy, condition, release) \
    make_array_row({DIDEVOD_MODULE_NAME, #name, #element, #extents, #fill, #routine, owner, #release},  \
                   allocation_policy::policy, DIDEVOD_TEXT_LENGTH(element), DIDEVOD_MODULE().name,    \
                   []([[maybe_unused]] std::int32_t num_table_rows) {                                \
                       return row_shape{static_cast<bool>(condition), {DIDEVOD_UNPAREN extents}};    \
                   },                                                                                \
                   fill_value_of(fill)),
// The condition is tested each time the row is associated, with the counts of that moment. When it
// is false the view is left as it was, not nullified. Model 0 selects the population target and
// any other number the spectral one.
#define DIDEVOD_VIEW_ROW(view, population_target, spectral_target, condition, stage)               \
    module_view_row{DIDEVOD_MODULE_NAME,                                                        \
                    #view,                                                                      \
                    #population_target,                                                         \
                    #spectral_target,                                                           \
                    #condition,                                                                 \
                    view_stage::stage,                                                          \
                    false,                                                                      \
                    [](std::int32_t model) {                                                    \
                        auto& holder = DIDEVOD_MODULE();                                        \
                        if (!(condition)) return;                                               \
                        holder.view.associate(model == 0 ? holder.population_target             \
                                                         : holder.spectral_target);             \
                    },                                                                          \
                    [] { DIDEVOD_MODULE().view.nullify(); },                                    \
                    []() -> const void* { return DIDEVOD_MODULE().view.target(); }},
// A view of a single count has no condition and belongs to the atomic stage. Its targets are bare
// names, found through the references declared in tables(), whereas an array view looks its
// targets up in its own module.
#define DIDEVOD_COUNT_VIEW_ROW(view, population_count, spectral_count)                             \
    module_view_row{DIDEVOD_MODULE_NAME,                                                        \
                    #view,                                                                      \
                    #population_count,                                                          \
                    #spectral_count,                                                            \
                    "true",                                                                     \
                    view_stage::atomic,                                                         \
                    true,                                                                       \
                    [](std::int32_t model) {                                                    \
                        DIDEVOD_MODULE().view.associate(model == 0 ? population_count           \
                                                                   : spectral_count);           \
                    },                                                                          \
                    [] { DIDEVOD_MODULE().view.nullify(); },                                    \
                    []() -> const void* { return DIDEVOD_MODULE().view.target(); }},

// Both lists keep the order of the module tables, which is also the order in which rows are
// allocated, released and associated.
struct module_tables {
    std::vector<module_array_row> arrays;
    std::vector<module_view_row> views;
};

// Builds the registry on the first call and returns the same object afterwards. The combined table
// is expanded three times under different macros: to declare the count names, to make the array
// rows and to make the view rows.
const module_tables& tables() {
    // Every count and count view under its own name, so that the extents
    // and conditions of the rows read as they are written in the tables.
#define DIDEVOD_COUNT(name) [[maybe_unused]] static auto& name = DIDEVOD_MODULE().name;
// These references must be static: the row lambdas capture nothing, as they have to convert to
// plain function pointers, and may therefore name only variables of static storage.
#define DIDEVOD_COUNT_VIEW(view, ...) [[maybe_unused]] static auto& view = DIDEVOD_MODULE().view;
#include "engine/state/module_all_tables.def"
#include "engine/state/module_table_end.h"

    // Never modified once built, so the row pointers and spans handed out below stay valid.
    static const module_tables result{
        {
#define DIDEVOD_ARRAY(...) DIDEVOD_ARRAY_ROW(__VA_ARGS__)
#include "engine/state/module_all_tables.def"
#include "engine/state/module_table_end.h"
        },
        {
#define DIDEVOD_VIEW(...) DIDEVOD_VIEW_ROW(__VA_ARGS__)
#define DIDEVOD_COUNT_VIEW(...) DIDEVOD_COUNT_VIEW_ROW(__VA_ARGS__)
#include "engine/state/module_all_tables.def"
#include "engine/state/module_table_end.h"
        }};
    return result;
}

// Goes up by one per noted change, so a reader can tell from a differing number that atomic data
// may have changed since it last looked.
std::atomic<std::uint64_t> atomic_revision{0};

// Membership goes by module name alone; a further module holding atomic data has to be added here
// for its rows to advance the revision.
bool holds_atomic_data(const module_array_row& row) {
    const std::string_view module = row.module;
    return module == "module_atomic" || module == "module_atrans" || module == "module_photoiz_xsec";
}

void note_change_of(const module_array_row& row) {
    if (holds_atomic_data(row)) note_atomic_data_change();
}

// Allocates one row; false when its failure ends the routine.
bool allocate_row(const module_array_row& row) {
    // The shape is worked out anew for each call, so the counts must be set before the routine
    // runs. The argument is num_table_rows, which is 0 on this path.
    const row_shape shape = row.shape(0);
    // An unmet condition is not a failure. An array from an earlier call is neither released nor
    // resized; under stop_refill its elements are reset to the fill, and under other policies they
    // keep their values.
    if (!shape.wanted) {
        if (row.policy == allocation_policy::stop_refill && row.allocated())
            row.ops->fill(row.array, row);
        return true;
    }
    if (!row.ops->claim(row.array, row, shape)) {
        report_alloc_error(row.owner, row.name, shape.counts[0], shape.counts[1], shape.counts[2],
                           shape.counts[3], 0);
        // The failure is reported under every policy, but only go_on lets the remaining rows of
        // the routine run.
        return row.policy == allocation_policy::go_on;
    }
    return true;
}

// Rows with another policy are still registered, so they can be found and released by group, but
// run_allocation_routine passes over them.
bool allocated_by_routine(const module_array_row& row) {
    return row.policy == allocation_policy::go_on || row.policy == allocation_policy::stop ||
           row.policy == allocation_policy::stop_refill;
}

}  // namespace

// These members are defined here because following ops needs the full definition of
// module_array_ops, which this file holds.
bool module_array_row::allocated() const { return ops->allocated(array); }
std::int32_t module_array_row::extent(int dim) const { return ops->extent(array, dim); }
std::int64_t module_array_row::size() const { return ops->size(array); }
void module_array_row::release() const { ops->release(array); }

std::span<const module_array_row> module_array_registry() { return tables().arrays; }
std::span<const module_view_row> module_view_registry() { return tables().views; }

// Compares the array name without its module, so if two modules used one name, the first in table
// order would be returned. An unknown name gives null.
const module_array_row* find_module_array(std::string_view name) {
    for (const module_array_row& row : tables().arrays)
        if (name == row.name) return &row;
    return nullptr;
}

const module_view_row* find_module_view(std::string_view view) {
    for (const module_view_row& row : tables().views)
        if (view == row.view) return &row;
    return nullptr;
}

// The name has to match the routine column of the table exactly. Callers pass __func__, so
// renaming such a function without its rows makes it allocate nothing, and no error is raised.
void run_allocation_routine(std::string_view routine) {
    for (const module_array_row& row : tables().arrays) {
        if (routine != row.routine || !allocated_by_routine(row)) continue;
        // Noted before the row is tried, so the revision advances even if the condition is unmet
        // or the allocation fails.
        note_change_of(row);
        // Stopping here leaves the rows already done allocated and the later ones untouched;
        // nothing is rolled back.
        if (!allocate_row(row)) return;
    }
}

// Selects by the release column only, whatever the policy, so one group can hold arrays that
// different routines allocated. Views are not touched; a caller that frees their targets has to
// nullify them itself, as dealloc_module_photoiz_xsec does.
void release_module_arrays(std::string_view release) {
    for (const module_array_row& row : tables().arrays)
        if (release == row.release_group) {
            note_change_of(row);
            row.release();
        }
}

std::uint64_t atomic_data_revision() {
    // Pairs with the increment in note_atomic_data_change: a thread that reads the new number also
    // sees what the incrementing thread wrote before it.
    return atomic_revision.load(std::memory_order_acquire);
}

void note_atomic_data_change() {
    atomic_revision.fetch_add(1, std::memory_order_acq_rel);
}

// Clears array views and count views alike, whatever their stage. Views declared directly in a
// module's struct have no row here and are not reached.
void nullify_module_views(std::string_view module) {
    for (const module_view_row& row : tables().views)
        if (module == row.module) row.nullify();
}

// Covers every module at once. Calling it with view_stage::atomic and model 1 points each count
// view at its spectral count, and a later call with model 0 points it back at the population
// count.
void associate_module_views(view_stage stage, std::int32_t model) {
    for (const module_view_row& row : tables().views)
        if (row.stage == stage) row.associate(model);
}
