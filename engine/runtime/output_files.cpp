/*
 * Opens, heads, dates and closes the output files of a time step, driven by the shared step_output
 * record, which must be filled in before open_output_files runs. Opening goes through open_slot,
 * which also records the name in the unit table, and stops at the first failure with an engine
 * error. Files opened up to that point stay open until close_output_units, which walks over all
 * units, checks the result files for non-finite values and turns an incomplete write into an
 * engine error.
 */
#include "engine/runtime/output_files.h"

#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <string>

namespace fortran = didevod::fortran;

step_output_type& step_output()
{
    static step_output_type output;
    return output;
}

namespace {

constexpr int message_buffer_length = 200;
constexpr std::string_view thrown_prefix = "Exception thrown in -open_output_files-:";

// Indexed directly by unit number, hence one entry more than unit_count.
std::array<std::string, unit_count + 1> unit_file_names;
banner_clock installed_banner_clock = nullptr;

// The names of a step's files, each held in a 320-character field.
struct step_file_names {
    std::string main, dti, ods, sis, srh, srv, sim, ilo, sra, etd;
};

step_file_names file_names_of_step(std::int32_t time_index)
{
    // A negative index selects names without a step number, placed under output_prefix, with the
    // main file ending in ".out" instead of ".log".
    if (time_index < 0) {
        const std::string base = step_output().output_prefix + step_output().run_name;
        return {base + ".out", base + ".dti", base + ".ods", base + ".sis", base + ".srh",
                base + ".srv", base + ".sim", base + ".ilo", base + ".sra", base + ".etd"};
    }
    // These names are relative to the step's directory, which must be the current one. With run
    // name "shot" and index 7 the main file is "./shot_0007.log", while the .etd file is
    // "../../shot.etd", two levels up and without a step number.
    const std::string base = "./" + step_output().run_name + "_" + step_index_text(time_index);
    return {base + ".log", base + ".dti", base + ".ods", base + ".sis", base + ".srh",
            base + ".srv", base + ".sim", base + ".ilo", base + ".sra", "../../" + step_output().run_name + ".etd"};
}

// Opens `slot` on `name`; the status of the open (0 when it succeeded).
int open_slot(std::int32_t slot, const std::string& name, fortran::OpenStatus status)
{
    // Refusing a long name before the open means the resize below can only pad with blanks, never
    // cut a name short.
    if (name.size() > static_cast<std::size_t>(unit_file_name_length))
        return ENAMETOOLONG;
    const int io_status =
        fortran::open_unit(slot, name, {status, fortran::Form::Formatted, fortran::Action::ReadWrite});
    // The table entry changes only on success, so a failed open leaves the blanks of the last
    // reset.
    if (io_status == 0) {
        unit_file_names[static_cast<std::size_t>(slot)] = name;
        unit_file_names[static_cast<std::size_t>(slot)].resize(unit_file_name_length, ' ');
    }
    return io_status;
}

// Raises engine error 1 with the message built in the 200-character buffer.
void raise_open_error(std::initializer_list<fortran::OutItem> pieces)
{
    std::array<char, message_buffer_length> buffer;
    fortran::write_free(buffer, pieces);
    raise_engine_error(engine_error_code_phase, std::string_view(buffer.data(), buffer.size()));
}

// A file after the main one failed: the error, and the status on unit 6.
void report_later_open_failure(std::string_view piece, int io_status)
{
    // The engine error carries only the message; the status number goes to unit 6, which
    // open_output_files has already opened by the time a later file can fail.
    raise_open_error({thrown_prefix, piece});
    fortran::write_line(main_output_unit, "");
    static const fortran::Format status_line("(A,I5)");
    fortran::write_formatted(main_output_unit, status_line,
                             {"Exception reported in -open_output_files-:  io_status =", io_status});
}

void write_format_header(std::int32_t slot, std::int32_t format_number)
{
    static const fortran::Format format_line("('#  File format type:',I4)");
    fortran::write_formatted(slot, format_line, {format_number});
    fortran::write_line(slot, "#");
}

void write_run_name_header(std::int32_t slot, std::int32_t format_number)
{
    write_format_header(slot, format_number);
    fortran::write_line(slot, "#  DIDEVOD Image Plane Output File.  RUN NAME:  " + step_output().run_name);
    fortran::write_line(slot, "#");
}

// name points into the caller's step_file_names, so an entry must not outlive that object.
struct optional_file {
    std::int32_t slot;
    const std::string* name;
    std::string_view failure;
    bool wanted;
};

// Opens the spectrum files the step writes; false after a failure.
bool open_spectrum_files(const step_file_names& names)
{
    // A setting of 2 opens the (h) file, 1 the (v) file, 3 both and 0 neither. The
    // space-integrated file is opened whenever this function runs.
    const optional_file files[] = {
        {integrated_spectrum_unit, &names.sis, "  Problem opening Space-Integrated Spectrum output file.", true},
        {resolved_spectrum_h_unit, &names.srh, "  Problem opening Space-resolved(h) Spectrum output file.",
         step_output().spatially_resolved_spectra == 2 || step_output().spatially_resolved_spectra == 3},
        {resolved_spectrum_v_unit, &names.srv, "  Problem opening Space-resolved(v) Spectrum output file.",
         step_output().spatially_resolved_spectra == 1 || step_output().spatially_resolved_spectra == 3},
        {all_pixel_spectrum_unit, &names.sra, "  Problem opening All-pixel(a) Spectrum output file.",
         step_output().spectrum_per_pixel == 1},
    };
    for (const optional_file& file : files) {
        if (!file.wanted)
            continue;
        if (const int io_status = open_slot(file.slot, *file.name, fortran::OpenStatus::Unknown); io_status != 0) {
            report_later_open_failure(file.failure, io_status);
            return false;
        }
    }
    return true;
}

bool open_simulation_summary(const step_file_names& names)
{
    if (const int io_status = open_slot(simulation_summary_unit, names.sim, fortran::OpenStatus::Unknown);
        io_status != 0) {
        report_later_open_failure("  Problem opening Simulation Summary output file.", io_status);
        return false;
    }
    write_format_header(simulation_summary_unit, 1);
    static const fortran::Format decomposition_line("('Domain decomposition used:',I4)");
    fortran::write_formatted(simulation_summary_unit, decomposition_line, {0});
    return true;
}

bool open_image_files(const step_file_names& names)
{
    // Each header is written as soon as its file is open. If the second open fails, the first file
    // stays open with its header until the units are closed.
    if (const int io_status = open_slot(detector_images_unit, names.dti, fortran::OpenStatus::Unknown);
        io_status != 0) {
        report_later_open_failure("  Problem opening Detector Images output file.", io_status);
        return false;
    }
    write_run_name_header(detector_images_unit, 3);
    if (const int io_status = open_slot(iso_surfaces_unit, names.ods, fortran::OpenStatus::Unknown);
        io_status != 0) {
        report_later_open_failure("  Problem opening Iso-surfaces output file.", io_status);
        return false;
    }
    write_run_name_header(iso_surfaces_unit, 1);
    return true;
}

bool open_level_transition_file(const step_file_names& names)
{
    if (const int io_status = open_slot(level_transition_data_unit, names.etd, fortran::OpenStatus::Unknown);
        io_status != 0) {
        report_later_open_failure("  Problem opening Energy and Transition Data output file.", io_status);
        return false;
    }
    write_format_header(level_transition_data_unit, 4);
    fortran::write_line(level_transition_data_unit, "#  RUN NAME:  " + step_output().run_name);
    fortran::write_line(level_transition_data_unit, "#");
    // Reached only after a successful open. In a numbered step the .etd name has no time index, so
    // successive steps open the same path, and the flag starts again at false for each of them.
    step_output().etd_written = false;
    return true;
}

// After its end phase a step reopens only unit 6, on the ".ilo" name.
void open_line_of_sight_log(const step_file_names& names)
{
    // The error is raised directly because report_later_open_failure writes its status on unit 6,
    // the very unit that did not open here.
    if (open_slot(main_output_unit, names.ilo, fortran::OpenStatus::Unknown) != 0)
        raise_open_error({thrown_prefix, "  Problem opening IDL LOS ascii output file."});
}

banner_date_time system_date_time()
{
    // Calendar fields and milliseconds are both derived from this one reading, so they describe
    // the same moment.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millisecond =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // std::tm counts years from 1900 and months from 0, so tm_year 126 with tm_mon 0 becomes 2026
    // and month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec, static_cast<int>(millisecond)};
}

}  // namespace

