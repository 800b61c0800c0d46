/*
 * Reads a gas's photoionisation section into memory, then matches the records to its levels and
 * gives each new ionisation a transition number. Records are looked up by initial state for each
 * level, and final levels through a second index keyed the same way. Counting and storing take the
 * same route through the matching, and only the storing pass writes the transition and
 * cross-section arrays, so the numbers agree as long as file and levels are the same. Results go
 * back through the running total, where -1 stands for a storing pass that ran out of room.
 */
#include "engine/atomic/photoiz_xsec_reader.h"

#include "engine/atomic/atomic_data_input.h"
#include "engine/atomic/configuration_strings.h"
#include "engine/atomic/transition_index.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/timers.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"

#include <array>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace fio = didevod::fortran;

namespace {

constexpr std::int32_t timer_read_photoiz = 16;
// Record limit for versions that do not announce their count; versions 13 and 14 replace it.
constexpr std::int32_t default_capacity = 1000000;
constexpr std::int32_t max_ion_stage = 103;
// Grid points a counting pass accepts (it has no grid table to bound them).
constexpr std::int32_t max_counted_grid_points = 100000;
constexpr float cross_section_unit = 1e-18f;  // cm^2 of the file's values
constexpr float smallest_threshold = 1e-30f;  // cm^2
constexpr std::size_t term_length = 6;
constexpr std::size_t config_length = 100;
// The keys use fewer characters than the records keep, so states that differ only beyond these
// lengths count as the same state.
constexpr std::size_t term_key = 4;
constexpr std::size_t config_key = 80;

// One photoionisation from the file. An atomic number below 1 marks the end of the section, and
// such a record is not kept.
struct photo_record {
    std::int32_t atomic_number = 0, stage = 0, shell = 0;
    double edge = 0;
    std::string term_initial, config_initial, term_final, config_final;
    double sig0 = 0, beta = 0, exponent = 0;  // version 3
    std::vector<float> values;                // versions 4 to 14, storing mode
};

// Key of a state: its stage, the first 4 characters of its term and the
// first 80 of its configuration, blank-padded.
std::string state_key(std::int32_t stage, std::string_view term, std::string_view config)
{
    // The colon ends the stage number, and the padding gives term and configuration fixed widths,
    // so the parts cannot run into each other.
    std::string key = std::to_string(stage) + ':';
    key += fixed_text(term, term_key, false);
    key += fixed_text(config, config_key, false);
    return key;
}

// Reads the section without looking at the levels. Version 3 has power-law parameters in fixed
// columns; the other versions have a grid and one list of values per record.
struct section_reader {
    atomic_data_input& in;
    std::int32_t gas;
    bool store;
    std::int32_t version;
    std::int32_t grid_points = 0;
    std::int32_t capacity = default_capacity;
    std::vector<photo_record> records;

    bool read_state_lines(photo_record& r)
    {
        std::string initial, final_state;
        if (!in.text(initial) || !in.text(final_state)) return false;
        // Padded to full length because taking a substring that starts beyond the end of a short
        // line would throw. Columns 11 to 16 hold the term and 17 to 100 the configuration.
        initial.resize(config_length, ' ');
        final_state.resize(config_length, ' ');
        r.term_initial = fixed_text(std::string_view(initial).substr(10, 6), term_length, true);
        r.config_initial = fixed_text(std::string_view(initial).substr(16, 84), config_length, false);
        r.term_final = fixed_text(std::string_view(final_state).substr(10, 6), term_length, true);
        r.config_final = fixed_text(std::string_view(final_state).substr(16, 84), config_length, false);
        return true;
    }

    // The test of the atomic number cuts the parsing short, so an end marker needs nothing valid
    // in the columns after it.
    bool read_power_law_record(photo_record& r)
    {
        std::string line;
        std::int32_t unused = 0;
        return in.text(line) && in.integer_field(line, 1, 2, r.atomic_number) &&
               (r.atomic_number < 1 ||
                (in.integer_field(line, 3, 7, r.stage) && in.integer_field(line, 8, 13, unused) &&
                 in.integer_field(line, 14, 19, r.shell) && in.real_field(line, 28, 37, r.edge, 0, 1) &&
                 in.real_field(line, 38, 47, r.sig0, 0, 1) && in.real_field(line, 48, 54, r.beta, 2) &&
                 in.real_field(line, 55, 61, r.exponent, 2)));
    }

