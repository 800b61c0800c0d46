/*
 * Wraps one open EXODUS-II file: open checks the file and the declared reads before the netCDF
 * library gets it, and the lookups and reads then work on that handle until close. Failures come
 * back as status codes, either the library's or this code's own. What a failure was about is kept
 * per thread, shared by all files the thread uses, and fetched afterwards through failure_subject
 * and last_dimension_fault. Numeric arrays are read in pieces so that a stop request can take
 * effect between them.
 */
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/netcdf_library_calls.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_variable_dimensions.h"
#include "engine/hydro/netcdf_classic_check.h"
#include "engine/hydro/netcdf_file_check.h"
#include "engine/state/regular_file.h"

#include <netcdf.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <optional>

namespace didevod::hydro {

namespace {

// Written only when variable_id finds wrong dimensions, and not cleared by later successes, so it
// is meaningful only right after netcdf_wrong_dimensions was returned.
thread_local std::string dimension_fault;

// The values a piece of this thread's reads holds (read_pieces_of).
thread_local std::size_t piece_values = values_per_read_piece;

// The last library failure of an operation of this thread, and what it was about.
struct noted_failure {
    int status = NC_NOERR;
    std::string subject;
};
// The status is kept beside the subject so that failure_subject can tell whether the note belongs
// to the failure it is asked about.
thread_local noted_failure last_failure;

// If the name cannot be had, the id stands in for it, such as #7, so that a message about one
// failure is not lost to a second one.
std::string variable_name(int ncid, int varid) {
    std::array<char, NC_MAX_NAME + 1> name{};
    return netcdf_call(nc_inq_varname, ncid, varid, name.data()) == NC_NOERR ? name.data()
                                                                             : "#" + std::to_string(varid);
}

// "title" of the file, "elem_type of variable connect1" of a variable.
std::string attribute_name(int ncid, int varid, const char* name) {
    return varid == NC_GLOBAL ? name : std::string(name) + " of variable " + variable_name(ncid, varid);
}

std::string dimension_name(int ncid, int dimid) {
    std::array<char, NC_MAX_NAME + 1> name{};
    return netcdf_call(nc_inq_dimname, ncid, dimid, name.data()) == NC_NOERR ? name.data()
                                                                             : "#" + std::to_string(dimid);
}

}  // namespace

// Sets the piece size for this thread until the object is destroyed. The minimum of 1 matters:
// with 0, the search for split in read_in_pieces would run past the last dimension, since an empty
// product is 1.
read_pieces_of::read_pieces_of(std::size_t values) : outer_(piece_values) { piece_values = std::max<std::size_t>(values, 1); }

// Puts back the size found at construction, so nested objects must end in reverse order and on the
// thread that made them.
read_pieces_of::~read_pieces_of() { piece_values = outer_; }

exodus_file::~exodus_file() { close(); }

// The order matters: the old file is closed, the path must be a regular file, its classic format
// and the declared reads are checked, and only then does the library open it. Any refusal leaves
// the object closed with ncid_ at -1.
int exodus_file::open(const std::string& path, const std::vector<netcdf_field_read>& fields) {
    close();
    if (!is_regular_file(path)) return NC_ENOTNC;
    if (const int damage = check_classic_netcdf_file(path); damage != NC_NOERR) return damage;
    // Set before check_reads, which checks the file at path_. Clearing the note keeps a failure of
    // an earlier file from being taken for one of this file.
    path_ = path;
    last_failure = {};
    if (const int refusal = check_reads(fields); refusal != NC_NOERR) return refusal;
    int status = NC_NOERR;
    opening_ = open_netcdf(path, status);
    ncid_ = opening_ ? opening_->ncid() : -1;
    return status;
}

int exodus_file::check_reads(const std::vector<netcdf_field_read>& fields) {
    const netcdf_check_result result = check_netcdf_file(path_, fields);
    // Stored whatever the verdict, so that the reason is replaced on each check.
    unchecked_reason_ = result.why;
    // Damage gets the same code as a path that is not a regular file, while a check that could not
    // be done has a code of its own, so callers can tell the two apart.
    switch (result.verdict) {
        case netcdf_check_result::verdict_kind::passed: break;
        case netcdf_check_result::verdict_kind::damaged: return NC_ENOTNC;
        case netcdf_check_result::verdict_kind::not_checked: return netcdf_file_not_checked;
    }
    return NC_NOERR;
}

// Also called when nothing is open, by open and by the destructor; the reset then does nothing.
void exodus_file::close() {
    opening_.reset();
    ncid_ = -1;
}

namespace {

// The names of the variable's dimensions, slowest first.
int dimension_names(int ncid, int varid, std::vector<std::string>& names) {
    int rank = 0;
    int status = netcdf_call(nc_inq_varndims, ncid, varid, &rank);
    if (status != NC_NOERR) return status;
    std::vector<int> dimids(static_cast<std::size_t>(rank));
    status = netcdf_call(nc_inq_vardimid, ncid, varid, dimids.data());
    names.clear();
    // The name is appended even when its lookup fails, so names may be used only if the status is
    // NC_NOERR. A variable without dimensions gives an empty list.
    for (std::size_t i = 0; status == NC_NOERR && i < dimids.size(); ++i) {
        std::array<char, NC_MAX_NAME + 1> name{};
        status = netcdf_call(nc_inq_dimname, ncid, dimids[i], name.data());
        names.emplace_back(name.data());
    }
    return status;
}

bool same_dimensions(const std::vector<std::string>& held, const std::vector<std::string>& given) {
    // The number of dimensions must agree even where any_dimension accepts every name. Held {a, b}
    // matches {any_dimension, b} but not {b, a}.
    if (held.size() != given.size()) return false;
    for (std::size_t i = 0; i < held.size(); ++i)
        if (given[i] != any_dimension && held[i] != given[i]) return false;
    return true;
}

}  // namespace

// Hands the status back unchanged so that it can wrap a call. A success leaves the previous note
// in place, and codes that are not the library's, such as netcdf_read_stopped, are noted too.
int exodus_file::noted(int status, const char* kind, const std::string& name) const {
    if (status != NC_NOERR) last_failure = {status, std::string(kind) + " " + name + " of file " + path_};
    return status;
}

int exodus_file::noted_variable(int status, int varid) const {
    // The variable's name is looked up only after a failure, which spares a library call on each
    // success.
    return status == NC_NOERR ? status : noted(status, "variable", variable_name(ncid_, varid));
}

int exodus_file::dimension_id(const char* name, int& dimid) const {
    return noted(netcdf_call(nc_inq_dimid, ncid_, name, &dimid), "dimension", name);
}

int exodus_file::dimension_length(int dimid, std::size_t& length) const {
    // Without an open file there is no opening_ to ask, so the library's code for a bad id is
    // returned instead.
    if (!opening_) return NC_EBADID;
    const int status = opening_->lengths().length(ncid_, dimid, length);
    return status == NC_NOERR ? status : noted(status, "dimension", dimension_name(ncid_, dimid));
}

int exodus_file::variable_id(const char* name, int& varid) const {
    const int status = noted(netcdf_call(nc_inq_varid, ncid_, name, &varid), "variable", name);
    // Only names with a known layout are compared; any other variable is accepted as it is. varid
    // is already set when wrong dimensions are reported, so callers must go by the status.
    const std::optional<std::vector<std::string>> given = exodus_variable_dimensions(name);
    if (status != NC_NOERR || !given) return status;
    std::vector<std::string> held;
    if (const int described = dimension_names(ncid_, varid, held); described != NC_NOERR) return described;
    if (same_dimensions(held, *given)) return NC_NOERR;
    dimension_fault = std::string("variable ") + name + " of file " + path_ + " has the dimensions " +
                      dimension_list_text(held) + ", where the EXODUS-II format gives it " +
                      dimension_list_text(*given);
    return netcdf_wrong_dimensions;
}

int exodus_file::variable_shape(int varid, std::vector<std::size_t>& shape) const {
    if (!opening_) return NC_EBADID;
    return noted_variable(opening_->lengths().variable_shape(ncid_, varid, shape), varid);
}

namespace {

// An empty range gives 1: a variable without dimensions counts as one value, and the innermost
// dimension has entries of one value each.
std::size_t product(std::vector<std::size_t>::const_iterator begin, std::vector<std::size_t>::const_iterator end) {
    return std::accumulate(begin, end, std::size_t{1}, std::multiplies<std::size_t>());
}

int element_count(const exodus_file& file, int varid, std::size_t& count) {
    std::vector<std::size_t> shape;
    const int status = file.variable_shape(varid, shape);
    // Computed even when the shape could not be read, so the caller has to test the status before
    // using count.
    count = product(shape.begin(), shape.end());
    return status;
}

// Reads the hyperslab (start, count) into `values` with `read` (given a
// piece's start, count and values), in pieces of at most piece_values
// values: the outermost dimension whose entries (all the dimensions after
// it) fit in a piece is read a run of entries at a time, each dimension
// before it an index at a time, so that the pieces follow one another in the
// hyperslab's own order. Under
// abort_polled_reads it looks at the abort request before each piece and
// counts the values read as the work done. `values` is claimed whole but
// grows a piece at a time, so that nothing of the size of the whole is
// written before a look: what a stop or a failure ends it with is the
// pieces read before.
template <class T, class Read>
int read_in_pieces(const std::vector<std::size_t>& start, const std::vector<std::size_t>& count,
                   std::vector<T>& values, Read read) {
    values.clear();
    const std::size_t total = product(count.begin(), count.end());
    // A variable without dimensions holds a single value, so there is nothing to split and one
    // read does it.
    if (count.empty()) {
        values.resize(1);
        return read(start, count, values.data());
    }
    // Leaving here also keeps per_entry from being zero in the division below.
    if (total == 0) return NC_NOERR;
    // With count {2, 3, 4} and pieces of 8 values, an entry of dimension 0 holds 12 and is too
    // large, so split becomes 1 with entries of 4 values. Two entries fit in a piece, and each of
    // the 2 runs reads 8 values and then 4.
    std::size_t split = 0;
    while (product(count.begin() + static_cast<std::ptrdiff_t>(split) + 1, count.end()) > piece_values) ++split;
    const std::size_t per_entry = product(count.begin() + static_cast<std::ptrdiff_t>(split) + 1, count.end());
    const std::size_t entries = count[split];
    const std::size_t entries_per_piece = std::max<std::size_t>(1, piece_values / per_entry);
    values.reserve(total);
    std::vector<std::size_t> piece_start = start, piece_count = count;
    for (std::size_t d = 0; d < split; ++d) piece_count[d] = 1;
    const std::size_t runs = total / (entries * per_entry);
    for (std::size_t run = 0; run < runs; ++run) {
        // Turns the run number into one index for each dimension before split, the last of them
        // changing fastest. With outer counts {2, 3}, run 4 gives 4 % 3 = 1 and then 1 % 2 = 1, so
        // the indices are (1, 1).
        for (std::size_t d = split, rest = run; d-- > 0; rest /= count[d]) piece_start[d] = start[d] + rest % count[d];
        for (std::size_t done = 0; done < entries; done += entries_per_piece) {
            if (reading_stop_requested()) return netcdf_read_stopped;
            piece_start[split] = start[split] + done;
            piece_count[split] = std::min(entries_per_piece, entries - done);
            // Marks where this piece begins; thanks to the reserve, growing the vector does not
            // move the pieces before it.
            const std::size_t offset = values.size();
            values.resize(offset + piece_count[split] * per_entry);
            const int status = read(piece_start, piece_count, values.data() + offset);
            if (status != NC_NOERR) return status;
            reading_work_done(static_cast<std::int64_t>(piece_count[split] * per_entry));
            netcdf_check_progressed();
        }
    }
    return NC_NOERR;
}

// The whole variable, a piece at a time.
template <class T, class Read>
int read_whole(const exodus_file& file, int varid, std::vector<T>& values, Read read) {
    std::vector<std::size_t> shape;
    const int status = file.variable_shape(varid, shape);
    if (status != NC_NOERR) return status;
    return read_in_pieces(std::vector<std::size_t>(shape.size(), 0), shape, values, read);
}

}  // namespace

int exodus_file::read_ints(int varid, std::vector<int>& values) const {
    const auto read = [&](const std::vector<std::size_t>& start, const std::vector<std::size_t>& count, int* piece) {
        return netcdf_call(nc_get_vara_int, ncid_, varid, start.data(), count.data(), piece);
    };
    return noted_variable(read_whole(*this, varid, values, read), varid);
}

int exodus_file::read_floats(int varid, std::vector<float>& values) const {
    return noted_variable(read_whole(*this, varid, values, float_reads(varid)), varid);
}

std::function<int(const std::vector<std::size_t>&, const std::vector<std::size_t>&, float*)>
exodus_file::float_reads(int varid) const {
    // The returned function holds this object's pointer and uses opening_ without testing it. It
    // must be called only while the file is open, which both callers ensure by asking for the
    // variable's shape first.
    return [this, varid](const std::vector<std::size_t>& start, const std::vector<std::size_t>& count, float* piece) {
        // The direct reader may decline a read with left_to_the_library, and only then does the
        // library do it. Any other status, a failure included, is final.
        const int status = opening_->direct_reads().read(varid, start, count, piece);
        if (status != left_to_the_library) return status;
        return netcdf_call(nc_get_vara_float, ncid_, varid, start.data(), count.data(), piece);
    };
}

int exodus_file::read_text(int varid, std::string& text) const {
    std::size_t count = 0;
    const int status = element_count(*this, varid, count);
    if (status != NC_NOERR) return status;
    // The text arrives in a single call, not in pieces, as one run of characters with rows laid
    // end to end; split_name_table can cut it into names.
    text.assign(count, ' ');
    return count == 0 ? NC_NOERR : noted_variable(netcdf_call(nc_get_var_text, ncid_, varid, text.data()), varid);
}

int exodus_file::read_float_slice(int varid, const std::vector<std::size_t>& start,
                                  const std::vector<std::size_t>& count,
                                  std::vector<float>& values) const {
    std::vector<std::size_t> shape;
    const int status = variable_shape(varid, shape);
    if (status != NC_NOERR) return status;
    if (shape.size() != start.size() || shape.size() != count.size()) return NC_EEDGE;
    std::size_t total = 1;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // Written as a subtraction because start + count could wrap around, and the first test
        // keeps the subtraction from going below zero. With length 10 and start 8, a count of 3
        // exceeds the 2 left and is refused.
        if (start[i] > shape[i] || count[i] > shape[i] - start[i]) return NC_EEDGE;
        total *= count[i];
    }
    if (total == 0) {
        values.clear();
        return NC_NOERR;
    }
    return noted_variable(read_in_pieces(start, count, values, float_reads(varid)), varid);
}

