#pragma once
// The run's reads of a mesh look at the abort request as they go. While an
// abort_polled_reads lives, every read of an EXODUS-II file on its thread
// (exodus_file) looks at the request before each piece it reads, by the
// values read (abort_poll, a value a unit of work); a read the request ends
// returns netcdf_read_stopped with the request answered, and the reading
// failures leave that status unraised, so that the step ends as aborted,
// not as failed: step_stopped() tells. Outside one (the checking process,
// the display windows' queries) a read goes to its end whatever the request.

#include "engine/runtime/step_checks.h"

class abort_polled_reads {
public:
    abort_polled_reads();
    ~abort_polled_reads();
    abort_polled_reads(const abort_polled_reads&) = delete;
    abort_polled_reads& operator=(const abort_polled_reads&) = delete;

private:
    abort_poll poll_;
    abort_poll* outer_;
};

// The poll of this thread's reads, or nullptr outside every
// abort_polled_reads.
abort_poll* polled_reads();
