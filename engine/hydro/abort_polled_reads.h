#pragma once
// The run's reads of a mesh look at the abort request as they go. While an
// abort_polled_reads lives, every read of an EXODUS-II file on its thread
// (exodus_file) looks at the request before each piece it reads, by the
// values read (abort_poll, a value a unit of work), and so do the loops over
// the zones and nodes of what was read (reading_stop_requested). A read the
// request ends returns netcdf_read_stopped, and the reading failures leave
// that status unraised. Made for a run, the request is answered, so that the
// step ends as aborted, not as failed: step_stopped() tells. Made for a
// query before a run (the start's read of the mesh), the request is left
// pending for the run to answer, and stopped() tells. Outside one (the
// checking process, the display windows' queries) a read goes to its end
// whatever the request.

#include "engine/runtime/step_checks.h"
#include "engine/state/work_in_pieces.h"

#include <cstddef>
#include <cstdint>

class abort_polled_reads {
public:
    enum class request_use { answered, left_pending };

    explicit abort_polled_reads(request_use use = request_use::answered);
    ~abort_polled_reads();
    abort_polled_reads(const abort_polled_reads&) = delete;
    abort_polled_reads& operator=(const abort_polled_reads&) = delete;

    // True when the reading is to end; looks at the request by the work
    // done, as abort_poll does.
    bool stop_requested();
    void done(std::int64_t units);
    // Whether a look found the request.
    bool stopped() const { return stopped_; }

private:
    request_use use_;
    abort_poll poll_;
    std::int64_t work_since_look_ = abort_poll_work;
    bool stopped_ = false;
    abort_polled_reads* outer_;
};

// The polled reading of this thread, or nullptr outside every
// abort_polled_reads.
abort_polled_reads* polled_reads();

// For the loops of a polled reading: true when it is to end (never outside
// one), and the units of work of an item done.
bool reading_stop_requested();
void reading_work_done(std::int64_t units);
// True once a look of this thread's polled reading has found the request,
// without looking again: what failed after it failed for the stop, not for
// the file, and is no failure to report.
bool reading_stopped();

// Tells the polled reading of this thread of `units` of work done, then
// whether it is to end: the stop of work_in_pieces for a polled reading, and
// of the display windows' work, which runs in the window read's.
bool reading_stop_after(std::int64_t units);

// Goes over `count` items of a polled reading a piece of abort_poll_work
// items at a time, piece(first, end) doing items [first, end), and looks at
// a stop before each piece: false when one ends the pass. Outside a polled
// reading it does them all.
template <typename Piece>
bool in_pieces_unless_stopped(std::size_t count, Piece piece) {
    return work_in_pieces(count, static_cast<std::size_t>(abort_poll_work), reading_stop_after, piece);
}

// Changes every value of `values` in turn, change(value), looking at a stop
// by the values done: false when one ends the pass. Outside a polled reading
// it changes them all.
template <typename Values, typename Change>
bool each_unless_stopped(Values& values, Change change) {
    for (auto& value : values) {
        if (reading_stop_requested()) return false;
        change(value);
        reading_work_done(1);
    }
    return !reading_stop_requested();
}