int exodus_file::attribute_length(int varid, const char* name, std::size_t& length) const {
    // The library knows only its own NC_GLOBAL, so the class's constant is translated before any
    // call and before the failure text is made.
    const int id = varid == global_attribute ? NC_GLOBAL : varid;
    const int status = netcdf_call(nc_inq_attlen, ncid_, id, name, &length);
    return status == NC_NOERR ? status : noted(status, "attribute", attribute_name(ncid_, id, name));
}

int exodus_file::read_attribute_text(int varid, const char* name, std::string& text) const {
    std::size_t length = 0;
    if (const int status = attribute_length(varid, name, length); status != NC_NOERR) return status;
    // The library writes exactly this many characters and adds no terminator, so the string needs
    // its full length beforehand.
    text.assign(length, ' ');
    if (length == 0) return NC_NOERR;
    const int id = varid == global_attribute ? NC_GLOBAL : varid;
    const int status = netcdf_call(nc_get_att_text, ncid_, id, name, text.data());
    return status == NC_NOERR ? status : noted(status, "attribute", attribute_name(ncid_, id, name));
}

std::string netcdf_status_text(int status) {
    // The two codes of this code's own are handled first, since nc_strerror has no text for them.
    switch (status) {
        case netcdf_file_not_checked: return "the file could not be checked before it is read";
        case netcdf_wrong_dimensions: return "a variable has other dimensions than the EXODUS-II format gives it";
        default: return nc_strerror(status);
    }
}

const std::string& last_dimension_fault() { return dimension_fault; }

// Gives an empty string when the last note belongs to another status. Two failures with the same
// code cannot be told apart, so ask right after the failure.
std::string failure_subject(int status) {
    return status == last_failure.status ? last_failure.subject : std::string();
}

std::vector<std::string> split_name_table(const std::string& text, std::size_t entries,
                                          std::size_t width, std::size_t field) {
    // Every name starts as field blanks, so short rows stay padded and entries beyond the end of
    // text stay blank.
    std::vector<std::string> names(entries, std::string(field, ' '));
    for (std::size_t e = 0; e < entries; ++e) {
        const std::size_t begin = e * width;
        if (begin >= text.size()) break;
        // Takes the smallest of the row width, the field and what is left of text. For "ab  cd  "
        // with width 4 and field 3, the names are "ab " and "cd ". Characters are copied as they
        // are, NUL characters included.
        const std::size_t n = std::min({width, field, text.size() - begin});
        names[e].replace(0, n, text, begin, n);
    }
    return names;
}

}  // namespace didevod::hydro
