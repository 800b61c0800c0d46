#pragma once
// The population file of a time step: the group populations of the spectral
// model for every zone of one kind, with the level table, the group table
// and the level-to-group map that tell a reader whether the file fits its
// atomic model.
//
// write_populations(kind): kind 1 writes one block per DCA zone
//   (dca_zone_populs_group_spec), kind 0 one per intersected zone
//   (stored_local_pop_group_spec with stored_local_e_dens). An existing file
//   is replaced. Errors (engine error code 1, message "Exception thrown in
//   -write_populations-:  " + detail): the file cannot be opened, a count or
//   index too wide for its column (checked before opening), a write that
//   fails (the partial file is removed), a kind other than 0 or 1 with
//   levels present. A statistical weight above 9999 is written as asterisks
//   with one log warning.
// read_populations(kind, found): takes the populations of that kind from the
//   step's file. No file: found false, nothing changed, no error. A file of
//   another atomic model (level count, a configuration, group count) fails in
//   -read_dca_populations_header-; a damaged or short file fails in
//   -read_populations-. On any failure the file is closed, found is false
//   and no array or view changes; on success the spectral-group store of the
//   kind holds the file's values and the kind's active view shows it.
// population_file_name(): the name both build from the run name, the output
//   directory and the current time index.

#include <cstdint>
#include <string>

// Kinds of population file.
inline constexpr std::int32_t population_kind_local = 0;
inline constexpr std::int32_t population_kind_nonlocal = 1;

void write_populations(std::int32_t kind);
void read_populations(const std::int32_t& kind, bool& found);
std::string population_file_name();
