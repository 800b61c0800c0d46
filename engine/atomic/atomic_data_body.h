#pragma once
// What the section readers of read_atomic_data_file_main share for one gas
// and pass: the open file, the gas, the pass, the running transition
// numbers and the map from file levels to engine levels. Internal to the
// atomic data reader.

#include "engine/atomic/atomic_data_input.h"
#include "engine/state/engine_array.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One record of a rate table: its pair of file levels (first is the code
// or the first level number as read) and one value per temperature point.
struct rate_record {
    std::int32_t first = 0;
    std::int32_t upper = 0;
    std::int32_t lower = 0;
    std::array<double, 10> values{};
};

struct atomic_data_body {
    atomic_data_input& in;
    std::int32_t igas;
    bool storing;            // storing pass; else the counting pass
    std::int32_t version;    // format version of the file
    std::int32_t& transitions;  // last transition number used (-1: out of room)
    std::int32_t& radiative;    // transitions a radiative-only run keeps
    engine_array<std::int32_t, 1>& file_level_map;
    std::int32_t file_levels = 0;  // levels of the file
    // Ion stage of each file level; entry 0 unused so that file level i is
    // entry i.
    std::vector<std::int32_t> file_stage;
    // The record that ended the bound-bound table: the first record of the
    // bound-free table.
    std::optional<rate_record> stepped_back;
};

// File level numbers of a record must be levels of the file; false (engine
// error 1 naming the record's section) otherwise.
bool check_file_level(atomic_data_body& body, std::int32_t level);
// A level of the file that takes part in the model.
bool file_level_selected(const atomic_data_body& body, std::int32_t level);
// Both ends checked and selected (false also when a check failed: test the
// engine error state).
bool pair_selected(atomic_data_body& body, std::int32_t upper, std::int32_t lower);

// The engine levels of a record's file levels, upper first: a pair given
// the other way round is exchanged with the index-order warning on the log;
// a pair whose two ends are one level is engine error 1 (false).
bool engine_pair(atomic_data_body& body, std::int32_t upper_file, std::int32_t lower_file, std::int32_t& upper,
                 std::int32_t& lower);

// The same for engine levels read through a file-level map.
bool order_engine_pair(atomic_data_input& in, std::int32_t upper_file, std::int32_t lower_file, std::int32_t& upper,
                       std::int32_t& lower);

// Takes the next transition number. In the storing pass a number beyond the
// level transition arrays sets the transition counter to -1: false.
bool next_transition(atomic_data_body& body, std::int32_t& t);
bool out_of_room(const atomic_data_body& body);

// Transition types filed by the readers.
inline constexpr std::int32_t bound_bound_type = 1;
inline constexpr std::int32_t bound_free_type = 6;
inline constexpr std::int32_t autoionisation_type = 9;

// Files a new transition (upper, lower) in the level index table and, in the
// storing pass, its type, ends and energy. False when out of room or when
// the index table raised an error.
bool new_transition(atomic_data_body& body, std::int32_t upper, std::int32_t lower, std::int32_t type, std::int32_t& t);

// Upper and lower file level of a code number of versions with codes:
// code / 10000 and code mod 10000 up to version 6, 100000 for 7, 8, 10.
void split_level_code(std::int32_t version, std::int32_t code, std::int32_t& first, std::int32_t& second);
// Versions that give records two level numbers instead of one code.
bool has_pair_integers(std::int32_t version);

// A radiative record: file levels, oscillator strength f, A value, UTA
// widths and shift, two-photon f, and from version 10 on the NIST data.
struct radiative_record {
    std::int32_t upper = 0, lower = 0;
    double f = 0, a = 0, uta_width_cfg = 0, uta_width_trm = 0, uta_shift = 0, f_two_photon = 0;
    std::int32_t nist_id = 0;
    double wl_nist = 0, f_zozevu = 0, f_nist = 0, f_other = 0;
};

// An autoionisation record: the lower file level comes first in the file.
struct autoionisation_record {
    std::int32_t lower = 0, upper = 0;
    double rate = 0;
};

// Reads the records of a radiative section up to its terminating record and
// counts those of selected pairs in the radiative counter; each such record
// is stored at once (store_now) or kept for a later replay.
bool read_radiative_section(atomic_data_body& body, bool store_now, std::vector<radiative_record>& kept);
// Adds a record's data to the transition of its pair (or, in a
// radiative-only run, to a new bound-bound transition).
bool store_radiative_record(atomic_data_body& body, const radiative_record& record);

// Reads autoionisation records up to the terminating one; each record of a
// selected pair is applied at once (apply_now) or kept for a later replay.
bool read_autoionisation_section(atomic_data_body& body, bool apply_now, std::vector<autoionisation_record>& kept);
bool apply_autoionisation_record(atomic_data_body& body, const autoionisation_record& record);

// Sections.
bool read_level_section(atomic_data_body& body);
bool read_bound_bound_table(atomic_data_body& body);
bool read_bound_free_table(atomic_data_body& body);
bool read_exit_channels(atomic_data_body& body, std::string& title);
