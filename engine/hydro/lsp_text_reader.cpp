/*
 * Loads a text file whole, splits it into lines once and lets cursors step through it by line,
 * marker or number. open_lsp_text keeps the last file's text in a mutex-guarded cache, so
 * successive readers of an unchanged file skip the load and the indexing. The text is shared and
 * its lines stay fixed after indexing, while a cursor owns just its position and the record of its
 * last number read. Loading, indexing and nearly all cursor steps poll for a stop; a stop then
 * shows as nullptr or false, just as a failure does.
 */
#include "engine/hydro/lsp_text_reader.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_text.h"
#include "engine/state/fortran_io.h"
#include "engine/state/regular_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>

namespace didevod::hydro {

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// A line of nothing but blanks, tabs and commas counts as empty for the value readers.
bool holds_token(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) { return !is_separator(c); });
}

// The next token of `line` from `position`; empty when the line has no more.
std::string_view next_token(std::string_view line, std::size_t& position) {
    while (position < line.size() && is_separator(line[position])) ++position;
    const std::size_t begin = position;
    while (position < line.size() && !is_separator(line[position])) ++position;
    return line.substr(begin, position - begin);
}

// Infinity and NaN are refused, so numbers handed out by a cursor are finite.
bool convert(std::string_view token, double& value) {
    return didevod::fortran::read_list(token, {value}) == didevod::fortran::io_status::ok &&
           std::isfinite(value);
}

bool convert(std::string_view token, std::int32_t& value) {
    return didevod::fortran::read_list(token, {value}) == didevod::fortran::io_status::ok;
}

// Before an item of the reading's work: false when a stop ends the reading,
// else the item's `units` counted as done (the item itself is short).
bool item_unless_stopped(std::int64_t units) {
    if (reading_stop_requested()) return false;
    reading_work_done(units);
    return true;
}

}  // namespace

class lsp_text {
public:
    // nullptr when a stop ends the indexing of the lines.
    static std::shared_ptr<const lsp_text> indexed(std::string contents) {
        // Indexing waits until the contents are in their final object, because the line views
        // point into that string and moving it afterwards could leave them dangling.
        auto text = std::make_shared<lsp_text>(std::move(contents));
        if (!text->index_lines()) return nullptr;
        return text;
    }

    explicit lsp_text(std::string contents) : contents_(std::move(contents)) {}

    std::size_t line_count() const { return lines_.size(); }
    std::string_view line(std::size_t i) const { return lines_[i]; }

    // Position in token_lines_ of the first line at or after `from` that
    // holds a token.
    std::size_t first_token_line_at(std::size_t from) const {
        // Equals token_lines_.size() when no such line is left, which callers must test before
        // using it as an index.
        return static_cast<std::size_t>(
            std::lower_bound(token_lines_.begin(), token_lines_.end(), from) - token_lines_.begin());
    }
    const std::vector<std::size_t>& token_lines() const { return token_lines_; }
    std::optional<std::size_t> first_nul_line() const { return first_nul_line_; }

    // The lines that begin with `marker`, in file order, indexed on first
    // use; nullptr when a stop ends that indexing, which is then left to the
    // next use.
    const std::vector<std::size_t>* marker_lines(std::string_view marker) const {
        // Held through the indexing too, so threads sharing the text do not build the same list
        // twice.
        const std::lock_guard<std::mutex> lock(mutex_);
        auto found = markers_.find(std::string(marker));
        // The pointer stays valid after the lock is released: map entries do not move when others
        // are added, and none is erased or changed.
        if (found != markers_.end()) return &found->second;
        std::vector<std::size_t> lines;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (!item_unless_stopped(1)) return nullptr;
            if (lines_[i].starts_with(marker)) lines.push_back(i);
        }
        return &markers_.emplace(std::string(marker), std::move(lines)).first->second;
    }

