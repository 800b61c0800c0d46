// The levels section of an atomic data file: every level of the file is
// read; the levels that the gas's atomic model selects are filed into the
// engine's level arrays at the next index of the gas's range, and the map
// from file levels to engine levels is built for the later sections.

#include "engine/atomic/atomic_data_body.h"

#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_data_file.h"
#include "engine/atomic/configuration_strings.h"
#include "engine/runtime/timers.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"

#include <array>
#include <string>

namespace fio = didevod::fortran;

namespace {

constexpr std::int32_t timer_read_levels = 14;
constexpr std::int32_t max_ion_stage = 103;
constexpr std::size_t term_length = 10;
constexpr std::size_t config_length = 100;

// Columns count from 1 and include both ends. The defaults mean no implied decimals and no scale
// factor.
struct column_field {
    int first, last;
    int decimals = 0;
    int scale = 0;
};

// Columns of a formatted level line; the term is always in columns 23-32.
struct level_line_layout {
    column_field index, stage, energy, weight, j, auger, fluorescence;
};

// A field with scale factor 1: by Fortran's input rule a number written without an exponent is
// divided by ten, so 12.5 reads as 1.25, while one with an exponent is taken as written.
constexpr column_field one_p(int first, int last) { return {first, last, 0, 1}; }

// A third number is the count of implied decimals, which applies only when the field has no
// decimal point: with 1, both "25" and "2.5" read as 2.5.
constexpr level_line_layout light_v3_10{{1, 5}, {6, 10}, one_p(35, 50), {52, 58}, {59, 65, 1}, one_p(76, 85), one_p(86, 95)};
constexpr level_line_layout heavy_v3_10{{1, 5}, {6, 10}, one_p(35, 50), {52, 60}, {61, 68, 1}, one_p(79, 88), one_p(89, 98)};
constexpr level_line_layout light_v11_13{{1, 6}, {8, 12}, one_p(38, 52), {54, 60, 1}, {61, 67, 1}, one_p(79, 87), one_p(89, 97)};
constexpr level_line_layout heavy_v11_13{{1, 6}, {8, 12}, one_p(38, 52), {54, 62}, {64, 70, 1}, one_p(82, 90), one_p(92, 100)};
constexpr level_line_layout any_v14{{1, 6}, {8, 12}, one_p(38, 52), one_p(54, 63), {65, 71, 1}, one_p(83, 91), one_p(93, 101)};

const level_line_layout& level_layout(std::int32_t version, std::int32_t izgas)
{
    // Tested first because this layout does not depend on izgas. Below 14 the split lies between
    // 55 and 56: version 12 with izgas 56 takes heavy_v11_13, with 55 light_v11_13.
    if (version >= 14) return any_v14;
    const bool heavy = izgas > 55;
    if (version >= 11) return heavy ? heavy_v11_13 : light_v11_13;
    return heavy ? heavy_v3_10 : light_v3_10;
}

// One level as the file gives it.
struct file_level {
    std::int32_t index = 0;
    std::int32_t stage = 0;
    // The member unused takes the real that stands between j and auger in a binary record, so that
    // the items after it land in their own members; formatted lines do not set it.
    double energy = 0, weight = 0, j = 0, unused = 0, auger = 0, fluorescence = 0;
    std::string term;
    std::string config;
    // Binding energies, <r^2> and radial matrix elements per orbital.
    std::array<std::array<double, max_config_orbitals>, 3> per_orbital{};
    std::array<double, 4> stark{};  // strkde, stkri, stkrip, starkf
};

// Needs first >= 1. A line that ends early gives what it has: columns 23 to 32 of a 25-character
// line are its last three characters, and a line shorter than first gives an empty view.
std::string_view columns(std::string_view line, int first, int last)
{
    if (line.size() < static_cast<std::size_t>(first)) return {};
    return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

bool read_field(atomic_data_input& in, std::string_view line, const column_field& f, double& value)
{
    return in.real_field(line, f.first, f.last, value, f.decimals, f.scale);
}

bool read_level_line(atomic_data_body& body, file_level& level)
{
    atomic_data_input& in = body.in;
    if (in.unformatted()) {
        char term[6];
        if (!in.list({level.index, level.stage, term, level.energy, level.weight, level.j, level.unused,
                      level.auger, level.fluorescence}))
            return false;
        // The six characters carry no terminator of their own, so the length is passed explicitly.
        // Both variants end with a left-adjusted term of term_length characters.
        level.term = fixed_text(std::string_view(term, 6), term_length, true);
        return true;
    }
    const level_line_layout& layout = level_layout(body.version, atomic_module().izgas(body.igas));
    std::string line;
    if (!in.text(line)) return false;
    level.term = fixed_text(columns(line, 23, 32), term_length, true);
    // The chain stops at the first bad field, whose error has then been raised.
    return in.integer_field(line, layout.index.first, layout.index.last, level.index) &&
           in.integer_field(line, layout.stage.first, layout.stage.last, level.stage) &&
           read_field(in, line, layout.energy, level.energy) && read_field(in, line, layout.weight, level.weight) &&
           read_field(in, line, layout.j, level.j) && read_field(in, line, layout.auger, level.auger) &&
           read_field(in, line, layout.fluorescence, level.fluorescence);
}

bool read_configuration(atomic_data_body& body, file_level& level)
{
    std::string line;
    if (!body.in.text(line)) return false;
    // A formatted line gives up its first column, while a binary record is used from its first
    // character. Leading blanks are kept in both cases.
    level.config = fixed_text(body.in.unformatted() ? std::string_view(line) : columns(line, 2, 101),
                              config_length, false);
    // From version 11 a second configuration record follows; it is not used.
    return body.version < 11 || body.in.text(line);
}

bool read_per_orbital_lists(atomic_data_body& body, file_level& level)
{
    for (auto& values : level.per_orbital) {
        std::int32_t count = 0;
        const didevod::fortran::InItem head[] = {count};
        // The lambda holds count by reference because it is called only after the head has been
        // read. The capacity is max_config_orbitals, so a longer list is a failure.
        if (!body.in.counted_list(head, [&] { return count; }, values, "per-orbital value count")) return false;
    }
    return true;
}

bool read_stark_line(atomic_data_body& body, file_level& level)
{
    auto& s = level.stark;
    if (body.in.unformatted()) {
        if (!body.in.list({s[0], s[1], s[2], s[3]})) return false;
    } else {
        std::string line;
        if (!body.in.text(line)) return false;
        // Four adjoining fields of 11 columns: k = 0 covers columns 6 to 16 and k = 3 covers 39 to
        // 49.
        for (int k = 0; k < 4; ++k)
            if (!body.in.real_field(line, 6 + 11 * k, 16 + 11 * k, s[static_cast<std::size_t>(k)], 0, 1))
                return false;
    }
    // A blank field reads 0, so a factor left out of the file becomes 1, as does a negative one.
    if (s[3] <= 0.0) s[3] = 1.0;
    return true;
}

bool read_one_level(atomic_data_body& body, std::int32_t i, file_level& level)
{
    // The calls follow the order of the records in the file and must not be rearranged.
    if (!read_level_line(body, level) || !read_configuration(body, level) || !read_per_orbital_lists(body, level) ||
        !read_stark_line(body, level))
        return false;
    // Levels have to be numbered 1, 2, 3 and so on without gaps; another number here means that
    // the file and the loop in read_levels are out of step.
    if (level.index != i) {
        std::string detail;
        fio::write_formatted(detail, "(A,I8,A,I8)", {"level index", level.index, " read where the file's level",
                                                      i});
        return body.in.fail(detail + " was due");
    }
    // Checked before the stage is stored, since find_ground_levels later uses it as a subscript.
    return body.in.in_range("ion stage", level.stage, 1, max_ion_stage);
}

bool read_level_count(atomic_data_body& body)
{
    std::string line;
    // Both reads go into the same string: the first line is dropped and the second holds the
    // count.
    if (!body.in.text(line) || !body.in.text(line)) return false;
    std::int32_t& n = body.file_levels;
    if (!body.in.integer_field(line, 45, body.version < 11 ? 49 : 50, n)) return false;
    if (n > max_levels_in_data_file) {
        std::string message;
        fio::write_formatted(message, "(A,I8,A,I8,A)",
                             {" Number of energy levels in file [", n, "] exceeds max allow [",
                              max_levels_in_data_file, "]:     [Exception thrown in -read_zozevu_energy_lev_data-]"});
        raise_engine_error(engine_error_code_phase, message);
        return false;
    }
    // Each file level needs an entry in the map. This also turns away a negative count before
    // read_levels sizes an array from it; zero is accepted.
    if (!body.in.in_range("level count", n, 0, body.file_level_map.extent(1))) return false;
    // Three more lines stand between the count and the first level, and their text is not used.
    for (int k = 0; k < 3; ++k)
        if (!body.in.text(line)) return false;
    return true;
}

// The selected levels must fill the gas's range exactly.
bool check_selected_count(atomic_data_body& body)
{
    const auto& atomic = atomic_module();
    std::int32_t selected = 0;
    for (std::int32_t i = 1; i <= body.file_levels; ++i)
        if (file_level_selected(body, i)) ++selected;
    // With lkmin 11 and five selected levels, lkmax must be 15. Passing this before any level is
    // read keeps the indices that read_levels hands out within the gas's range. A gas with lkmax =
    // lkmin - 1 passes with none selected.
    if (atomic.lkmin_level(body.igas) - 1 + selected == atomic.lkmax_level(body.igas)) return true;
    raise_engine_error(engine_error_code_exception, "check lkmax in -read_atomic_data_file_main-");
    return false;
}

void copy_group_tables(std::int32_t igas, std::int32_t i, std::int32_t L)
{
    auto& atomic = atomic_module();
    const atm_file_tables& atm = atm_tables();
    const std::int32_t population = atm.atm_file_sc_index_pop(i, igas);
    const std::int32_t spectral = atm.atm_file_sc_index_spec(i, igas);
    // The indices are stored whatever their value, but they serve as subscripts only within 1 to
    // atm_level_capacity; outside it the group entries of L stay as they were.
    atomic.scindx_level_pop(L) = population;
    atomic.scindx_level_spec(L) = spectral;
    if (population >= 1 && population <= atm_level_capacity) {
        atomic.scconf_level_pop.assign(L, atm.atm_file_config_group_pop(population, igas));
        atomic.scsplt_level_pop(L) = atm.atm_file_split_index_pop(population, igas);
        atomic.scconf_level_etdp.assign(L, atm.atm_file_config_etdp(population, igas));
    }
    if (spectral >= 1 && spectral <= atm_level_capacity) {
        atomic.scconf_level_spec.assign(L, atm.atm_file_config_group_spec(spectral, igas));
        atomic.scsplt_level_spec(L) = atm.atm_file_split_index_spec(spectral, igas);
        atomic.scconf_level_etds.assign(L, atm.atm_file_config_etds(spectral, igas));
    }
}

// Per-orbital values filed under the shell of their orbital; of several
// orbitals of one shell the last one listed gives the value.
bool file_by_shell(const file_level& level, std::int32_t L)
{
    auto& atomic = atomic_module();
    config_shell_list shells;
    // Reads the configuration back from the engine array, so file_selected_level must have
    // assigned config_level(L) beforehand. Failure is reported through the error flag.
    get_config_shell_numbers(atomic.config_level(L), shells);
    if (engine_error_state.error_flag) return false;
    // A zero ends the shell list. Entry k of each per-orbital list belongs to shells[k]: for
    // shells 1, 2, 2, 0 the values at k = 2 replace those at k = 1 for shell 2.
    for (std::size_t k = 0; k < shells.size() && shells[k] != 0; ++k) {
        const std::int32_t s = shells[k];
        atomic.enbind_level(L, s) = level.per_orbital[0][k];
        atomic.strkr2_level(L, s) = level.per_orbital[1][k];
        atomic.elradm_level(L, s) = level.per_orbital[2][k];
    }
    return true;
}

bool file_selected_level(atomic_data_body& body, std::int32_t i, const file_level& level, std::int32_t L)
{
    auto& atomic = atomic_module();
    auto& atdata = atdata_module();
    // Only selected levels are held to a positive weight; the others never reach this check.
    if (level.weight <= 0.0) {
        std::string detail;
        fio::write_formatted(detail, "(A,I8)", {"statistical weight <= 0 of selected file level", i});
        return body.in.fail(detail);
    }
    body.file_level_map(i) = L;
    atomic.energy_level(L) = level.energy;
    atomic.ionstg_level(L) = level.stage;
    atomic.statwt_level(L) = level.weight;
    atdata.autott_level(L) = static_cast<float>(level.auger);
    atdata.floyld_level(L) = static_cast<float>(level.fluorescence);
    atomic.config_level.assign(L, level.config);
    atomic.trmsym_level.assign(L, level.term);
    atomic.xjqn_level(L) = level.j;
    // The fields above are filed in both passes, the Stark, shell and group data only in the
    // storing pass.
    if (!body.storing) return true;
    atomic.strkde_level(L) = level.stark[0];
    atomic.stkri_level(L) = level.stark[1];
    atomic.stkrip_level(L) = level.stark[2];
    atomic.starkf_level(L) = level.stark[3];
    if (!file_by_shell(level, L)) return false;
    // Group tables are copied only when the first five characters of the model file name are not
    // all blank.
    if (!without_padding(atomic.atomic_model_filename(body.igas).substr(0, 5)).empty())
        copy_group_tables(body.igas, i, L);
    return true;
}

// The ground level of every ion stage is its first selected level; every
// stage between the gas's lowest and highest must have one.
bool find_ground_levels(atomic_data_body& body)
{
    auto& atomic = atomic_module();
    const std::int32_t igas = body.igas;
    const std::int32_t lkmin = atomic.lkmin_level(igas);
    const std::int32_t lkmax = atomic.lkmax_level(igas);
    if (lkmax < lkmin) return true;
    atomic.igroun_level(igas, atomic.ionstg_level(lkmin)) = lkmin;
    // A change of stage from one level to the next marks a ground level: stages 1, 1, 2, 2, 3
    // starting at level 11 give 11, 13 and 15. The levels of a stage must be contiguous, since a
    // stage that came back would overwrite its earlier entry.
    for (std::int32_t L = lkmin + 1; L <= lkmax; ++L)
        if (atomic.ionstg_level(L) != atomic.ionstg_level(L - 1)) atomic.igroun_level(igas, atomic.ionstg_level(L)) = L;
    for (std::int32_t s = atomic.ionstg_level(lkmin); s <= atomic.ionstg_level(lkmax); ++s) {
        // Stages 1, 1, 3 leave the entry of stage 2 unwritten. That gap shows only if the entry
        // was already below 1 before this function ran.
        if (atomic.igroun_level(igas, s) >= 1) continue;
        std::string message;
        fio::write_formatted(message, "(A,I3,A)",
                             {" Ground state level index < 1 for gas with Atomic Number =", atomic.izgas(igas),
                              " :   Atomic Models must include adjacent ionization stages.   "
                              "[Exception thrown in -read_atomic_data_file_main-]"});
        raise_engine_error(engine_error_code_phase, message);
        return false;
    }
    return true;
}

// Levels are read one at a time: only the selected ones are kept, so the
// work held does not grow with the file beyond one stage number per level.
bool read_levels(atomic_data_body& body)
{
    // One extra element lets the array be indexed by file level from 1; element 0 stays 0.
    body.file_stage.assign(static_cast<std::size_t>(body.file_levels) + 1, 0);
    // Starts one below the range because L is incremented before use. The && in the loop advances
    // it only for selected levels, so engine indices stay consecutive while i runs over the whole
    // file.
    std::int32_t L = atomic_module().lkmin_level(body.igas) - 1;
    for (std::int32_t i = 1; i <= body.file_levels; ++i) {
        // A new object for each level, so that nothing from the previous one carries over into
        // lists shorter than their tables.
        file_level level;
        if (!read_one_level(body, i, level)) return false;
        body.file_stage[static_cast<std::size_t>(i)] = level.stage;
        if (file_level_selected(body, i) && !file_selected_level(body, i, level, ++L)) return false;
    }
    return true;
}

}  // namespace

bool read_level_section(atomic_data_body& body)
{
    start_stop_timer(timer_read_levels, 0);
    body.in.set_section("read_zozevu_energy_lev_data", "levels");
    // Zero marks a file level without an engine level; filing a selected level replaces it.
    body.file_level_map.fill(0);
    // The order matters: the count sets the loop bounds of the other two, and the selection check
    // has to pass before anything is filed.
    const bool read = read_level_count(body) && check_selected_count(body) && read_levels(body);
    // The result is held in read instead of returning early, so the timer stops and the section is
    // reset after a failure too.
    start_stop_timer(timer_read_levels, 1);
    body.in.set_section("read_atomic_data_file_main", "levels");
    // Ground levels are searched only after a complete read, since the search compares the stages
    // of neighbouring filed levels.
    return read && find_ground_levels(body);
}
