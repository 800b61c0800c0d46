/*
 * Loads the transitions of all gases in a loop that counts, allocates and then stores. Counting
 * from a data file and storing run the same section readers, so the two totals can be compared.
 * The totals are handed on from gas to gas, which makes transition numbers run consecutively over
 * the gases. The shared transition index tells the photoionisation reader that a level pair
 * already has a number, so it is cleared before each counting and each storing pass. A total of -1
 * means the arrays were too small and leads to one recount. The group models come next, and only
 * then are the per-level tables released.
 */
#include "engine/atomic/load_atomic_data.h"

#include "engine/atomic/atdata_allocation.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_data_file.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/collision_xsec_reader.h"
#include "engine/atomic/emitter_data_file.h"
#include "engine/atomic/group_models.h"
#include "engine/atomic/photoiz_xsec_reader.h"
#include "engine/atomic/transition_index.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/step_checks.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_plasma.h"

#include <algorithm>

namespace fio = didevod::fortran;

namespace {

constexpr std::int32_t read_atomic_data_file_timer = 13;
// Mode argument of read_atomic_data_file_main. The level arrays must already be allocated at the
// counted size when this mode is used.
constexpr std::int32_t storing_pass = -1;
constexpr std::int32_t counting_pass = 0;
constexpr std::int32_t out_of_room = -1;  // a reading pass met more transitions than were counted

// Passes that got through read_all_gases, including one cut short for lack of room; a pass ended
// by an error or an abort is not counted. The retry limit in read_level_data_of_all_gases rests on
// this number.
std::int32_t reading_passes = 0;
atomic_load_pass_hook pass_hook = nullptr;

// Only adds the routine and gas number to the main output. It is called after a reader has failed,
// so it raises nothing itself.
void log_gas_failure(std::string_view routine, std::int32_t gas)
{
    fio::write_formatted(main_output_unit, "(/,A,/,A,I7)",
                         {std::string("Exception reported in -") + std::string(routine) + "-: ", " igas =", gas});
}

// Serves two cases: one gas runs out of room even after a recount, or the finished second pass
// still differs from the count.
void raise_count_error(std::string_view routine)
{
    raise_message_error(engine_error_code_exception, {"Exception thrown in -", routine, "-.  Incompatible transition count"});
}

// One scratch table, created on first use. The collision and proton readers get the same table
// that the main reader of that gas was given just before.
engine_array<std::int32_t, 1>& file_level_map()
{
    static engine_array<std::int32_t, 1> map{"file_level_map"};
    return map;
}

// Allocated once per load at the largest size a data file may need, so the same table serves all
// gases and passes.
bool prepare_file_level_map()
{
    allocate_i4_1d(file_level_map(), "file_level_map", "read_atomic_data", max_levels_in_data_file, 0);
    return file_level_map().allocated();
}

// Opens gas g's data file and reads its header; variant -1 for a binary file.
bool open_and_read_header(std::int32_t g, double& atomic_number, int& variant)
{
    // Cleared first so that a failed open leaves a defined value. The variant goes on to the
    // header reader and later decides whether the sections are read unformatted.
    variant = 0;
    open_zozevu_file(atomic_data_unit, atomic_module().zozevu_filename(g), variant);
    if (last_call_failed()) return false;
    read_atomic_data_file_header(atomic_data_unit, g, atomic_number, variant);
    return !last_call_failed();
}

// The search starts at 0, so the result is 0 when no gas has such a grid; allocate_grids takes
// that as the sign not to allocate the collision or proton grid.
std::int32_t largest(const engine_array<std::int32_t, 1>& per_gas)
{
    std::int32_t value = 0;
    for (std::int32_t g = 1; g <= atomic_module().num_atomic_species; ++g) value = std::max(value, per_gas(g));
    return value;
}

// Must run before the storing pass, which copies the grids into these tables. Collision and proton
// grids get one column per gas, as long as the longest grid: gases with 0, 30 and 20 points give
// 30 rows, and the unused ends stay 0.
void allocate_grids()
{
    module_atomic& a = atomic_module();
    module_atdata& d = atdata_module();
    photoiz_xsec_module().max_pix_grid_points = largest(a.num_points_for_pix_grid);
    alloc_pix_normalized_grid_module_photoiz_xsec();
    // A grid that no gas has is not allocated (nor kept from an earlier load).
    collision_xsec_grids& grids = collision_grids();
    d.max_col_xsec_grid_points = largest(a.num_points_for_col_xsec_grid);
    grids.col_xsec_normalized_grid.release();
    if (d.max_col_xsec_grid_points > 0)
        allocate_r8_2d(grids.col_xsec_normalized_grid, "col_xsec_normalized_grid", "read_atomic_data",
                       d.max_col_xsec_grid_points, a.num_atomic_species, 0.0);
    d.max_proton_xsec_grid_points = largest(a.num_points_for_proton_xsec_grid);
    grids.col_xsec_proton_grid.release();
    if (d.max_proton_xsec_grid_points > 0)
        allocate_r8_2d(grids.col_xsec_proton_grid, "col_xsec_proton_grid", "read_atomic_data",
                       d.max_proton_xsec_grid_points, a.num_atomic_species, 0.0);
}

// The counting pass over all gases; false on an error or an abort.
bool count_transitions(bool recount)
{
    module_atomic& a = atomic_module();
    std::int32_t total = 0, impl = 0, rad = 0;
    // Without this, pairs numbered in an earlier round would look already counted and the new
    // total would come out too small.
    clear_transition_index_level();
    // A single gas with a format below 4 turns the radiative-only mode off for all gases. The loop
    // runs ahead of the counting so that the first gas is handled in the same mode as the last.
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g)
        if (atm_tables().atm_file_format(g) < 4) use_rad_trans_only = false;
    bool read_file = true;
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        const std::int32_t format = atm_tables().atm_file_format(g);
        // In the first round formats 0 and 1 are counted from the data file and formats 2 to 5
        // from the model-file counts; a recount reads the data file for all gases. A format
        // outside 0 to 5 keeps the choice made for the gas before it.
        if (!recount && format >= 0 && format <= 5) read_file = format <= 1;
        get_ntrans_from_atomic_datafile(g, a.atomnm(g), read_file, total, impl, rad);
        if (last_call_failed() || abort_requested()) return false;
    }
    module_atrans& tr = atrans_module();
    // Sized by the count that the storing pass numbers by: with 300 radiative transitions out of
    // 900, radiative-only mode asks for 300.
    tr.num_trans_level = use_rad_trans_only ? rad : total;
    tr.num_trans_impl = impl;
    return true;
}

