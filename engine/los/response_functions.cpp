/*
 * Reads the response functions of the detector's filter channels and puts them on the photon
 * energy grid. set_detector_response_fns reads one file per channel, first the XRD and then the
 * framing camera channels, through a double-precision response_table into single-precision tables.
 * interp_resp_fns_to_hv_grid later interpolates those tables at the photon energies. The two
 * channel counts in the shared tables link the steps: they are set only after every file has been
 * read, and with a count of 0 the interpolation has nothing to do.
 */
#include "engine/los/response_functions.h"

#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/numeric_utils.h"
#include "engine/state/regular_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view tables_owner = "read_detector_response_fns";
constexpr std::string_view routine_tag = "   [Exception thrown in -set_detector_response_fns-]";
constexpr int max_comment_records = 999;
constexpr std::size_t message_path_length = 120;
constexpr std::size_t report_path_length = 100;
// The single-precision value of 1.0001: separates a repeated energy.
constexpr double repeated_energy_factor = 1.000100016593933;
// Largest photon energy (eV) and response a file may give: the tables hold
// single-precision values, and a response multiplies the detected flux.
constexpr double largest_photon_energy = 1.0e10;
constexpr double largest_response = 1.0e10;
// Spells out the two limits above by hand, so a changed limit needs this text changed as well.
constexpr std::string_view range_text = " (photon energy 0 to 1E+10 eV, response 0 to 1E+10)";

// The texts of one kind of channel.
struct channel_kind {
    std::string_view name;            // in the file texts
    std::string_view too_many_text;   // engine message after the leading blank
    std::string_view decreasing_text;
};

constexpr channel_kind xrd_channel{
    "XRD",
    "Exception thrown in -set_detector_response_fns-:  Number of frequency points in XRD Response Function file "
    "exceeds <max_resp_fn_hv_pts>",
    "Exception thrown in -set_detector_response_fns- reading XRD Response Function file:  Photon energies are not "
    "monotonically increasing."};
constexpr channel_kind ffc_channel{
    "Framing Camera",
    "Exception thrown in -set_detector_response_fns-:  Number of frequency points in Framing Camera Response  "
    "Function file exceeds <max_resp_fn_hv_pts>",
    "Exception thrown in -set_detector_response_fns- reading Framing Camera Response Function file:  Photon "
    "energies are not monotonically increasing."};

// Every outcome but ok ends the reading of the file and has its own message in report_failure.
enum class read_outcome {
    ok,
    cannot_open,
    too_few_points,
    bad_record,
    too_many_points,
    decreasing_energy,
    value_out_of_range
};

struct response_table {
    // The two vectors grow together: element k of both belongs to the same pair.
    std::vector<double> hv;
    std::vector<double> value;
};

bool is_comment(const std::string& line)
{
    // Only the first character counts, so a line with a blank before the mark is taken as data.
    return !line.empty() && (line.front() == '!' || line.front() == '#');
}

bool is_blank(const std::string& line)
{
    // An empty line counts as blank too, since the search finds nothing in it.
    return line.find_first_not_of(" \t") == std::string::npos;
}