private:
    bool index_lines() {
        std::string_view rest = contents_;
        while (!rest.empty()) {
            if (!item_unless_stopped(1)) return false;
            // A last line without a newline is kept, and a final newline adds no empty line:
            // "a\n\nb" gives three lines, "a\n" gives one.
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (holds_token(line)) token_lines_.push_back(lines_.size());
            if (!first_nul_line_ && line.find('\0') != std::string_view::npos) first_nul_line_ = lines_.size();
            // Must come last: above, lines_.size() serves as the 0-based index of the line being
            // added.
            lines_.push_back(line);
        }
        return true;
    }

    std::string contents_;
    std::vector<std::string_view> lines_;
    std::vector<std::size_t> token_lines_;
    std::optional<std::size_t> first_nul_line_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::vector<std::size_t>> markers_;
};

namespace {

// Size and modification time join the path so that a file rewritten in place is read again.
struct file_identity {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const file_identity&) const = default;
};

bool identify(const std::string& path, file_identity& identity) {
    std::error_code error;
    // Absolute: the simulation thread changes the current directory.
    identity.path = std::filesystem::absolute(path, error).string();
    if (error) return false;
    identity.size = std::filesystem::file_size(path, error);
    if (error) return false;
    identity.modified = std::filesystem::last_write_time(path, error);
    return !error;
}

// The last file read; the readers of one load all read the same file.
struct text_cache {
    std::mutex mutex;
    file_identity identity;
    std::shared_ptr<const lsp_text> text;
};

text_cache& cache() {
    static text_cache instance;
    return instance;
}

// A unit of the read's work.
constexpr std::size_t bytes_per_unit = 1024;

// The bytes of `stream`, `expected` of them as far as known, read a piece of
// abort_poll_work units at a time; nothing when they cannot be read or a
// stop ends the read.
std::optional<std::string> read_contents(std::istream& stream, std::uintmax_t expected) {
    constexpr std::size_t piece = bytes_per_unit * static_cast<std::size_t>(abort_poll_work);
    std::string contents;
    contents.reserve(static_cast<std::size_t>(expected));
    // A short read ends the loop. A file of exactly one piece takes a second pass that gets 0
    // bytes.
    for (std::size_t got = piece; got == piece;) {
        if (reading_stop_requested()) return std::nullopt;
        const std::size_t had = contents.size();
        contents.resize(had + piece);
        stream.read(contents.data() + had, static_cast<std::streamsize>(piece));
        got = static_cast<std::size_t>(stream.gcount());
        contents.resize(had + got);
        // Rounded up, so 1025 bytes count as 2 units.
        reading_work_done(static_cast<std::int64_t>((got + bytes_per_unit - 1) / bytes_per_unit));
    }
    // Reaching the end sets the fail and end flags but not the bad one, so only a real read error
    // is caught here.
    if (stream.bad()) return std::nullopt;
    return contents;
}

}  // namespace

std::shared_ptr<const lsp_text> open_lsp_text(const std::string& padded_path) {
    // The engine keeps paths blank-padded to their field.
    const std::string path = clean_name(padded_path);
    if (!didevod::is_regular_file(path)) return nullptr;
    std::ifstream stream(path, std::ios::binary);
    file_identity identity;
    // The identity is taken before the read. If the file changes meanwhile, the stored identity no
    // longer matches and the next call loads it afresh.
    if (!stream || !identify(path, identity)) return nullptr;
    auto& shared = cache();
    {
        // The lock is not held during the slow read. Two threads may then load the same file; each
        // gets a complete text and the later one stays cached.
        const std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.text && shared.identity == identity) return shared.text;
    }
    std::optional<std::string> contents = read_contents(stream, identity.size);
    if (!contents) return nullptr;
    auto text = lsp_text::indexed(std::move(*contents));
    if (!text) return nullptr;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    shared.identity = identity;
    // Cursors on the replaced text keep it alive through their own shared pointers.
    shared.text = text;
    return text;
}

lsp_cursor::lsp_cursor(std::shared_ptr<const lsp_text> text) : text_(std::move(text)) {}

