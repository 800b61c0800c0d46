#pragma once
// The output files of a time step and the engine's unit table.
//
// Every step writes into files of its own directory (results/tNNNN, the
// current directory while it runs): run name + "_" + NNNN + ".log" on unit 6,
// ".sis" 69, ".srh" 87, ".srv" 88, ".sra" 89, ".sim" 68, ".dti" 80, ".ods" 81,
// and the run directory's "../../" + run name + ".etd" on unit 83.
// open_output_files opens them with their headers and the date banner; a
// file that cannot be opened raises engine error 1 with that file's message
// and leaves the later files closed. close_output_units closes all units; a
// file that could not be written completely raises engine error 1 "Exception
// thrown in -close_output_units-:  Problem writing <kind> output file.
// io_status = <status>", the kind being "Detector Images", "Iso-surfaces",
// "Space-resolved(h) Spectrum", "Space-resolved(v) Spectrum", "All-pixel(a)
// Spectrum" or "Energy and Transition Data" for those files (the first such
// failure, unless an error is pending). A result file of the step that shows
// a value that is not a finite number fails the step in the same way:
// "Exception thrown in -close_output_units-:  The <kind> output file holds
// values that are not finite numbers (NaN or Infinity)."
//
// File names are built into 320-character fields; a name that does not fit
// is an open failure of that file, never a shorter name.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int unit_count = 100;
inline constexpr int unit_file_name_length = 320;

inline constexpr std::int32_t main_output_unit = 6;
inline constexpr std::int32_t simulation_summary_unit = 68;
inline constexpr std::int32_t integrated_spectrum_unit = 69;
inline constexpr std::int32_t detector_images_unit = 80;
inline constexpr std::int32_t iso_surfaces_unit = 81;
inline constexpr std::int32_t level_transition_data_unit = 83;
inline constexpr std::int32_t population_unit = 85;
inline constexpr std::int32_t resolved_spectrum_h_unit = 87;
inline constexpr std::int32_t resolved_spectrum_v_unit = 88;
inline constexpr std::int32_t all_pixel_spectrum_unit = 89;
inline constexpr std::int32_t heatcool_rates_unit = 90;

// Values the step's files depend on; set by the run set-up and the phases.
struct step_output_type {
    std::string output_prefix = "./";          // run directory + "/", or "./"
    std::string run_name;                      // at most 64 characters
    std::int32_t run_mode = 0;                 // 0 during a step, 1 after its end phase
    bool spectrum_step = false;                // the step computes spectrum and image
    std::int32_t spatially_resolved_spectra = 0;  // 1 vertical, 2 horizontal, 3 both
    std::int32_t spectrum_per_pixel = 0;       // 1 writes the all-pixel spectrum
    bool etd_written = false;                  // the .etd data of the step is written
};
step_output_type& step_output();

// Unit number of a slot (slot i holds i) and the file last opened on it
// (320 characters, blank-padded; blanks after a reset). Slots 1..100.
std::int32_t unit_number(int slot);
std::string_view unit_file_name(int slot);

// A time index as the names of a step's files show it: at least four
// digits, with leading zeros (7 is "0007", 12345 stays "12345").
std::string step_index_text(std::int32_t time_index);

void reset_unit_table();
void open_output_files(std::int32_t time_index);
void close_output_units();
void write_date_time_header();

// Calendar time as the banner shows it. The source is the system clock
// unless a test installs another (nullptr restores the system clock).
struct banner_date_time {
    int year, month, day, hour, minute, second, millisecond;
};
using banner_clock = banner_date_time (*)();
void set_banner_clock(banner_clock clock);