void strip_carriage_return(std::string& line)
{
    // getline removes only the line feed; files with CR LF line ends would otherwise keep a
    // carriage return at the end of each record.
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

// Positions the stream on the first data line, read into `line`; false at
// the end of the file or after too many comment lines.
bool skip_comment_lines(std::istream& in, std::string& line)
{
    int comments = 0;
    while (std::getline(in, line)) {
        strip_carriage_return(line);
        // A blank line is not a comment, so it ends the block of comments; the reading loop then
        // skips it.
        if (!is_comment(line)) return true;
        // The limit itself already fails: 998 comment lines before the data are accepted, a 999th
        // is not.
        if (++comments == max_comment_records) return false;
    }
    return false;
}

bool read_pair(const std::string& line, double& hv, double& value)
{
    // A list read can succeed and still leave an item untouched, as with an empty field between
    // two commas. The NaN set beforehand makes such a missing number fail the isfinite test.
    hv = value = std::nan("");
    const int status = didevod::fortran::read_list(line, {hv, value});
    return status == 0 && std::isfinite(hv) && std::isfinite(value);
}

bool pair_in_range(double hv, double value)
{
    // A negative energy is not caught here but by add_pair, where it counts as decreasing from the
    // starting value 0.
    return hv <= largest_photon_energy && value >= 0.0 && value <= largest_response;
}

// Adds one pair by the energy rule; false for a decreasing energy.
bool add_pair(response_table& table, double hv, double value, double& previous_read)
{
    if (hv < previous_read) return false;
    const double previous_stored = table.hv.empty() ? 0.0 : table.hv.back();
    // A repeated energy is moved up from the last stored one, which keeps a step in the response
    // as two separate points. Energies read as 100, 100, 100 are stored as about 100, 100.01 and
    // 100.02.
    table.hv.push_back(hv == previous_read ? previous_stored * repeated_energy_factor : hv);
    table.value.push_back(value);
    // The comparison goes on with the energy as read, not as stored, so a third 100 is still
    // recognised as a repeat.
    previous_read = hv;
    return true;
}

// `record` counts the data pairs that could be read, not the lines of the file: comments, blank
// lines and an unreadable record are left out. It goes back to the caller for the failure report.
read_outcome read_response_file(const std::string& path, response_table& table, std::int32_t& record)
{
    // Tested before opening because a directory or a device can be opened on some systems without
    // being a readable table.
    if (!didevod::is_regular_file(path)) return read_outcome::cannot_open;
    std::ifstream in(path, std::ios::in);
    if (!in) return read_outcome::cannot_open;
    std::string line;
    record = 0;
    if (!skip_comment_lines(in, line)) return read_outcome::too_few_points;
    double previous_read = 0.0;
    // The first data line is already in `line`, so the loop handles it before fetching another.
    do {
        strip_carriage_return(line);
        // In a do-while loop, continue goes to the condition, so the next line is still read.
        if (is_blank(line)) continue;
        double hv = 0.0, value = 0.0;
        if (!read_pair(line, hv, value)) return read_outcome::bad_record;
        // Counted before the range and energy tests, so the number reported for a rejected pair is
        // its own. The limit is tested before the pair is stored, which keeps the table within the
        // width of the arrays it is copied to.
        if (++record > max_resp_fn_points) return read_outcome::too_many_points;
        if (!pair_in_range(hv, value)) return read_outcome::value_out_of_range;
        if (!add_pair(table, hv, value, previous_read)) return read_outcome::decreasing_energy;
    } while (std::getline(in, line));
    // One point does not span an interval to interpolate in.
    return table.hv.size() < 2 ? read_outcome::too_few_points : read_outcome::ok;
}

std::string message_path(const std::string& path)
{
    return path.substr(0, message_path_length);
}

void report_record(const channel_kind& kind, std::string_view label, std::int32_t number, const std::string& path)
{
    namespace f = didevod::fortran;
    // Cut and then padded, so the path always fills a column of 100 characters.
    std::string column = path.substr(0, report_path_length);
    column.resize(report_path_length, ' ');
    f::write_line(main_output_unit, "");
    f::write_line(main_output_unit, "Exception reported in -set_detector_response_fns- reading " +
                                        std::string(kind.name) + " file: ");
    // The label, the number right-aligned in 7 places, 4 blanks, then the path.
    f::write_formatted(main_output_unit, f::Format("(A,I7,4X,A)"), {label, number, column});
}

// Each failure raises one engine error. The three that concern a number also write a record to the
// main output, after the error has been raised.
void report_failure(const channel_kind& kind, read_outcome outcome, const std::string& path, std::int32_t record)
{
    const std::string file = std::string(kind.name) + " Filter Response Function file";
    switch (outcome) {
    case read_outcome::ok:
        return;
    case read_outcome::cannot_open:
        raise_engine_error(engine_error_code_phase,
                           " Cannot open " + file + ":  " + message_path(path) + std::string(routine_tag));
        return;
    case read_outcome::too_few_points:
        raise_engine_error(engine_error_code_phase, " " + file + " has fewer than 2 data points:  " +
                                                        message_path(path) + std::string(routine_tag));
        return;
    case read_outcome::bad_record:
        raise_engine_error(engine_error_code_phase,
                           " Bad data record in " + file + ":  " + message_path(path) + std::string(routine_tag));
        return;
    case read_outcome::too_many_points:
        raise_engine_error(engine_error_code_phase, " " + std::string(kind.too_many_text));
        // Prints the limit on the number of points, not the record reached.
        report_record(kind, " max_resp_fn_hv_pts, file =", max_resp_fn_points, path);
        return;
    case read_outcome::decreasing_energy:
        raise_engine_error(engine_error_code_phase, " " + std::string(kind.decreasing_text));
        report_record(kind, " record number, file =", record, path);
        return;
    case read_outcome::value_out_of_range:
        raise_engine_error(engine_error_code_phase, " Photon energy or response out of range" +
                                                        std::string(range_text) + " in " + file + ":  " +
                                                        message_path(path) + std::string(routine_tag));
        report_record(kind, " record number, file =", record, path);
        return;
    }
}

std::string trimmed(std::string_view field)
{
    // Only trailing blanks are removed, as a fixed-length text field is padded with them; leading
    // ones stay. A field of blanks gives npos and so an empty string.
    const std::size_t end = field.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1));
}