    bool read_table_record(photo_record& r)
    {
        std::int32_t unused = 0;
        std::vector<double> values;
        std::vector<fio::InItem> items = {r.atomic_number, r.stage, unused, r.shell, r.edge};
        // A binary record is read as far as needed; free form must consume
        // the whole record.
        if (store || !in.unformatted()) {
            values.assign(static_cast<std::size_t>(grid_points), 0.0);
            items.emplace_back(values);
        }
        if (!in.list(items)) return false;
        // Kept only in the storing pass; a counting pass leaves the vector empty and saves the
        // memory.
        if (store) r.values.assign(values.begin(), values.end());
        return true;
    }

    // The fifth number of the head is the point count; it is read as a real and converted. A
    // counting pass also records it per gas, and allocate_grids later takes the largest of these
    // counts as the table size that bounds the storing pass.
    bool read_grid()
    {
        std::int32_t unused[4] = {};
        double count = 0;
        const fio::InItem head[] = {unused[0], unused[1], unused[2], unused[3], count};
        auto& photo = photoiz_xsec_module();
        const std::int32_t room = store ? photo.max_pix_grid_points : max_counted_grid_points;
        std::vector<double> grid(static_cast<std::size_t>(room));
        if (!in.counted_list(head, [&] { return static_cast<std::int32_t>(count); }, grid, "grid point count"))
            return false;
        grid_points = static_cast<std::int32_t>(count);
        atomic_module().num_points_for_pix_grid(gas) = grid_points;
        if (store)
            for (std::int32_t j = 1; j <= grid_points; ++j)
                photo.pix_normalized_grid(j, gas) = static_cast<float>(grid[static_cast<std::size_t>(j - 1)]);
        return true;
    }

    void raise_capacity_error()
    {
        // The message has room for 13 characters of the file's name.
        const std::string name =
            fixed_text(std::filesystem::path(std::string(in.path())).filename().string(), 13, false);
        const std::string message = fio::free_format({"Exception thrown in -read_photoiz_xsec_data-:",
                                                      "  # Transitions exceeds <max_trans_in_file> ",
                                                      "in Photoionization Cross Section File:  ", name});
        // The message is cut to 200 characters. The fuller report, with the limit and the gas
        // number, goes to the main output.
        raise_engine_error(engine_error_code_phase, std::string_view(message).substr(0, 200));
        fio::write_formatted(main_output_unit, "(/,A,/,A,A,/,A,I6,6X,A,I4,4X,/)",
                             {"Exception reported in -read_photoiz_xsec_data-:",
                              "   # Transitions exceeds <max_trans_in_file> in Photoionization Cross Section File:  ",
                              name, "   Max. Number of Transitions  = ", capacity, "igas", gas});
    }

