// The unit table: units 1 to 100 over C streams with large buffers.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/state/fortran_io.h"
#include "engine/state/fortran_unit_table.h"

namespace didevod::fortran {

namespace {

using detail::Unit;

constexpr std::size_t stream_buffer_size = 1 << 16;

// Indexed by the unit number itself, so slot 0 stays unused. An entry whose file is null is a
// closed unit.
std::array<Unit, last_unit + 1> unit_table;
std::string* captured_output = nullptr;
thread_local std::vector<HeldRecord>* held_output = nullptr;

bool valid_unit_number(int unit) { return unit >= first_unit && unit <= last_unit; }

int open_flags(OpenStatus status, Action action) {
    int flags = action == Action::Read ? O_RDONLY : action == Action::Write ? O_WRONLY : O_RDWR;
    switch (status) {
    case OpenStatus::Old: break;
    case OpenStatus::New: flags |= O_CREAT | O_EXCL; break;
    case OpenStatus::Replace:
    case OpenStatus::Scratch: flags |= O_CREAT | O_TRUNC; break;
    case OpenStatus::Unknown: flags |= O_CREAT; break;
    }
    return flags;
}

// For fdopen, whose "wb" does not empty the file as fopen's would; emptying is left to open_flags
// and begin_direction.
const char* stream_mode(Action action) {
    switch (action) {
    case Action::Read: return "rb";
    case Action::Write: return "wb";
    case Action::ReadWrite: break;
    }
    return "r+b";
}

// Returns a descriptor, or a negated error status that open_unit turns positive again.
int open_descriptor(const std::string& path, OpenOptions options) {
    if (options.status == OpenStatus::Scratch && path.empty()) {
        std::FILE* anonymous = std::tmpfile();
        if (anonymous == nullptr) return -errno;
        // The duplicate keeps the unnamed file alive after fclose, so open_unit can wrap it in a
        // stream of its own.
        const int fd = dup(fileno(anonymous));
        const int error = errno;
        std::fclose(anonymous);
        return fd < 0 ? -error : fd;
    }
    const int flags = open_flags(options.status, options.action);
    // Truncation needs write access: a read-only "replace" empties the file
    // through a descriptor of its own.
    if (options.action == Action::Read && (flags & O_TRUNC) != 0) {
        const int emptied = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (emptied < 0) return -errno;
        ::close(emptied);
    }
    const int fd = ::open(path.c_str(), (options.action == Action::Read ? flags & ~O_TRUNC : flags) | O_CLOEXEC, 0666);
    return fd < 0 ? -errno : fd;
}

// An existing file read as input must be a regular file: a device never
// ends and a FIFO blocks. Opened without blocking, then checked.
int open_input_descriptor(const std::string& path, OpenOptions options) {
    const int fd = ::open(path.c_str(), open_flags(options.status, options.action) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -errno;
    struct stat status{};
    // The check is made on the open descriptor, so it concerns the very file that will be read,
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -io_status::not_a_regular_file;
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    return fd;
}

// Needs an open entry.file. The order matters: fflush shows write errors while the stream still
// exists, and fclose comes before the reset because the reset frees stream_buffer. The first
// failure is kept, and the entry is cleared even then, so the unit can be opened again.
int close_entry(Unit& entry, CloseDisposition disposition) {
    int status = io_status::ok;
    if (std::fflush(entry.file) != 0 || std::ferror(entry.file)) status = errno != 0 ? errno : EIO;
    if (std::fclose(entry.file) != 0 && status == io_status::ok) status = errno != 0 ? errno : EIO;
    if ((entry.delete_at_close || disposition == CloseDisposition::Delete) && !entry.path.empty())
        std::remove(entry.path.c_str());
    // getline allocated this with malloc, and Unit has no destructor that would free it.
    std::free(entry.line);
    entry = Unit{};
    return status;
}

// Turns the stream between reading and writing; nothing is done when the direction stays the same.
// A unit starts with writing false, so its first write takes the cutting branch. After reading the
// first of three 10-byte lines, a write cuts the file to 10 bytes and adds its record there.
int begin_direction(Unit& entry, bool write) {
    if (write == entry.writing) return io_status::ok;
    if (write) {
        // A sequential write ends the file: cut it after the current record.
        const off_t position = ftello(entry.file);
        // Seeking to the current position drops what was read ahead, and C requires a positioning
        // call between a read and a write on one stream.
        if (position < 0 || fseeko(entry.file, position, SEEK_SET) != 0) return errno;
        // EINVAL is let through: it is what ftruncate gives for a file that cannot be cut, such as
        // a device.
        if (ftruncate(fileno(entry.file), position) != 0 && errno != EINVAL) return errno;
    } else {
        if (std::fflush(entry.file) != 0) return errno;
        if (fseeko(entry.file, 0, SEEK_CUR) != 0) return errno;
    }
    entry.writing = write;
    return io_status::ok;
}

// The stream is touched only when all checks pass. entry may be set even when a later check fails,
// so callers use it only after ok.
int prepare(int unit, Form form, bool write, Unit*& entry) {
    if (!valid_unit_number(unit)) return io_status::bad_unit_number;
    entry = &unit_table[static_cast<std::size_t>(unit)];
    if (entry->file == nullptr) return io_status::unit_not_open;
    if (entry->form != form) return io_status::wrong_form;
    if (entry->action == (write ? Action::Read : Action::Write)) return io_status::wrong_action;
    return begin_direction(*entry, write);
}

}  // namespace

int open_unit(int unit, const std::string& path, OpenOptions options) {
    if (!valid_unit_number(unit)) return io_status::bad_unit_number;
    if (path.empty() && options.status != OpenStatus::Scratch) return io_status::bad_open_request;
    close_unit(unit);
    const bool input = options.status == OpenStatus::Old && options.action == Action::Read;
    const int fd = input ? open_input_descriptor(path, options) : open_descriptor(path, options);
    if (fd < 0) return -fd;
    std::FILE* file = fdopen(fd, stream_mode(options.action));
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    // The C library ignores the size asked for a buffer it allocates itself
    // (it takes the file system's block size), so the unit owns its buffer.
    Unit& entry = unit_table[static_cast<std::size_t>(unit)];
    // Without memory for it the stream keeps the library's buffer.
    entry.stream_buffer.reset(new (std::nothrow) char[stream_buffer_size]);
    // setvbuf must come before any other operation on the stream.
    if (entry.stream_buffer) std::setvbuf(file, entry.stream_buffer.get(), _IOFBF, stream_buffer_size);
    entry.file = file;
    entry.path = path;
    entry.delete_at_close = options.status == OpenStatus::Scratch;
    entry.form = options.form;
    entry.action = options.action;
    entry.writing = false;
    return io_status::ok;
}

int close_unit(int unit, CloseDisposition disposition) {
    if (!valid_unit_number(unit)) return io_status::bad_unit_number;
    Unit& entry = unit_table[static_cast<std::size_t>(unit)];
    if (entry.file == nullptr) return io_status::ok;
    return close_entry(entry, disposition);
}

int close_all_units() {
    int first_failure = io_status::ok;
    // A failure does not stop the loop, so every later unit is still closed.
    for (int unit = first_unit; unit <= last_unit; ++unit) {
        const int status = close_unit(unit);
        if (first_failure == io_status::ok) first_failure = status;
    }
    return first_failure;
}

int rewind_unit(int unit) {
    if (!valid_unit_number(unit)) return io_status::bad_unit_number;
    Unit& entry = unit_table[static_cast<std::size_t>(unit)];
    if (entry.file == nullptr) return io_status::unit_not_open;
    // std::rewind reports no error, so buffered output is flushed first to catch a failed write.
    if (std::fflush(entry.file) != 0) return errno;
    std::rewind(entry.file);
    // A write right after the rewind then counts as a change of direction and cuts the file at
    // position 0, even if the unit was writing before.
    entry.writing = false;
    return io_status::ok;
}

int flush_unit(int unit) {
    if (!valid_unit_number(unit)) return io_status::bad_unit_number;
    Unit& entry = unit_table[static_cast<std::size_t>(unit)];
    std::FILE* file = entry.file;
    if (file == nullptr) {
        if (unit != preconnected_output_unit) return io_status::unit_not_open;
        file = stdout;
    }
    return std::fflush(file) == 0 ? io_status::ok : errno;
}

bool unit_is_open(int unit) {
    return valid_unit_number(unit) && unit_table[static_cast<std::size_t>(unit)].file != nullptr;
}

int write_line(int unit, std::string_view record) { return detail::write_text(unit, record, true); }

int read_line(int unit, std::string& record) {
    Unit* entry = nullptr;
    if (const int status = detail::prepare_read(unit, Form::Formatted, entry); status != io_status::ok)
        return status;
    std::string_view line;
    const int status = detail::next_line(*entry, line);
    // The view points into the unit's getline buffer, which the next read reuses, so the text is
    // copied. record keeps its old value on failure.
    if (status == io_status::ok) record.assign(line);
    return status;
}

int bytes_left_on_unit(int unit, long long& bytes) {
    bytes = 0;
    if (!valid_unit_number(unit)) return io_status::bad_unit_number;
    Unit& entry = unit_table[static_cast<std::size_t>(unit)];
    if (entry.file == nullptr) return io_status::unit_not_open;
    bytes = detail::bytes_left(entry);
    return io_status::ok;
}

int last_record_length(int unit, long long& length) {
    length = 0;
    if (!valid_unit_number(unit)) return io_status::bad_unit_number;
    const Unit& entry = unit_table[static_cast<std::size_t>(unit)];
    if (entry.file == nullptr) return io_status::unit_not_open;
    if (entry.form != Form::Unformatted || entry.writing) return io_status::wrong_form;
    length = static_cast<long long>(entry.bytes.size());
    return io_status::ok;
}

// The flag lives in the table entry, which close_entry resets, so it must be asked for before the
// unit is closed.
bool unit_received_non_finite(int unit) {
    return valid_unit_number(unit) && unit_table[static_cast<std::size_t>(unit)].received_non_finite;
}

// An empty text passes through write_text only to carry the flag, so it is held in order like a
// record. It also turns the unit to writing, as a real write would.
void note_non_finite_output(int unit) { detail::write_text(unit, {}, false, true); }

void capture_standard_output(std::string* sink) { captured_output = sink; }

void hold_formatted_output(std::vector<HeldRecord>* held) { held_output = held; }

void run_in_output_order(std::function<void()> action) {
    if (held_output == nullptr) {
        action();
        return;
    }
    held_output->push_back({0, {}, std::move(action)});
}

// The calling thread must not be holding output itself, or write_text would append the records to
// its list instead of writing them. A failed write does not stop the rest.
int write_held_output(const std::vector<HeldRecord>& held) {
    int first_failure = io_status::ok;
    for (const HeldRecord& r : held) {
        if (r.action) {
            r.action();
            continue;
        }
        const int status = detail::write_text(r.unit, r.text, false, r.non_finite);
        if (first_failure == io_status::ok) first_failure = status;
    }
    return first_failure;
}

namespace detail {

int prepare_read(int unit, Form form, Unit*& entry) { return prepare(unit, form, false, entry); }

int prepare_write(int unit, Form form, Unit*& entry) { return prepare(unit, form, true, entry); }

int write_text(int unit, std::string_view text, bool end_record, bool non_finite) {
    const std::string_view line_end = end_record ? "\n" : "";
    // Held output returns before the unit is checked, so a bad or closed unit is first reported by
    // write_held_output.
    if (held_output != nullptr) {
        held_output->push_back({unit, std::string(text).append(line_end), {}, non_finite});
        return io_status::ok;
    }
    Unit* entry = nullptr;
    const int status = prepare_write(unit, Form::Formatted, entry);
    if (status == io_status::unit_not_open && unit == preconnected_output_unit) {
        if (captured_output != nullptr) {
            captured_output->append(text).append(line_end);
            return io_status::ok;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                             std::fwrite(line_end.data(), 1, line_end.size(), stdout) == line_end.size();
        return written ? io_status::ok : EIO;
    }
    if (status != io_status::ok) return status;
    entry->received_non_finite = entry->received_non_finite || non_finite;
    const int text_status = write_bytes(*entry, text.data(), text.size());
    return text_status != io_status::ok ? text_status : write_bytes(*entry, line_end.data(), line_end.size());
}

int next_line(Unit& entry, std::string_view& line) {
    // errno is cleared so that a value left by an earlier call is not reported as the cause of a
    // failure here.
    errno = 0;
    const ssize_t length = getline(&entry.line, &entry.line_capacity, entry.file);
    if (length < 0) return std::ferror(entry.file) ? (errno != 0 ? errno : EIO) : io_status::end_of_file;
    std::size_t size = static_cast<std::size_t>(length);
    // At most one line end is removed: "ab\r\n" has size 4 and gives "ab", size 2. A last line
    // without a line end is still returned.
    if (size > 0 && entry.line[size - 1] == '\n') --size;
    if (size > 0 && entry.line[size - 1] == '\r') --size;
    line = std::string_view(entry.line, size);
    return io_status::ok;
}

int write_bytes(Unit& entry, const char* data, std::size_t size) {
    // A write changes the file's length, so the cached size is dropped and bytes_left asks again.
    entry.file_size = -1;
    // An empty write may come with no buffer at all, which fwrite must not see.
    if (size == 0) return io_status::ok;
    if (std::fwrite(data, 1, size, entry.file) != size) return errno != 0 ? errno : EIO;
    return io_status::ok;
}

int read_bytes(Unit& entry, char* data, std::size_t size) {
    const std::size_t got = std::fread(data, 1, size, entry.file);
    // A request for 0 bytes ends here with success, even at the end of the file, so the payload of
    // an empty record reads normally.
    if (got == size) return io_status::ok;
    if (std::ferror(entry.file)) return errno != 0 ? errno : EIO;
    return got == 0 ? io_status::end_of_file : io_status::bad_record_marker;
}

// ftello does not count what the stream has read ahead, so the result holds in the middle of a
// buffer: at position 40 of a 100-byte file, 60 bytes are left. Failure gives 0, which makes
// read_record refuse any record.
long long bytes_left(Unit& entry) {
    const off_t position = ftello(entry.file);
    if (position < 0) return 0;
    if (entry.file_size < 0) {
        struct stat info {};
        if (fstat(fileno(entry.file), &info) != 0) return 0;
        entry.file_size = static_cast<long long>(info.st_size);
    }
    return entry.file_size - static_cast<long long>(position);
}

}  // namespace detail

}  // namespace didevod::fortran