std::int32_t unit_number(int slot)
{
    return slot;
}

std::string_view unit_file_name(int slot)
{
    // The view points into the table, so a caller must copy the text if it needs it after the next
    // reset or open. A slot outside the table throws std::out_of_range.
    return unit_file_names.at(static_cast<std::size_t>(slot));
}

std::string step_index_text(std::int32_t time_index)
{
    // The field grows with the number, because a fixed width of four would turn a longer index
    // into asterisks. Index 7 uses (I4.4) and gives "0007"; 12345 uses (I5.4) and keeps its five
    // digits.
    const int width = std::max<int>(4, static_cast<int>(std::to_string(time_index).size()));
    std::string text;
    fortran::write_formatted(text, fortran::Format("(I" + std::to_string(width) + ".4)"), {time_index});
    return text;
}

void reset_unit_table()
{
    // Only the recorded names are blanked; units that are open stay open.
    for (std::string& name : unit_file_names)
        name.assign(unit_file_name_length, ' ');
}

void open_output_files(std::int32_t time_index)
{
    // Clearing first means that, after a failure, the table names only files opened by this call.
    reset_unit_table();
    const step_file_names names = file_names_of_step(time_index);
    // A nonzero run_mode leaves the other units, their headers and the banner alone.
    if (step_output().run_mode != 0) {
        open_line_of_sight_log(names);
        return;
    }
    // Unit 6 has to come first, since the failure reports of the later files are written on it.
    if (const int io_status = open_slot(main_output_unit, names.main, fortran::OpenStatus::Replace);
        io_status != 0) {
        raise_open_error({thrown_prefix, "  Problem opening main ascii output file.  io_status = ", io_status,
                          ".   File = ", names.main});
        return;
    }
    if (step_output().spectrum_step && !open_spectrum_files(names))
        return;
    if (!open_simulation_summary(names))
        return;
    if (step_output().spectrum_step && !open_image_files(names))
        return;
    if (!open_level_transition_file(names))
        return;
    // The banner comes last because it also writes below the headers of units 80, 81 and 83, which
    // must be open by then. After a failed open no file gets a date, the main one included.
    write_date_time_header();
}