    // Headings, record count (versions 13 and 14), grid, then the records up
    // to the end marker.
    bool read_section()
    {
        std::string line;
        for (int k = 0; k < 3; ++k)
            if (!in.text(line)) return false;
        if (version >= 13) {
            std::int32_t announced = 0;
            if (!in.list({announced})) return false;
            // The extra place lets exactly the announced number through: 2 announced gives a limit
            // of 3, two records pass, and a third fails because 2 + 1 reaches 3. Announcing 0
            // allows only the end marker.
            capacity = announced + 1;
        }
        if (capacity < 1) {
            raise_capacity_error();
            return false;
        }
        // Must come before the records, since the grid size tells how many values each of them
        // holds.
        if (version >= 4 && !read_grid()) return false;
        for (;;) {
            photo_record r;
            if (!(version == 3 ? read_power_law_record(r) : read_table_record(r))) return false;
            // Tested before the limit and before the state lines, so the end marker uses up no
            // place and no state lines are read for it.
            if (r.atomic_number < 1) return true;
            if (static_cast<std::int32_t>(records.size()) + 1 >= capacity) {
                raise_capacity_error();
                return false;
            }
            if (!in.in_range("ion stage", r.stage, 1, max_ion_stage) || !read_state_lines(r)) return false;
            records.push_back(std::move(r));
        }
    }
};

// The records of each stage by their initial state, in file order.
using record_index = std::unordered_map<std::string, std::vector<std::int32_t>>;

// Stores positions in records, counted from 0. Several records may share an initial state, one for
// each shell or final state, and they keep their file order.
record_index index_initial_states(const std::vector<photo_record>& records)
{
    record_index index;
    for (std::size_t r = 0; r < records.size(); ++r)
        index[state_key(records[r].stage, records[r].term_initial, records[r].config_initial)].push_back(
            static_cast<std::int32_t>(r));
    return index;
}

// The gas's levels by their state, in increasing order.
record_index index_levels(std::int32_t gas)
{
    // Going upward through the levels leaves each list sorted, which final_level relies on when it
    // stops at the first fit.
    const auto& atomic = atomic_module();
    record_index index;
    for (std::int32_t L = atomic.lkmin_level(gas); L <= atomic.lkmax_level(gas); ++L)
        index[state_key(atomic.ionstg_level(L), atomic.trmsym_level(L), atomic.config_level(L))].push_back(L);
    return index;
}

// Counts the opening brackets before the first blank, so a text such as 1s(2)2s(1) gives 2. The
// matching compares the result with the record's shell number.
std::int32_t open_orbitals(std::string_view config)
{
    std::int32_t count = 0;
    for (const char c : config) {
        if (c == ' ') break;
        if (c == '(') ++count;
    }
    return count;
}

// Identifies an ionisation already handled for the current level, so that a repeated record
// without a final level does not take a second number.
struct added_photoionisation {
    std::string config, term;
    std::int32_t shell;
};

// Joins records to levels. total0 is the total on entry and stays fixed, while total is the
// caller's variable and grows, so a number above total0 was given out during this call.
struct level_matcher {
    std::int32_t gas;
    bool store;
    bool report;
    std::int32_t version;
    std::int32_t total0;
    std::int32_t& total;
    const std::vector<photo_record>& records;
    const record_index& levels_by_state;

    // The first level from `next` on, one or two stages above `stage`, whose
    // state is the record's final state.
    std::int32_t final_level(const photo_record& r, std::int32_t stage, std::int32_t next) const
    {
        const auto& atomic = atomic_module();
        // A record of another element matches no level of this gas.
        if (r.atomic_number != atomic.izgas(gas)) return 0;
        std::int32_t best = 0;
        for (const std::int32_t up : {stage + 1, stage + 2}) {
            const auto found = levels_by_state.find(state_key(up, r.term_final, r.config_final));
            if (found == levels_by_state.end()) continue;
            for (const std::int32_t U : found->second) {
                if (U < next) continue;
                // The lowest level number of both stages wins. From stage 3, a fit at level 40 in
                // stage 4 and one at level 55 in stage 5 give 40.
                if (best == 0 || U < best) best = U;
                break;
            }
        }
        return best;
    }

    // The -1 is what room_left tests in the loader. No engine error is raised here, because a
    // first shortage only leads to a recount.
    bool count_problem(std::int32_t t)
    {
        if (report)
            fio::write_formatted(main_output_unit, "(/,A,I4,/,A,I6,/,A,I6,/,A)",
                                 {"Problem with transition count for gas ", gas, "Number of transitions expected: ",
                                  atrans_module().num_trans_level, "Number of transitions actual: ", t,
                                  "Recount transitions"});
        total = -1;
        return false;
    }

    // A new transition number; false on a count problem of the storing pass.
    bool take_number(std::int32_t& t)
    {
        t = total + 1;
        if (store && t > atrans_module().num_trans_level) return count_problem(t);
        total = t;
        return true;
    }