// Reads the files of one kind of channel into its tables; false after an
// error.
bool read_channels(const channel_kind& kind, const engine_text_array& files, std::int32_t channels,
                   engine_array<std::int32_t, 1>& counts, engine_array<float, 2>& hv_grid,
                   engine_array<float, 2>& values)
{
    for (std::int32_t m = 1; m <= channels; ++m) {
        // A channel beyond the end of the list of names gets an empty path instead of an access
        // outside the array.
        const std::string path = m <= files.extent() ? trimmed(files(m)) : std::string();
        // A fresh table for each channel, since read_response_file appends to what it is given.
        response_table table;
        std::int32_t record = 0;
        const read_outcome outcome = read_response_file(path, table, record);
        if (outcome != read_outcome::ok) {
            report_failure(kind, outcome, path, record);
            // The first bad file ends the reading; channels before it have already been copied to
            // the tables.
            return false;
        }
        const auto n = static_cast<std::int32_t>(table.hv.size());
        // The rows have a fixed width, so this count tells the interpolation how many of channel
        // m's points are valid.
        counts(m) = n;
        for (std::int32_t k = 1; k <= n; ++k) {
            hv_grid(m, k) = static_cast<float>(table.hv[static_cast<std::size_t>(k - 1)]);
            values(m, k) = static_cast<float>(table.value[static_cast<std::size_t>(k - 1)]);
        }
    }
    return true;
}

// re(i, m) for every photon energy i and channel m.
void interpolate_channels(const engine_array<std::int32_t, 1>& counts, const engine_array<float, 2>& hv_grid,
                          const engine_array<float, 2>& values, std::int32_t channels, engine_array<float, 2>& re)
{
    const auto& photen = photon_grid_module().photen;
    // The smaller of the two sizes limits the loop, so no row outside the result array is written;
    // the channels are limited in the same way.
    const std::int32_t num_energies = std::min(num_photon_energies, re.extent(1));
    for (std::int32_t m = 1; m <= std::min(channels, re.extent(2)); ++m) {
        const std::int32_t n = counts(m);
        std::vector<double> x(static_cast<std::size_t>(n)), y(x.size()), d(x.size());
        for (std::int32_t k = 1; k <= n; ++k) {
            // The single-precision tables are widened to double, the type the numeric routines
            // work in.
            x[static_cast<std::size_t>(k - 1)] = hv_grid(m, k);
            y[static_cast<std::size_t>(k - 1)] = values(m, k);
        }
        // d is prepared once per channel from its points and then serves every photon energy, so
        // this call has to come before the loop.
        dtable(x.data(), y.data(), d.data(), n, 1, n);
        for (std::int32_t i = 1; i <= num_energies; ++i)
            re(i, m) = static_cast<float>(fnewt(x.data(), y.data(), d.data(), n, 1, 1, photen(i), n));
    }
}

}  // namespace

