/*
 * Keeps a thread-local pointer to the innermost polled reading, which the free functions forward
 * to and without which they do nothing. The constructor saves the outer reading and the destructor
 * restores it, so nested objects must end in reverse order, on the thread that made them.
 */
#include "engine/hydro/abort_polled_reads.h"

namespace {

thread_local abort_polled_reads* current_reads = nullptr;

}  // namespace

abort_polled_reads::abort_polled_reads(request_use use) : use_(use), outer_(current_reads) { current_reads = this; }

abort_polled_reads::~abort_polled_reads() { current_reads = outer_; }

bool abort_polled_reads::stop_requested() {
    if (stopped_) return true;
    if (use_ == request_use::answered) {
        stopped_ = stopped_ || poll_.requested();
        return stopped_;
    }
    // The counter starts at abort_poll_work, so the first call looks at once; later ones wait for
    // that much work.
    if (work_since_look_ < abort_poll_work) return false;
    work_since_look_ = 0;
    stopped_ = stopped_ || abort_request_pending();
    return stopped_;
}

void abort_polled_reads::done(std::int64_t units) {
    poll_.done(units);
    work_since_look_ += units;
}

abort_polled_reads* polled_reads() { return current_reads; }

bool reading_stop_requested() { return current_reads != nullptr && current_reads->stop_requested(); }

bool reading_stopped() { return current_reads != nullptr && current_reads->stopped(); }

void reading_work_done(std::int64_t units) {
    if (current_reads != nullptr) current_reads->done(units);
}

bool reading_stop_after(std::int64_t units) {
    reading_work_done(units);
    return reading_stop_requested();
}