    // Stores an ionisation without a final level of its own. The upper level is 0, or -j when
    // orbital j of the initial configuration is the only one found emptied.
    void store_unbound(std::int32_t t, std::int32_t L, const photo_record& r) const
    {
        auto& atrans = atrans_module();
        atrans.lupper_level(t) = 0;
        atrans.llower_level(t) = L;
        atrans.ittype_level(t) = 10;
        atrans.etrans_level(t) = r.edge;
        photoiz_xsec_module().hvedge_level(t) = static_cast<float>(r.edge);
        std::array<std::int32_t, 64> n_i{}, l_i{}, q_i{}, n_f{}, l_f{}, q_f{};
        std::int32_t count_i = 0, count_f = 0;
        parse_config_orbitals(r.config_initial, count_i, n_i, l_i, q_i);
        parse_config_orbitals(r.config_final, count_f, n_f, l_f, q_f);
        for (std::int32_t j = 1; j <= count_i; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            // Orbitals are compared by position. With n and q of 1, 2 and 2, 1 at first and a
            // final list holding only 1, 2, the second orbital meets zeros, has q 1 and counts as
            // emptied, giving -2. A second emptied orbital sets the value back to 0.
            const bool emptied = n_i[k] == n_f[k] ? q_i[k] != q_f[k] : q_i[k] == 1;
            if (emptied) atrans.lupper_level(t) = atrans.lupper_level(t) == 0 ? -j : 0;
        }
    }

    void store_bound(std::int32_t t, std::int32_t U, std::int32_t L, std::int32_t nopen, const photo_record& r) const
    {
        auto& atrans = atrans_module();
        const auto& atomic = atomic_module();
        // When the shell number equals the count of orbitals, the energy is the difference of the
        // two levels. For other shells the file's edge is used, and the type tells whether the
        // stage rises by one or by two.
        if (nopen == r.shell) {
            atrans.ittype_level(t) = 6;
            atrans.etrans_level(t) = atomic.energy_level(U) - atomic.energy_level(L);
        } else {
            atrans.ittype_level(t) = atomic.ionstg_level(U) - atomic.ionstg_level(L) == 1 ? 7 : 8;
            atrans.etrans_level(t) = r.edge;
        }
        photoiz_xsec_module().hvedge_level(t) = static_cast<float>(atrans.etrans_level(t));
    }

    // Works in units of the first grid value: file values 2 and 1 give a threshold of 2e-18 and a
    // stored table of 1 and 0.5. Version 3 stores its parameters instead, with 1 - beta worked out
    // once in advance.
    void store_cross_section(std::int32_t t, const photo_record& r) const
    {
        auto& photo = photoiz_xsec_module();
        if (version == 3) {
            photo.pixs0_level(t) = static_cast<float>(r.sig0) * cross_section_unit;
            photo.pibeta_level(t) = static_cast<float>(r.beta);
            photo.pisexp_level(t) = static_cast<float>(r.exponent);
            photo.one_minus_pibeta_level(t) = 1.0f - photo.pibeta_level(t);
        } else {
            const std::int32_t points = photo.max_pix_grid_points;
            for (std::int32_t j = 1; j <= points; ++j) {
                const auto k = static_cast<std::size_t>(j - 1);
                // Points beyond this record's own values are set to 0, because the table is as
                // long as the longest grid of all gases.
                photo.pix_value_level(j, t) = k < r.values.size() ? r.values[k] * cross_section_unit : 0.0f;
            }
            // Copied before the loop below, whose first step overwrites the first value with 1. A
            // threshold below the smallest allowed one makes the whole table 0 and avoids dividing
            // by zero.
            const float threshold = points > 0 ? photo.pix_value_level(1, t) : 0.0f;
            photo.pixs0_level(t) = threshold;
            for (std::int32_t j = 1; j <= points; ++j)
                photo.pix_value_level(j, t) = threshold < smallest_threshold ? 0.0f : photo.pix_value_level(j, t) / threshold;
        }
        photo.ishell_index_level(t) = r.shell;
    }

    bool already_added(const std::vector<added_photoionisation>& added, const photo_record& r) const
    {
        for (const auto& a : added)
            if (a.shell == r.shell && a.config == r.config_initial && a.term == r.term_initial) return true;
        return false;
    }