// One reading pass over all gases; false on an error or an abort.
bool read_all_gases(bool& recount, std::int32_t& count)
{
    module_atomic& a = atomic_module();
    // Called before the pass is counted, so the first pass hands the hook a 1.
    if (pass_hook != nullptr) pass_hook(reading_passes + 1);
    std::int32_t total = 0, rad = 0;
    // A counting pass may have left its numbers in the index. If they stayed, the storing pass
    // would take those pairs as known and hand out no new numbers for them.
    clear_transition_index_level();
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        read_atomic_data_file(g, a.atomnm(g), recount, total, rad);
        if (last_call_failed()) return false;
        // Tested after the error check, because a shortage following a recount raises an error as
        // well. A first shortage leaves the loop, still counts as a pass and returns true, so that
        // the caller can recount.
        if (total == out_of_room) break;
        if (abort_requested()) return false;
    }
    ++reading_passes;
    count = use_rad_trans_only ? rad : total;
    return true;
}

// Keeps the implicit transitions when the run asks for them (their count
// must agree with the exit-channel runs read), else releases them.
bool settle_implicit_transitions()
{
    module_atrans& tr = atrans_module();
    if (components_module().implicit_trans_option != 0) {
        // Summed in 64 bits so that adding up many 32-bit values cannot overflow before the
        // comparison.
        std::int64_t listed = 0;
        for (std::int32_t value : tr.num_same_l_u_impl) listed += value;
        if (listed != tr.num_trans_impl) {
            raise_engine_error(engine_error_code_phase, "inconsistent count for implicit transitions");
            return false;
        }
        return true;
    }
    // The zero goes with the released arrays: allocate_transition_arrays sizes the implicit work
    // arrays by this count.
    tr.num_trans_impl = 0;
    tr.llower_impl.release();
    tr.lupper_impl.release();
    tr.etrans_impl.release();
    tr.oscstr_impl.release();
    tr.utawdth_impl.release();
    tr.utashft_impl.release();
    tr.glower_impl.release();
    tr.gupper_impl.release();
    tr.use_exit_chan_spec.release();
    tr.use_exit_chan_pop.release();
    tr.num_same_l_u_impl.release();
    tr.index_min_de_impl.release();
    tr.use_exit_chan.nullify();
    return true;
}

// Stops the timer on whichever return path read_atomic_data_file takes. Copying is deleted because
// a copy would stop the same slot a second time.
struct timer_scope {
    explicit timer_scope(std::int32_t slot) : slot_(slot) { start_stop_timer(slot_, 0); }
    ~timer_scope() { start_stop_timer(slot_, 1); }
    timer_scope(const timer_scope&) = delete;
    timer_scope& operator=(const timer_scope&) = delete;
    std::int32_t slot_;
};