namespace {

struct step_file_kind {
    std::int32_t slot;
    std::string_view name;
    bool named_in_write_failure;  // the others' write failures name no kind
};

// Each name ends in a blank because the messages append "output file" directly to it. A unit
// absent from this table, such as population_unit, is not checked for non-finite values.
constexpr step_file_kind step_file_kinds[] = {
    {main_output_unit, "Main ", false},
    {simulation_summary_unit, "Simulation Summary ", false},
    {integrated_spectrum_unit, "Space-Integrated Spectrum ", false},
    {detector_images_unit, "Detector Images ", true},
    {iso_surfaces_unit, "Iso-surfaces ", true},
    {resolved_spectrum_h_unit, "Space-resolved(h) Spectrum ", true},
    {resolved_spectrum_v_unit, "Space-resolved(v) Spectrum ", true},
    {all_pixel_spectrum_unit, "All-pixel(a) Spectrum ", true},
    {level_transition_data_unit, "Energy and Transition Data ", true},
};

const step_file_kind* kind_of_step_file(int slot)
{
    for (const step_file_kind& kind : step_file_kinds)
        if (kind.slot == slot) return &kind;
    return nullptr;
}

// The kind of a step's file as its write failure names it ("" for the
// files named only by their unit).
std::string_view written_file_kind(int slot)
{
    const step_file_kind* kind = kind_of_step_file(slot);
    // An empty kind makes the message read "Problem writing output file.", with the status after
    // it.
    return kind != nullptr && kind->named_in_write_failure ? kind->name : std::string_view();
}

// A result file that shows a NaN or an infinity holds no usable result:
// the step fails, naming the file.
void refuse_non_finite_results(int slot)
{
    const step_file_kind* kind = kind_of_step_file(slot);
    // A pending error wins, so the first cause is not replaced by a later finding.
    if (kind == nullptr || engine_error_state.error_flag || !fortran::unit_received_non_finite(slot))
        return;
    raise_engine_error(engine_error_code_phase, "Exception thrown in -close_output_units-:  The " +
                                                    std::string(kind->name) +
                                                    "output file holds values that are not finite numbers "
                                                    "(NaN or Infinity).");
}

}  // namespace