    // One record matched to level L: finds or creates its transition.
    bool match(std::int32_t L, std::int32_t next, std::int32_t nopen, const photo_record& r,
               std::vector<added_photoionisation>& added)
    {
        const std::int32_t stage = atomic_module().ionstg_level(L);
        std::int32_t U = final_level(r, stage, next);
        // Keeps a second inner-shell record from overwriting the first. With total0 at 400, a pair
        // numbered 401 earlier in this call and shell 1 of 3, the record is treated as having no
        // final level and gets a number of its own, 402.
        if (U > 0 && get_transition_index_level(U, L) > total0 && r.shell < nopen) U = 0;
        std::int32_t t = 0;
        if (U == 0) {
            // A repeat is skipped, not failed, so the matching goes on with the next record.
            if (already_added(added, r)) return true;
            if (!take_number(t)) return false;
            if (store) store_unbound(t, L, r);
        } else {
            // A pair that already has a number, from this section or from before it, keeps that
            // number and receives the photoionisation data under it; the total does not grow.
            t = get_transition_index_level(U, L);
            if (t == 0) {
                if (!take_number(t)) return false;
                set_transition_index_level(U, L, t);
                if (engine_error_state.error_flag) return false;
                if (store) {
                    atrans_module().lupper_level(t) = U;
                    atrans_module().llower_level(t) = L;
                }
            }
            if (store) store_bound(t, U, L, nopen, r);
        }
        // Noted for bound and unbound results alike, so a later record of the same state and shell
        // without a final level is skipped too.
        added.push_back({r.config_initial, r.term_initial, r.shell});
        if (store) store_cross_section(t, r);
        return true;
    }

    // Goes through the gas's levels in order, then through each level's records in file order,
    // which fixes the numbering. It stops at the first shortage of room or engine error.
    bool match_levels(const record_index& records_by_state)
    {
        const auto& atomic = atomic_module();
        const std::int32_t lkmin = atomic.lkmin_level(gas);
        const std::int32_t lkmax = atomic.lkmax_level(gas);
        for (std::int32_t L = lkmin; L <= lkmax; ++L) {
            const std::int32_t stage = atomic.ionstg_level(L);
            const auto found = records_by_state.find(state_key(stage, atomic.trmsym_level(L), atomic.config_level(L)));
            if (found == records_by_state.end()) continue;
            // No level above the gas's highest stage: no transition.
            if (stage >= atomic.ionstg_level(lkmax)) continue;
            // First level of the next stage. Final levels with lower numbers are passed over.
            const std::int32_t next = atomic.igroun_level(gas, stage + 1);
            const std::int32_t nopen = open_orbitals(atomic.config_level(L));
            // Starts empty for each level, so repeats are recognised only within one level.
            std::vector<added_photoionisation> added;
            for (const std::int32_t r : found->second) {
                const photo_record& record = records[static_cast<std::size_t>(r)];
                if (record.atomic_number != atomic.izgas(gas)) continue;
                if (!match(L, next, nopen, record, added)) return false;
            }
        }
        return true;
    }
};

}  // namespace

// The timer stops on the single way out, after success or failure. nRecords is the number of
// complete records read, even when the section broke off early, and the total changes only in the
// matching, which needs a fully read section.
void read_photoiz_xsec_data(const int& gas, const int& unit, const bool& store, const bool& report,
                            const bool& unformatted, int& total, int& nRecords)
{
    start_stop_timer(timer_read_photoiz, 0);
    const auto& atomic = atomic_module();
    atomic_data_input in(unit, unformatted, without_padding(atomic.zozevu_filename(gas)));
    in.set_section("read_photoiz_xsec_data", "photoionisation");
    // The members are filled by position, so this list must follow their order in section_reader.
    section_reader section{in, gas, store, atomic.atomic_table_format_type(gas), 0, default_capacity, {}};
    const bool read = section.read_section();
    nRecords = static_cast<std::int32_t>(section.records.size());
    if (read) {
        const record_index records_by_state = index_initial_states(section.records);
        const record_index levels_by_state = index_levels(gas);
        // total is passed twice: the first is copied into total0 as the starting value, the second
        // is bound as the reference that grows.
        level_matcher matcher{gas, store, report, section.version, total, total, section.records, levels_by_state};
        // The result can be dropped because a failure has already left its mark, either as a total
        // of -1 or in the engine's error flag.
        matcher.match_levels(records_by_state);
    }
    start_stop_timer(timer_read_photoiz, 1);
}
