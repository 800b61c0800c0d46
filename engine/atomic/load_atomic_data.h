#pragma once
// Loading the atomic data files of all gases, once per run.
//
// read_atomic_data(countFirst): countFirst 0 counts the transitions first
//   (from the atomic-model counts of gases whose model file has them, else
//   by reading the data file in counting mode), allocates the level
//   transition arrays at that size, then reads every gas in storing mode.
//   When the reading finds the counts wrong, every gas is counted again
//   from its data file and read again; counts that still disagree raise
//   engine error 9999 " Exception thrown in -read_atomic_data-.
//   Incompatible transition count" (or the same text naming
//   -read_atomic_data_file- when a file holds more transitions than even
//   the recount found). Then the implicit transitions are checked (or
//   dropped when the run does not keep them), the population and spectral
//   group models are built, and the per-level tables are released.
//   Nonzero countFirst reads once with the counts already present.
//   A user abort between gases or models ends the load after its report.
// read_level_data_of_all_gases(countFirst): the load up to the group
//   models: the level transitions of all gases counted, read and checked,
//   the per-level tables filled. False on an engine error, an abort, or
//   when there is no gas.
// get_ntrans_from_atomic_datafile / read_atomic_data_file: one gas's
//   counting and reading passes (see the loader above).
// alloc_trans_level_arrays(): the level transition arrays, zero-filled.
// dealloc_level_data(): releases the per-level tables that the collapse
//   consumed.
// read_opaque_emitter_tables(): allocates the opaque-emitter tables of the
//   run and reads the spectrum of every emitter in order
//   (read_emitter_data_file), stopping at the first engine error.
//
// atomic_load_reading_passes(): the reading passes the last load made.
// set_atomic_load_pass_hook(hook): tests only; hook(n) runs before reading
//   pass n (nullptr removes it).

#include <cstdint>

void read_atomic_data(std::int32_t& countFirst);
bool read_level_data_of_all_gases(const std::int32_t& countFirst);
void get_ntrans_from_atomic_datafile(const std::int32_t& gas, double& atomicNumber, const bool& readFile,
                                     std::int32_t& total, std::int32_t& impl, std::int32_t& rad);
void read_atomic_data_file(const std::int32_t& gas, double& atomicNumber, bool& recount, std::int32_t& total,
                           std::int32_t& rad);
void alloc_trans_level_arrays();
void dealloc_level_data();
void read_opaque_emitter_tables();

std::int32_t atomic_load_reading_passes();
using atomic_load_pass_hook = void (*)(std::int32_t reading_pass);
void set_atomic_load_pass_hook(atomic_load_pass_hook hook);