// The count check of a gas's reading: false when the pass must stop.
bool room_left(std::int32_t total, bool& recount)
{
    // A first shortage only sets recount, which asks for a fresh count. A shortage with recount
    // already set means that the fresh count was too small as well, and raises the error.
    if (total != out_of_room) return true;
    if (recount)
        raise_count_error("read_atomic_data_file");
    else
        recount = true;
    return false;
}

}  // namespace

std::int32_t atomic_load_reading_passes() { return reading_passes; }

void set_atomic_load_pass_hook(atomic_load_pass_hook hook) { pass_hook = hook; }

// Adds one gas's counts to the three running totals. The header is read even when the counts come
// from the model-file tables; only the sections after it are skipped then.
void get_ntrans_from_atomic_datafile(const std::int32_t& gas, double& atomicNumber, const bool& readFile,
                                     std::int32_t& total, std::int32_t& impl, std::int32_t& rad)
{
    int variant = 0;
    if (!open_and_read_header(gas, atomicNumber, variant)) {
        export_engine_error();
        return;
    }
    if (!readFile) {
        total += atm_tables().atm_file_num_trans_level(gas);
        impl += atm_tables().atm_num_trans_impl_in_gas(gas);
        rad += atm_tables().atm_num_trans_rad_in_gas(gas);
        fio::close_unit(atomic_data_unit);
        return;
    }
    read_atomic_data_file_main(atomic_data_unit, gas, counting_pass, variant, total, rad, file_level_map());
    if (!last_call_failed()) {
        // Photoionisation transitions are radiative too, so whatever they add to total is added to
        // rad: a total going from 820 to 870 adds 50.
        const std::int32_t before = total;
        std::int32_t records = 0;
        read_photoiz_xsec_data(gas, atomic_data_unit, false, false, variant == -1, total, records);
        impl += atomic_module().num_trans_impl_in_gas(gas);
        rad += total - before;
    }
    if (last_call_failed()) log_gas_failure("get_ntrans_from_atomic_datafile", gas);
    fio::close_unit(atomic_data_unit);
}

// Stores one gas's transitions, numbering on from the totals passed in. The sections are read one
// after another from the same open unit, so the reader calls must keep the order of the file. On a
// shortage of room it returns with total at -1 and either recount set or an error raised.
void read_atomic_data_file(const std::int32_t& gas, double& atomicNumber, bool& recount, std::int32_t& total,
                           std::int32_t& rad)
{
    const timer_scope timer(read_atomic_data_file_timer);
    int variant = 0;
    if (!open_and_read_header(gas, atomicNumber, variant)) {
        export_engine_error();
        fio::close_unit(atomic_data_unit);
        return;
    }
    read_atomic_data_file_main(atomic_data_unit, gas, storing_pass, variant, total, rad, file_level_map());
    if (last_call_failed() || !room_left(total, recount)) {
        fio::close_unit(atomic_data_unit);
        return;
    }
    // Radiative-only arrays have no places for other transitions, so the photoionisation numbers
    // must follow rad: with total 900 and rad 300 the next number is 301. Copying total back to
    // rad after the call keeps the two equal for the next gas.
    if (use_rad_trans_only) total = rad;
    std::int32_t records = 0;
    const bool unformatted = variant == -1;
    read_photoiz_xsec_data(gas, atomic_data_unit, true, false, unformatted, total, records);
    if (use_rad_trans_only) rad = total;
    if (!last_call_failed() && !room_left(total, recount)) {
        fio::close_unit(atomic_data_unit);
        return;
    }
    if (last_call_failed()) {
        log_gas_failure("read_atomic_data_file", gas);
        fio::close_unit(atomic_data_unit);
        return;
    }
    const module_atomic& a = atomic_module();
    // alloc_trans_level_arrays skips the collision arrays in radiative-only mode, so neither the
    // collision nor the proton section is read then.
    if (!use_rad_trans_only && a.atomic_table_format_type(gas) >= 5)
        read_col_xsec_data(atomic_data_unit, gas, file_level_map(), true, false, unformatted);
    if (!last_call_failed() && !use_rad_trans_only && a.relativistic_ion_format_id(gas) > 0)
        read_proton_xsec_data(atomic_data_unit, gas, file_level_map(), true, false, unformatted);
    fio::close_unit(atomic_data_unit);
}