void set_detector_response_fns()
{
    const detector_values_type& det = detector_values();
    mesh_response_tables_type& tables = mesh_response_tables();
    const std::int32_t num_xrd = det.num_xrd_filter_files;
    const std::int32_t num_ffc = det.num_framing_camera_filter_files;
    // The counts are cleared before anything can fail, so an early return leaves no response
    // functions in force, not even those of a previous call.
    clear_detector_response_fns();
    allocate_i4_1d(tables.num_xrd_resp_fn_hv_pts, "num_xrd_resp_fn_hv_pts", tables_owner, num_xrd, 0);
    allocate_i4_1d(tables.num_ffc_resp_fn_hv_pts, "num_ffc_resp_fn_hv_pts", tables_owner, num_ffc, 0);
    // One row per channel, each wide enough for the largest number of points a file may have.
    allocate_r4_2d(tables.xrd_resp_fn_hv_grid, "xrd_resp_fn_hv_grid", tables_owner, num_xrd, max_resp_fn_points, 0.0);
    allocate_r4_2d(tables.xrd_resp_fn_value, "xrd_resp_fn_value", tables_owner, num_xrd, max_resp_fn_points, 0.0);
    allocate_r4_2d(tables.ffc_resp_fn_hv_grid, "ffc_resp_fn_hv_grid", tables_owner, num_ffc, max_resp_fn_points, 0.0);
    allocate_r4_2d(tables.ffc_resp_fn_value, "ffc_resp_fn_value", tables_owner, num_ffc, max_resp_fn_points, 0.0);
    // One test covers all six allocations; the tables must exist before the files are copied into
    // them.
    if (engine_error_state.error_flag) return;
    // A failure among the XRD files skips the framing camera files.
    if (!read_channels(xrd_channel, det.xrd_frf_filename, num_xrd, tables.num_xrd_resp_fn_hv_pts,
                       tables.xrd_resp_fn_hv_grid, tables.xrd_resp_fn_value) ||
        !read_channels(ffc_channel, detector_filter_arrays().ffc_frf_filename, num_ffc,
                       tables.num_ffc_resp_fn_hv_pts, tables.ffc_resp_fn_hv_grid, tables.ffc_resp_fn_value))
        return;
    // Set last, when both kinds are complete, as this is what makes the tables count for the
    // interpolation.
    tables.num_xrd_resp_fns = num_xrd;
    tables.num_ffc_resp_fns = num_ffc;
}

// Only the counts are reset. The arrays stay allocated with their old contents, which
// interpolate_channels does not read while the counts are 0.
void clear_detector_response_fns()
{
    mesh_response_tables_type& tables = mesh_response_tables();
    tables.num_xrd_resp_fns = 0;
    tables.num_ffc_resp_fns = 0;
}

// Needs the tables from set_detector_response_fns and the photon grid to be in place. With no
// response functions set, it returns without touching the result arrays, which keep their earlier
// values.
void interp_resp_fns_to_hv_grid()
{
    const mesh_response_tables_type& tables = mesh_response_tables();
    detector_spectra_type& spectra = detector_spectra();
    interpolate_channels(tables.num_xrd_resp_fn_hv_pts, tables.xrd_resp_fn_hv_grid, tables.xrd_resp_fn_value,
                         tables.num_xrd_resp_fns, spectra.re_xrd);
    interpolate_channels(tables.num_ffc_resp_fn_hv_pts, tables.ffc_resp_fn_hv_grid, tables.ffc_resp_fn_value,
                         tables.num_ffc_resp_fns, spectra.re_ffc);
}