void close_output_units()
{
    for (int slot = 1; slot <= unit_count; ++slot) {
        // Checking before the close gives the non-finite report precedence over a write failure of
        // the same file. The loop goes on after either error, so the remaining units are still
        // closed.
        refuse_non_finite_results(slot);
        const int io_status = fortran::close_unit(slot);
        if (io_status != 0 && !engine_error_state.error_flag) {
            // A file that could not be written completely is a failed step.
            std::array<char, message_buffer_length> buffer;
            fortran::write_free(buffer, {"Exception thrown in -close_output_units-:  Problem writing ",
                                         written_file_kind(slot), "output file.  io_status = ", io_status});
            raise_engine_error(engine_error_code_phase, std::string_view(buffer.data(), buffer.size()));
        }
    }
}

void write_date_time_header()
{
    // One reading serves every file, so all banners of a step show the same date and time.
    const banner_date_time now = installed_banner_clock != nullptr ? installed_banner_clock() : system_date_time();
    std::string date;
    std::string time;
    static const fortran::Format date_format("(I2.2,'/',I2.2,'/',I2.2)");
    static const fortran::Format time_format("(I2.2,':',I2.2,':',I2.2,'.',I1)");
    // The month comes first and the year keeps two digits: 7 March 2026 is "03/07/26". Integer
    // division cuts the milliseconds to tenths, so 9:05:03.250 is "09:05:03.2"; the quotient must
    // stay a single digit to fit I1.
    fortran::write_formatted(date, date_format, {now.month, now.day, now.year % 100});
    fortran::write_formatted(time, time_format, {now.hour, now.minute, now.second, now.millisecond / 100});

    static const fortran::Format stars("(T20,A)");
    static const fortran::Format frame("(T20,'*',T94,'*')");
    static const fortran::Format dated("(T20,'*',T30,'Date and Time of Calculation:',T63,A,T75,A,T94,'*')");
    // 75 stars starting in column 20 end in column 94, where the frame lines place their closing
    // star; changing one of these numbers means changing the others.
    const std::string row_of_stars(75, '*');
    fortran::write_line(main_output_unit, "");
    fortran::write_formatted(main_output_unit, stars, {row_of_stars});
    fortran::write_formatted(main_output_unit, frame, {});
    fortran::write_formatted(main_output_unit, dated, {date, time});
    fortran::write_formatted(main_output_unit, frame, {});
    fortran::write_formatted(main_output_unit, stars, {row_of_stars});
    for (int line = 0; line < 3; ++line)
        fortran::write_line(main_output_unit, "");

    static const fortran::Format file_dated("('#  Date and Time of Calculation:',T36,A,T48,A)");
    // Units 80 and 81 are opened only in a spectrum step, so they are skipped otherwise; unit 83
    // is opened in both cases.
    for (const std::int32_t slot : {detector_images_unit, iso_surfaces_unit, level_transition_data_unit}) {
        if (slot != level_transition_data_unit && !step_output().spectrum_step)
            continue;
        fortran::write_formatted(slot, file_dated, {date, time});
        fortran::write_line(slot, "#");
    }
}

void set_banner_clock(banner_clock clock)
{
    // The pointer is read each time a banner is written, so a change takes effect from the next
    // banner on.
    installed_banner_clock = clock;
}