void alloc_trans_level_arrays()
{
    alloc_trans_level_module_atrans();
    alloc_trans_level_module_atdata();
    if (!use_rad_trans_only) alloc_trans_col_level_module_atdata();
    alloc_trans_level_module_photoiz_xsec();
}

// Call this only after both group models are built, since they are made from the tables released
// here. The transition counts are left as they are.
void dealloc_level_data()
{
    atomic_module().level_selection_level.release();
    atm_file_tables& atm = atm_tables();
    atm.atm_file_energy_level.release();
    atm.atm_file_config_level.release();
    atm.atm_file_config_group_pop.release();
    atm.atm_file_config_group_spec.release();
    atm.atm_file_config_etdp.release();
    atm.atm_file_config_etds.release();
    atm.atm_file_term_sym_level.release();
    atm.atm_file_term_sym_group.release();
    atm.atm_file_sc_index_pop.release();
    atm.atm_file_sc_index_spec.release();
    atm.atm_file_split_index_pop.release();
    atm.atm_file_split_index_spec.release();
    module_atdata& d = atdata_module();
    for (auto* table : {&d.cldexa_level, &d.clreca_level, &d.rdreca_level}) table->release();
    d.dielra_level.release();
    for (auto* rates : {&d.autiza_level, &d.spnema_level, &d.spn2ph_level}) rates->release();
    d.col_xsec_thresh_level.release();
    d.col_xsec_tab_value_level.release();
    d.col_xsec_log_step_level.release();
    module_atrans& tr = atrans_module();
    for (auto* ints : {&tr.ittype_level, &tr.lupper_level, &tr.llower_level, &tr.nistid_level}) ints->release();
    for (auto* reals : {&tr.etrans_level, &tr.oscstr_level, &tr.wl_nist_level, &tr.f_zozevu_level, &tr.f_nist_level,
                        &tr.f_other_level})
        reals->release();
    tr.osc2ph_level.release();
    module_photoiz_xsec& p = photoiz_xsec_module();
    for (auto* reals : {&p.hvedge_level, &p.pixs0_level, &p.pibeta_level, &p.pisexp_level, &p.one_minus_pibeta_level})
        reals->release();
    p.pix_value_level.release();
    p.ishell_index_level.release();
}

// With counting asked for, the loop runs at most twice. If 500 transitions were counted and the
// pass stores 480, or runs out of room, recount is set, the files are counted afresh, the arrays
// are allocated again, and the second pass has to match.
bool read_level_data_of_all_gases(const std::int32_t& countFirst)
{
    reading_passes = 0;
    module_atomic& a = atomic_module();
    // Having no gas is not an error: nothing is raised, and read_atomic_data then builds no group
    // models.
    if (a.num_atomic_species == 0) return false;
    // The format table must reach the last gas because count_transitions indexes it by gas number.
    if (!atm_tables().atm_file_format.allocated() || atm_tables().atm_file_format.extent(1) < a.num_atomic_species ||
        !a.zozevu_filename.allocated()) {
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -read_atomic_data-:  the atomic-model files have not been read");
        return false;
    }
    bool recount = false;
    if (!prepare_file_level_map()) return false;
    for (;;) {
        if (countFirst == 0 && !count_transitions(recount)) return false;
        a.num_trans.associate(atrans_module().num_trans_level);
        allocate_grids();
        alloc_trans_level_arrays();
        if (last_call_failed()) return false;
        std::int32_t count = 0;
        if (!read_all_gases(recount, count)) return false;
        // A pass that stores fewer transitions than counted does not report a lack of room, so the
        // totals are compared here; otherwise the arrays would end in entries that no transition
        // filled.
        if (countFirst != 0 || count == atrans_module().num_trans_level) break;
        if (reading_passes >= 2) {
            raise_count_error("read_atomic_data");
            return false;
        }
        recount = true;
    }
    return settle_implicit_transitions();
}

// An early return leaves the per-level tables allocated, since they are released only once both
// group models exist.
void read_atomic_data(std::int32_t& countFirst)
{
    if (!read_level_data_of_all_gases(countFirst)) return;
    setup_group_model_pop();
    if (last_call_failed() || abort_requested()) return;
    setup_group_model_spec();
    if (last_call_failed() || abort_requested()) return;
    dealloc_level_data();
}

// After an error the emitters already read keep their data and the later ones are not read.
void read_opaque_emitter_tables()
{
    alloc_opaque_emitters_data();
    if (last_call_failed()) return;
    for (std::int32_t i = 1; i <= plasma_module().num_opaque_emitters; ++i) {
        read_emitter_data_file(i);
        if (engine_error_state.error_flag) return;
    }
}