std::optional<std::size_t> lsp_cursor::first_line_with_nul() const { return text_->first_nul_line(); }

bool lsp_cursor::take_line(std::string_view& record) {
    if (!item_unless_stopped(1) || line_ >= text_->line_count()) return false;
    record = text_->line(line_++);
    return true;
}

bool lsp_cursor::pass_over_lines(std::int64_t count) {
    if (!item_unless_stopped(1)) return false;
    if (count <= 0) return true;
    // The min keeps the unsigned subtraction from wrapping. When too few lines are left, the
    // cursor does not move.
    const std::size_t left = text_->line_count() - std::min(line_, text_->line_count());
    if (static_cast<std::uint64_t>(count) > left) return false;
    line_ += static_cast<std::size_t>(count);
    return true;
}

bool lsp_cursor::current_line_begins_with(std::string_view marker) const {
    return line_ < text_->line_count() && text_->line(line_).starts_with(marker);
}

bool lsp_cursor::pass_marker(std::string_view marker, std::int64_t k) {
    if (!item_unless_stopped(1)) return false;
    const std::vector<std::size_t>* lines = text_->marker_lines(marker);
    if (lines == nullptr) return false;
    const auto first = std::lower_bound(lines->begin(), lines->end(), line_);
    const std::int64_t available = lines->end() - first;
    if (k < 1 || k > available) return false;
    line_ = *(first + (k - 1)) + 1;
    return true;
}

bool lsp_cursor::pass_over_values(std::int64_t lines) {
    if (!item_unless_stopped(1)) return false;
    if (lines <= 0) return true;
    const auto& token_lines = text_->token_lines();
    const std::size_t first = text_->first_token_line_at(line_);
    const std::size_t left = token_lines.size() - first;
    if (static_cast<std::uint64_t>(lines) > left) return false;
    line_ = token_lines[first + static_cast<std::size_t>(lines) - 1] + 1;
    return true;
}

// Fills the span across as many lines as needed, passing over empty ones. The cursor has already
// left the last line used, so its remaining tokens are lost. A failure leaves the span partly
// filled and the cursor advanced; an empty span succeeds without taking a line.
template <class Number>
bool lsp_cursor::read_numbers(std::span<Number> values) {
    std::size_t filled = 0;
    value_lines_.clear();
    while (filled < values.size()) {
        if (!item_unless_stopped(1) || line_ >= text_->line_count()) return false;
        const std::string_view line = text_->line(line_++);
        std::size_t position = 0;
        // Notes which value the line starts with, for line_of_value. An empty line gets an entry
        // too, with the same first value as the line after it.
        value_lines_.push_back({filled, line_ - 1});
        while (filled < values.size()) {
            const std::string_view token = next_token(line, position);
            if (token.empty()) break;
            if (!item_unless_stopped(1) || !convert(token, values[filled])) return false;
            ++filled;
        }
    }
    return true;
}

bool lsp_cursor::read_values(std::span<double> values) { return read_numbers(values); }
bool lsp_cursor::read_values(std::span<std::int32_t> values) { return read_numbers(values); }

std::size_t lsp_cursor::line_of_value(std::size_t k) const {
    const auto after = std::upper_bound(value_lines_.begin(), value_lines_.end(), k,
                                        [](std::size_t value, const values_line& l) { return value < l.first_value; });
    return after == value_lines_.begin() ? line_ : std::prev(after)->line;
}

// Takes just the first token of the next line that has one; the rest of that line is passed over.
bool lsp_cursor::read_token(std::string& token) {
    if (!item_unless_stopped(1)) return false;
    const std::size_t first = text_->first_token_line_at(line_);
    if (first >= text_->token_lines().size()) return false;
    line_ = text_->token_lines()[first];
    const std::string_view line = text_->line(line_++);
    std::size_t position = 0;
    token.assign(next_token(line, position));
    return true;
}

}  // namespace didevod::hydro
